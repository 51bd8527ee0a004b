#pragma once
// The race courses as control points of a closed centre line, and the line sampled from them.
// Every course has one exact straight (along +x or +z) where the marked kiss wall stands, with
// the start and finish just after it: the lap ends with the kiss.

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace cs::scenes::race {

struct TrackLayout {
  std::string name;
  std::vector<Vec2> points;  // x, z in driving order; a closed loop
  int kissSegment = 1;       // points[kissSegment] -> points[kissSegment + 1] is the straight
  float halfWidth = 10;      // from the centre line to each wall
};

// The courses of the game: four for each race scene, scene by scene (a technical one, a fast one,
// a long sweeper and hairpins).
inline constexpr int kRaceScenes = 4;
inline constexpr int kCoursesPerScene = 4;
const std::vector<TrackLayout>& trackLayouts();

// The race scene's name on level select ("HARBOUR"); an unknown level gives the first.
const char* raceSceneName(int level);
// A course by level and map number (out of range: the first of each), its place in
// trackLayouts(), and its full title for the race screen ("HARBOUR - CONTAINER MAZE").
int courseIndex(int level, int map);
const TrackLayout& courseLayout(int level, int map);
std::string courseTitle(int level, int map);

// The centre line through the control points (a closed Catmull-Rom curve), about `step` metres
// between samples.
std::vector<Vec3> sampleCentreLine(const TrackLayout& layout, float step = 4);

// The straight of the kiss wall: its two ends on the centre line, and its direction.
struct KissStraight {
  Vec3 from, to, dir;
  bool alongZ = true;  // the wall then stands at +x and the distance is measured along x
};
KissStraight kissStraight(const TrackLayout& layout);

// Length of a closed line.
float loopLength(const std::vector<Vec3>& line);

}  // namespace cs::scenes::race
