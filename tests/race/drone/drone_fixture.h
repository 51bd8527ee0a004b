#pragma once
// A small race for the drone: the race controller with one puppet car (a controller without a
// body) and the drone built as the race scene builds it, without a screen.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "race/drone/drone_control.h"
#include "race/drone/drone_mode.h"
#include "race/drone/drone_rig.h"
#include "race/level_manager.h"

namespace cs::test {

class DroneRace {
 public:
  store::MemoryStore store;
  engine::Engine engine{store};
  LevelManager* level = nullptr;
  vehicle::VehicleController* car = nullptr;
  DroneRig drone;

  explicit DroneRace(int lvlType) {
    store.setInt("LvlType", lvlType);
    store.setFloat("TimeSave", 10);  // a 12.5 s run, released at 9.5 s
    engine.setSceneBuilder([this](int, engine::Scene& s) {
      build(s);
      return true;
    });
    engine.loadSceneNow(1);
    frame();
  }
  void frame() { engine.runFrame(1.0f / 60.0f); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  physics::RigidBody& body() { return *drone.control->Drone; }

 private:
  void build(engine::Scene& s) {
    SceneObject& levelObject = s.create("LevelManager");
    level = &levelObject.addComponent<LevelManager>();
    level->vehicle_car.resize(1);
    SceneObject& root = s.create("Car");
    root.transform().setPosition({10, 0, 20});
    level->vehicle_car[0].Body = &root;
    car = &root.addComponent<vehicle::VehicleController>();
    level->vehicle_car[0].CarScript = car;
    drone = buildDrone(s, *level, nullptr);
  }
};

}  // namespace cs::test
