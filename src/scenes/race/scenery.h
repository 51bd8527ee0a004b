#pragma once
// The world around a course, generated in code: tiling textures for the asphalt, the verges and
// the run-off, a ground that reaches the horizon, barriers, and the trackside things that make
// speed read (lamp posts, tyre walls, cones, stands, trees) with each scene's own look: quays and
// containers by the water, slopes and rock on the pass, blocks in the city, hangars and a runway
// on the airfield. Everything of one material is one merged mesh, so a course costs a few draw
// calls; nothing out here collides.

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/material.h"

namespace cs::engine {
class Scene;
class SceneObject;
class Light;
}  // namespace cs::engine

namespace cs::scenes::race {

enum class Scenery;

// The layer of everything that stands around a course (not the ground): the mini-map leaves it
// out, which keeps the map readable and cheap.
inline constexpr int kSceneryLayer = 9;

// The scene's shared surfaces, made once for all its courses.
struct SceneryMaterials {
  engine::MaterialPtr asphalt, ground, runoff, barrier;
};
SceneryMaterials makeSceneryMaterials(engine::Scene& scene, Scenery kind);

struct SceneryOut {
  // The lamps of the lamp posts, switched off: a night race switches them on.
  std::vector<engine::Light*> lamps;
};

// Builds the scenery of one course under `root`. `line` is the closed centre line, `halfWidth`
// the distance from it to each wall; `seed` varies the placing between courses.
SceneryOut buildScenery(engine::Scene& scene, engine::SceneObject& root,
                        const std::vector<Vec3>& line, float halfWidth, Scenery kind,
                        const SceneryMaterials& materials, unsigned seed);

}  // namespace cs::scenes::race
