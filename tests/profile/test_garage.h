/*
 * Gives tests a complete garage without loading a scene. buildTestGarage runs the builder, which
 * creates the Menu controller, fills its catalog and wheel sets, and then connects the widgets and
 * the camera. The caller's configure hook comes after that and can change any of it, and the
 * automation names are registered last. The numbers follow from each entry's index, so a test can
 * work out its expected values by hand; changing a formula here changes the results many tests
 * spell out.
 */
#pragma once
// A small garage built in code: three catalog cars (the last without headlights), two options in
// every family, two front and two rear wheel sets, and plain widgets for every screen reference
// the garage controller writes. Tests and benchmarks build it into an empty scene.

#include <functional>
#include <string>

#include "camera/camera_rotate_around.h"
#include "platform/engine/material.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "profile/menu.h"
#include "tuning/tuning_automation.h"
#include "tuning/tuning_shop.h"

namespace cs::test {

// Builds the small garage into a scene: widgets, catalog, and the controller's automation names.
class TestGarageBuilder {
 public:
  SceneObject& text(engine::Scene& s, const std::string& name) {
    SceneObject& o = s.create(name);
    o.addComponent<engine::UiRect>();
    o.addComponent<engine::Text>();
    return o;
  }
  SceneObject& rect(engine::Scene& s, const std::string& name) {
    SceneObject& o = s.create(name);
    o.addComponent<engine::UiRect>();
    o.addComponent<engine::RectPanel>();
    return o;
  }
  // The range is wide enough for the values the tests put on sliders, such as cambers of 4 and -2
  // and flanges below 1.
  SceneObject& sliderObject(engine::Scene& s, const std::string& name) {
    SceneObject& o = s.create(name);
    o.addComponent<engine::UiRect>();
    auto& sl = o.addComponent<engine::Slider>();
    sl.minValue = -100;
    sl.maxValue = 100;
    return o;
  }

  // Price, CarID and speed differ per car so that a mix-up shows: car 1 costs 30000, has CarID 11
  // and speed 221.5. rpm, torque and weight are the same for all three.
  void buildCar(engine::Scene& s, VehicleSetting& v, int i) {
    std::string p = "car" + std::to_string(i) + ".";
    v.name = "Car " + std::to_string(i);
    v.price = 20000 + 10000 * i;
    v.CarID = 10 + i;
    v.speed = 220.5f + float(i);
    v.rpm = 7000;
    v.torque = 1500;
    v.weight = 1200;
    v.MinFlange = 0.7f + 0.01f * float(i);
    v.MaxFlange = 0.9f;
    v.vehicle = &s.create(p + "vehicle");
    v.vehicle->transform().setPosition(Vec3(10.0f * float(i), 0, 0));
    v.BodyOBJ = &s.create(p + "body", v.vehicle);
    v.BodyTransform = v.BodyOBJ;
    v.Interior = &s.create(p + "interior", v.BodyOBJ);
    // Creates a child of the vehicle at a position relative to it, so the wheel and brake points
    // move along with the car, which itself stands 10 units from its neighbour.
    auto place = [&](const std::string& n, Vec3 at) {
      SceneObject& o = s.create(p + n, v.vehicle);
      o.transform().setLocalPosition(at);
      return &o;
    };
    v.FLtarget = place("FLtarget", Vec3(-0.8f, 0.3f, 1.3f));
    v.FRtarget = place("FRtarget", Vec3(0.8f, 0.3f, 1.3f));
    v.RLtarget = place("RLtarget", Vec3(-0.8f, 0.3f, -1.2f));
    v.RRtarget = place("RRtarget", Vec3(0.8f, 0.3f, -1.2f));
    v.FLbrake = place("FLbrake", Vec3(0, 0.25f, 0));
    v.FRbrake = place("FRbrake", Vec3(0, 0.25f, 0));
    v.RLbrake = place("RLbrake", Vec3(0, 0.25f, 0));
    v.RRbrake = place("RRbrake", Vec3(0, 0.25f, 0));
    v.Car_Material = engine::makeMaterial(p + "paint", Color(0.2f, 0.3f, 0.4f, 1));
    // Parts hang under the body object, so they belong to the car's own hierarchy, unlike the
    // wheel sets.
    auto part = [&](const std::string& family, int k) {
      return &s.create(p + family + std::to_string(k), v.BodyOBJ);
    };
    // Option IDs are the family's hundreds plus the option's index: 101 is spoiler 1, 301 brake
    // set 1. Tests write these numbers into store keys by hand, so renumbering here breaks them.
    for (int k = 0; k < 2; ++k) {
      v.Spoiler.push_back(
          {"Spoiler " + std::to_string(k), 5000, part("spoiler", k), false, 100 + k});
      v.SteerWheels.push_back(
          {"Steer " + std::to_string(k), 5000, part("steer", k), nullptr, false, false, 200 + k});
      v.Brake_Sets.push_back({"Brakes " + std::to_string(k), 5000,
                              engine::TextureHandle{uint32_t(300 + k)}, false, 300 + k});
      v.Susp_Sets.push_back(
          {"Susp " + std::to_string(k), 0.05f * float(k), 5000, part("susp", k), false, 400 + k});
      v.Vinils_Sets.push_back({5000, engine::TextureHandle{uint32_t(500 + k)}, false});
      v._Datchiks.push_back({5000, part("datchik", k), false, 600 + k});
      // Leaves car 2's list empty, so code that shows or indexes headlights meets a family without
      // options.
      if (i != 2) v._HeadLights.push_back({5000, part("headlight", k), false, 700 + k});
      v._RearBumpers.push_back({5000, part("rbump", k), false, 800 + k});
      v._Roof.push_back({5000, part("roof", k), false, 900 + k});
    }
    // The stock parts come bought.
    v.Spoiler[0].Bought = true;
    v._Roof[0].Bought = true;
  }

  void build(engine::Scene& s, const std::function<void(Menu&)>& configure) {
    // Widgets first, as a scene lays out its screens before its controller.
    SceneObject& holder = s.create("Menu");
    Menu& m = holder.addComponent<Menu>();
    // Sized once before the cars are filled in. Garage slots and tests hold pointers to these
    // entries, which a later growth of the vector would invalidate.
    m.vehicleSetting.resize(3);
    for (int i = 0; i < 3; ++i) buildCar(s, m.vehicleSetting[size_t(i)], i);
    for (int k = 0; k < 2; ++k) {
      std::string n = std::to_string(k);
      SceneObject& f = s.create("front" + n);
      SceneObject& r = s.create("rear" + n);
      // Set 0 has a real divisor, 2 in front and 4 at the rear. Set 1 has 0, the unset case that
      // must count as 1 wherever a position is divided by it.
      WheelSetsFront front{"Rim " + n,
                           5000,
                           &f,
                           false,
                           10 + k,
                           k == 0 ? 2.0f : 0.0f,
                           &s.create("front" + n + ".R", &f),
                           &s.create("front" + n + ".L", &f)};
      WheelSetsRear rear{"Rim " + n,
                         5000,
                         &r,
                         false,
                         20 + k,
                         k == 0 ? 4.0f : 0.0f,
                         &s.create("rear" + n + ".R", &r),
                         &s.create("rear" + n + ".L", &r)};
      m.Wheel_Sets.push_back(front);
      m.Wheel_Sets1.push_back(rear);
    }
    MenuGUI& g = m.menuGUI;
    // Goes through the addresses of the pointer members so that the loop can fill them in. The
    // objects share one name, so tests reach them through MenuGUI and not by a lookup by name.
    for (SceneObject** t : {&g.VehicleName, &g.PlayerCarName, &g.WheelName, &g.SpoilerName,
                            &g.SteerName, &g.BrakeName, &g.SuspName, &g.VehiclePrice, &g.SellPrice,
                            &g.rpm, &g.weight, &g.speed, &g.torque, &g.FreeSlots}) {
      *t = &text(s, "gui.text");
    }
    for (SceneObject** o : {&g.customizeVehicle, &g.OilBtn, &g.SELLbtn, &g.BeginerICON, &g.OldICON,
                            &g.MasterICON, &g.LevelSelctPanel, &g.DonatePanel, &g.Slot}) {
      *o = &s.create("gui.object");
      (*o)->setActive(false);
    }
    // Starts visible, unlike the other panels: a refused race start has to hide it, and that would
    // not show on a panel already off.
    g.LevelSelctPanel->setActive(true);
    g.CarBrend = &s.create("gui.brand");
    g.CarBrend->addComponent<engine::RawImage>();
    for (SceneObject** sl : {&g.frontCamber, &g.rearCamber, &g.SmoothnessSlider, &g.MetallicSlider,
                             &g.RearFlange, &g.FrontFlange}) {
      *sl = &sliderObject(s, "gui.slider");
    }
    m.PlayerLevelText = {&text(s, "level0"), &text(s, "level1")};
    m.CoinsText = &text(s, "coins");
    m.ExpText = &text(s, "exp");
    m.BitcoinsText = &text(s, "bitcoins");
    m.LevelRect = &rect(s, "levelRect");
    m.OneStat = &rect(s, "stat1");
    m.TwoStat = &rect(s, "stat2");
    m.ThreeStat = &rect(s, "stat3");
    m.Brake_Material = engine::makeMaterial("brakes");
    m.Burnout_Material = engine::makeMaterial("smoke");
    m.WindowMaterial = engine::makeMaterial("windows");
    SceneObject& camera = s.create("garageCamera");
    CameraRotateAround* orbit = &camera.addComponent<CameraRotateAround>();
    m.Camera = orbit;
    // Captures the camera component's address by value. The scene owns that component, so the
    // callback must not be called after the scene is gone.
    m.ChangeCameraTarget = [orbit](int preset) { orbit->ChangeTarget(preset); };
    // Five presets, told apart by their x of 0 to 4, so ChangeCameraTarget takes 0 to 4.
    for (int k = 0; k < 5; ++k) orbit->_Changes.push_back({Vec3(float(k), 2, -5), 10, 0, 0});
    // Runs once everything is connected and before registration, so the names below are registered
    // for the garage as the test left it. An empty function is skipped.
    if (configure) configure(m);
    registerMenuAutomation(m, s.registry());
    // The tuning shop is built on the finished controller and sits on the same scene object, so it
    // has to come after the Menu.
    registerTuningAutomation(m.object().addComponent<TuningShop>(m), s.registry());
  }
};

inline void buildTestGarage(engine::Scene& scene,
                            const std::function<void(Menu&)>& configure = {}) {
  TestGarageBuilder().build(scene, configure);
}

}  // namespace cs::test
