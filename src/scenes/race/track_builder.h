#pragma once
// Builds one course in code under its own root: ground, asphalt with its lines and kerbs, walls
// along both sides, the spawn, the finish line, the time-attack checkpoints under their gates,
// the knocker points, the obstacles tagged "Block", and the marked kiss wall with its zone.

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/material.h"
#include "race/level_manager.h"
#include "scenes/race/scenery.h"
#include "scenes/race/track_layout.h"

namespace cs {
class DriftScore;
}

namespace cs::scenes::race {

// The place a course lies in: what stands around it.
enum class Scenery { Harbour, Mountain, City, Airfield };

struct TrackLook {
  Color ground{0.32f, 0.42f, 0.24f, 1};
  Color asphalt{0.17f, 0.17f, 0.19f, 1};
  Color wall{0.85f, 0.85f, 0.88f, 1};
  Scenery scenery = Scenery::Harbour;
};

struct TrackContext {
  engine::Scene& scene;
  DriftScore* drift = nullptr;
  LevelManager* level = nullptr;
  engine::Transform* camera = nullptr;  // what checkpoints turn to
  TrackLook look;
  const SceneryMaterials* surfaces = nullptr;  // the scene's textured asphalt, ground, run-off
  unsigned seed = 1;                           // varies the scenery from course to course
};

inline constexpr int kCheckpointCount = 10;
inline constexpr int kKnockerPointCount = 12;
inline constexpr int kBlockCount = 4;
inline constexpr int kKnockerPlusTime = 3;

// Builds the course moved by `offset` and returns its record for LevelManager::_Track.
LevelManager::Track buildTrack(const TrackContext& c, const TrackLayout& layout, Vec3 offset,
                               const std::string& name);

}  // namespace cs::scenes::race
