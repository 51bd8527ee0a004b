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

// The pure steps of the course's layout, in metres along the centre line from its first sample.
// Checkpoint `i` of kCheckpointCount, spread over the lap from the spawn on.
float checkpointDistance(float spawnS, float lapLength, int i);
// Knocker point `i`, close together over the first part of the lap.
float knockerDistance(float spawnS, float lapLength, int i);
// Whether an obstacle may stand at `s`: not on the kiss straight nor 40 m after it, nor in the
// 30 m before it.
bool obstacleMayStand(float s, float kissS, float straight, float lapLength);
struct ObstacleCandidate {
  float s, turn;  // where, and how many degrees the line turns there
};
// Up to `count` of the straightest candidates, each more than an eighth of the lap from the
// ones picked before it.
std::vector<float> pickObstacleSpots(std::vector<ObstacleCandidate> candidates, float lapLength,
                                     int count);

// Builds the course moved by `offset` and returns its record for LevelManager::_Track.
LevelManager::Track buildTrack(const TrackContext& c, const TrackLayout& layout, Vec3 offset,
                               const std::string& name);

}  // namespace cs::scenes::race
