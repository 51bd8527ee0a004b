#pragma once
// The small test garage over an in-memory store, with readers for what the tests look at.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/material.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/color_entry.h"
#include "platform/store/memory_store.h"
#include "profile/menu.h"
#include "profile/save_record.h"
#include "test_garage.h"

namespace cs::test {

class GarageFixture {
 public:
  store::MemoryStore store;
  engine::Engine engine{store};
  // Runs on the filled controller before the scene starts (catalog tweaks, start values).
  std::function<void(Menu&)> configure;
  // How often the race scene (scene 1) was built.
  int racesBuilt = 0;

  GarageFixture() {
    engine.setSceneExists([](int n) { return n == 0 || n == 1; });
    engine.setSceneBuilder([this](int n, engine::Scene& scene) {
      if (n == 0) buildTestGarage(scene, configure);
      if (n == 1) ++racesBuilt;
      return true;
    });
  }

  // Loads the garage (its objects are created) and runs the first frame.
  Menu& start() {
    startWithoutFrame();
    frame();
    return menu();
  }
  Menu& startWithoutFrame() {
    engine.loadSceneNow(0);
    return menu();
  }
  void frame() { engine.runFrame(1.0f / 60.0f); }

  Menu& menu() { return *engine.scene()->componentsOfType<Menu>().front(); }
  VehicleSetting& car(int position) { return menu().vehicleSetting[size_t(position)]; }

  static std::string text(SceneObject* o) { return o->getComponent<engine::Text>()->text; }
  static Color textColor(SceneObject* o) { return o->getComponent<engine::Text>()->color; }
  static Vec2 rectSize(SceneObject* o) { return o->getComponent<engine::UiRect>()->size; }
  static float slider(SceneObject* o) { return o->getComponent<engine::Slider>()->value(); }
  static bool shown(SceneObject* o) { return o->activeSelf(); }

  // The stored profile, decoded.
  GarageSave storedSave() {
    GarageSave s;
    std::string error;
    EXPECT_TRUE(readSvBytes(store.getString("SVbytes"), s, error)) << error;
    return s;
  }
  void storeSave(const GarageSave& s) { store.setString("SVbytes", svBytesOf(s)); }
  // Owned cars by catalog position, as the ownership keys hold them.
  void own(std::initializer_list<int> positions) {
    int i = 0;
    for (int p : positions) store.setInt(std::to_string(i++) + "BoughtCar", p);
    store.setInt("PlayerCars", i);
  }
};

}  // namespace cs::test
