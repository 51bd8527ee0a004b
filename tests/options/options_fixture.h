#pragma once
// The small test garage with the options screens built on a canvas of their own, over an
// in-memory store. Panels start hidden, so tests call the operations by their automation names
// or open a panel before pressing its buttons.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../profile/garage_fixture.h"
#include "options/menu_settings.h"
#include "options/nick_name.h"
#include "options/reward_case.h"
#include "options/settings.h"
#include "platform/engine/registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/garage/options/options_screens.h"

namespace cs::test {

class OptionsTest : public ::testing::Test {
 public:
  GarageFixture g;
  scenes::garage::OptionsScreens screens;
  engine::MaterialPtr showroom = engine::makeMaterial("showroom");
  // Runs on the built screens before the scene starts (seeds, configured slots).
  std::function<void(scenes::garage::OptionsScreens&)> configureScreens;

  OptionsTest() {
    g.configure = [this](Menu& m) {
      engine::Scene& s = m.object().scene();
      if (!m.NickNameText) {
        SceneObject& name = s.create("menu.nickName");
        name.addComponent<engine::UiRect>();
        name.addComponent<engine::InputField>();
        m.NickNameText = &name;
      }
      SceneObject& canvas = s.create("OptionsCanvas");
      canvas.addComponent<engine::Canvas>();
      canvas.addComponent<engine::UiRect>().stretch();
      screens =
          scenes::garage::buildOptionsScreens(scenes::garage::UiBuilder(s), canvas, m, showroom);
      if (configureScreens) configureScreens(screens);
    };
  }

  // A garage start: the objects are created and the first frame runs.
  Menu& start() { return g.start(); }
  Menu& menu() { return g.menu(); }
  engine::Registry& reg() { return g.engine.scene()->registry(); }
  Menu_Settings& panel() { return *screens.menuSettings; }
  Case& cases() { return *screens.cases; }
  Settings& settings() { return *screens.settings; }

  void call(const std::string& op, std::vector<engine::Arg> args = {}) {
    const engine::Operation* o = reg().operation(op);
    ASSERT_NE(o, nullptr) << op;
    (*o)(engine::Args(std::move(args)));
  }
  SceneObject* object(const std::string& name) {
    SceneObject* o = reg().object(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  std::string text(const std::string& name) {
    SceneObject* o = object(name);
    return o ? GarageFixture::text(o) : std::string();
  }
  // Clicks as a player: false when the widget could not be pressed.
  bool press(const std::string& name) {
    SceneObject* o = object(name);
    if (!o) return false;
    for (const auto& c : o->components()) {
      auto* w = dynamic_cast<engine::Widget*>(c.get());
      if (w && w->pressable()) return w->pressAsPlayer();
    }
    return false;
  }
  // Shown by its own flag (its panel may be closed).
  bool shown(const std::string& name) {
    SceneObject* o = object(name);
    return o && o->activeSelf();
  }
  bool visible(const std::string& name) {
    SceneObject* o = object(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace cs::test
