/*
 * Builds the garage around the cars: textured floor and walls, ceiling, four lamps, a key light
 * and the turntable, then the stage node on which cars and wheels are placed. The floor and wall
 * textures are computed from formulas, and their materials are returned so that the looks can be
 * changed later. It also sets the scene's ambient light and sky colours, which reach beyond the
 * room's own objects.
 */
#include "scenes/garage/garage_room.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/car_textures.h"

namespace cs::scenes::garage {
namespace {

namespace mb = engine::meshes;

// Paints a checkerboard of 4 by 4 tiles. At u = 0.3, v = 0.1 the tile indices are 1 and 0, an odd
// sum, so the tile is light. The material's scale of 6 then gives 24 tiles across one 0 to 1 span.
engine::TextureHandle floorTiles(engine::TextureRegistry& t) {
  return models::paintTexture(t, 128, 128, "Garage.Floor", [](float u, float v) {
    bool grout = std::fmod(u * 4, 1.0f) < 0.04f || std::fmod(v * 4, 1.0f) < 0.04f;
    bool dark = (int(u * 4) + int(v * 4)) % 2 == 0;
    if (grout) return Color{0.12f, 0.12f, 0.13f, 1};
    return dark ? Color{0.32f, 0.33f, 0.35f, 1} : Color{0.42f, 0.43f, 0.45f, 1};
  });
}

engine::TextureHandle wallPanels(engine::TextureRegistry& t) {
  return models::paintTexture(t, 128, 128, "Garage.Wall", [](float u, float v) {
    bool seam = std::fmod(u * 2, 1.0f) < 0.02f;
    // The stripe is tested before the seam so that it runs unbroken across the panels. Seams start
    // at u = 0 and u = 0.5, each 0.01 wide.
    bool stripe = v > 0.72f && v < 0.78f;
    if (stripe) return Color{1.0f, 0.52f, 0.08f, 1};
    if (seam) return Color{0.2f, 0.21f, 0.23f, 1};
    return v > 0.78f ? Color{0.22f, 0.23f, 0.25f, 1} : Color{0.55f, 0.56f, 0.58f, 1};
  });
}

}  // namespace

GarageRoom buildGarageRoom(const models::ModelKit& kit) {
  engine::Scene& scene = kit.scene();
  engine::TextureRegistry& textures = scene.engine().textures();
  GarageRoom room;
  room.floorMaterial = engine::makeMaterial("Garage.Floor");
  room.floorMaterial->setMainTexture(floorTiles(textures));
  room.floorMaterial->setTextureScale({6, 6});
  room.floorMaterial->setFloat("_Glossiness", 0.55f);
  room.wallMaterial = engine::makeMaterial("Garage.Wall");
  room.wallMaterial->setMainTexture(wallPanels(textures));
  room.wallMaterial->setTextureScale({4, 1});

  engine::SceneObject& roomRoot = kit.node("GarageRoom", nullptr);
  room.floor = &kit.mesh("Floor", &roomRoot, mb::plane({24, 24}, 4), room.floorMaterial);
  room.walls = &kit.node("Walls", &roomRoot);
  const float half = 12, height = 6;
  for (int i = 0; i < 4; ++i) {
    // The offset is turned together with the wall, so one box serves all four sides: for i = 1 the
    // centre {0, 3, 12} moves to {12, 3, 0}.
    Quat turn = Quat::angleAxis(90.0f * float(i), {0, 1, 0});
    kit.mesh("Wall" + std::to_string(i), room.walls, mb::box({24, height, 0.2f}), room.wallMaterial,
             turn * Vec3{0, height * 0.5f, half}, turn);
  }
  auto ceiling = engine::makeMaterial("Garage.Ceiling", {0.16f, 0.16f, 0.18f, 1});
  kit.mesh("Ceiling", &roomRoot, mb::box({24, 0.2f, 24}), ceiling, {0, height, 0});
  auto lampMat = engine::makeMaterial("Garage.Lamp", {1, 0.98f, 0.92f, 1});
  lampMat->setShader("unlit");
  for (float x : {-3.0f, 3.0f}) {
    for (float z : {-3.0f, 3.0f}) {
      // The ceiling's underside is at 5.9 and a lamp's top at 5.85 + 0.04 = 5.89, so the lamps
      // hang just clear of it.
      engine::SceneObject& lamp = kit.mesh("Lamp", &roomRoot, mb::box({2.4f, 0.08f, 0.3f}), lampMat,
                                           {x, height - 0.15f, z});
      auto& light = lamp.addComponent<engine::Light>();
      light.type = engine::LightType::Point;
      light.range = 12;
      light.intensity = 0.8f;
    }
  }
  engine::SceneObject& sun = kit.node("KeyLight", &roomRoot, {0, 5, 0}, Quat::euler(50, -30, 0));
  auto& key = sun.addComponent<engine::Light>();
  key.intensity = 0.9f;
  key.castShadows = true;

  auto turntableMat = engine::makeMaterial("Garage.Turntable", {0.2f, 0.2f, 0.22f, 1});
  turntableMat->setFloat("_Metallic", 0.6f);
  // The quarter turn about z stands the cylinder's axis upright. Centred at 0.03 and 0.06 thick,
  // its top is at 0.06, the height of the stage node, so the two must change together.
  kit.mesh("Turntable", &roomRoot, mb::cylinder(3.2f, 0.06f, 48), turntableMat, {0, 0.03f, 0},
           Quat::angleAxis(90, {0, 0, 1}));
  // The cars sit on the turntable's top.
  room.stage = &kit.node("Stage", nullptr, {0, 0.06f, 0}, Quat::euler(0, kStageYaw, 0));

  scene.renderSettings().ambient = {0.45f, 0.45f, 0.5f, 1};
  // Indoors the paint reflects the room, not an open sky: lit ceiling, grey walls, the floor.
  scene.renderSettings().sky = {{0.80f, 0.80f, 0.78f, 1}, {0.58f, 0.61f, 0.66f, 1},
                                {0.36f, 0.40f, 0.46f, 1}};
  return room;
}

}  // namespace cs::scenes::garage
