#pragma once
// The small test garage with the widgets the tuning pages write: price and name texts, buy and
// select buttons, the headlight icon. Car 0 gets four options in every body-kit family.

#include <string>

#include <gtest/gtest.h>

#include "../profile/garage_fixture.h"
#include "platform/core/log.h"
#include "platform/engine/ui.h"

namespace cs::test {

inline void addTuningWidgets(Menu& m) {
  engine::Scene& s = m.scene();
  MenuGUI& g = m.menuGUI;
  for (SceneObject** t :
       {&g.WheelPrice, &g.SpoilerPrice, &g.SteerPrice, &g.LightsPrice, &g.DatPrice, &g.SuspPrice,
        &g.RbumpPrice, &g.BrakePrice, &g.VinylPrice, &g.RfPrice}) {
    if (*t) continue;
    *t = &s.create("price");
    (*t)->addComponent<engine::UiRect>();
    (*t)->addComponent<engine::Text>();
  }
  Customization_GUI& c = g.CustomizationMenu;
  for (SceneObject** b :
       {&c.WheelBuyButton, &c.WheelSelectButton, &c.SpoilerBuyButton, &c.SpoilerSelectButton,
        &c.SteerBuyButton, &c.SteerSelectButton, &c.BrakeBuyButton, &c.BrakeSelectButton,
        &c.SuspBuyButton, &c.SuspSelectButton, &c.DatchikBuyButton, &c.DatchikSelectButton,
        &c.HLbuy, &c.HLset, &c.RFbuy, &c.RFset, &c.RbumpSet, &c.RbumpBuy}) {
    *b = &s.create("button");
    (*b)->addComponent<engine::UiRect>();
    (*b)->addComponent<engine::Button>();
  }
  c.Hdicon = &s.create("Hdicon");
  c.Hdicon->addComponent<engine::RawImage>();
  c.HD1 = engine::TextureHandle{901};
  c.HD2 = engine::TextureHandle{902};

  // Four options a family on car 0, none bought but the first spoiler and roof.
  VehicleSetting& v = m.vehicleSetting[0];
  auto part = [&](const std::string& n) { return &s.create(n, v.BodyOBJ); };
  for (int k = 2; k < 4; ++k) {
    std::string n = std::to_string(k);
    v.Spoiler.push_back({"Spoiler " + n, 5000 + k, part("spoiler" + n), false, 100 + k});
    v.SteerWheels.push_back(
        {"Steer " + n, 5000 + k, part("steer" + n), nullptr, false, false, 200 + k});
    v.Susp_Sets.push_back(
        {"Susp " + n, 0.05f * float(k), 5000 + k, part("susp" + n), false, 400 + k});
    v._Datchiks.push_back({5000 + k, part("datchik" + n), false, 600 + k});
    v._HeadLights.push_back({5000 + k, part("headlight" + n), false, 700 + k});
    v._RearBumpers.push_back({5000 + k, part("rbump" + n), false, 800 + k});
    v._Roof.push_back({5000 + k, part("roof" + n), false, 900 + k});
  }
  for (SceneObject* o : {v.Spoiler[2]._Spoiler, v.Spoiler[3]._Spoiler, v._Roof[2].Roof_Object}) {
    o->setActive(false);
  }
}

class TuningTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setStderr(false); }
  void TearDown() override { log::setStderr(true); }

  // Starts the garage; `extra` runs on the filled controller after the tuning widgets.
  Menu& start(std::function<void(Menu&)> extra = {}) {
    g.configure = [extra](Menu& m) {
      addTuningWidgets(m);
      if (extra) extra(m);
    };
    menu = &g.start();
    return *menu;
  }
  // Starts the garage again over the same store, as a scene load does.
  Menu& restart() {
    g.engine.loadSceneNow(0);
    g.frame();
    menu = &g.menu();
    return *menu;
  }
  // Every stored entry as text, to see that an operation stored nothing.
  std::vector<std::string> prefs() const {
    std::vector<std::string> out;
    for (const store::Entry& e : g.store.entries()) {
      out.push_back(e.key + "=" + std::to_string(e.intValue) + "/" +
                    std::to_string(e.floatValue) + "/" + e.stringValue);
    }
    return out;
  }
  bool shown(SceneObject* o) const { return o->activeSelf(); }
  bool donate() const { return menu->menuGUI.DonatePanel->activeSelf(); }
  void hideDonate() { menu->menuGUI.DonatePanel->setActive(false); }
  // A swatch of the given colour.
  SceneObject& swatch(Color c) {
    SceneObject& o = g.engine.scene()->create("swatch");
    o.addComponent<engine::Image>().color = c;
    return o;
  }
  // A slider holding `v`.
  SceneObject& slider(float v, float lo = -100, float hi = 100) {
    SceneObject& o = g.engine.scene()->create("slider");
    auto& s = o.addComponent<engine::Slider>();
    s.minValue = lo;
    s.maxValue = hi;
    s.setValue(v);
    return o;
  }

  GarageFixture g;
  Menu* menu = nullptr;
};

}  // namespace cs::test
