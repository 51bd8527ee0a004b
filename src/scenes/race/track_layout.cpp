/*
 * Keeps the course tables and turns a course into geometry: a sampled closed line, the kiss wall's
 * straight and a line's length. The tables are built on the first call and then shared; the other
 * functions keep no state and work only from their arguments. Control points are flat pairs, whose
 * second number becomes z in the world, with height 0.
 */
#include "scenes/race/track_layout.h"

#include <algorithm>
#include <cmath>

namespace cs::scenes::race {

const std::vector<TrackLayout>& trackLayouts() {
  // The number closing each entry is kissSegment; halfWidth keeps its default. Points 0 to 3 of
  // each course lie on one axis, 60 apart, so the curve through segment 1 stays exactly straight.
  static const std::vector<TrackLayout> layouts = {
      {"Harbour Loop",
       {{0, -40},   {0, 20},     {0, 80},     {0, 140},   {12, 190},  {50, 212},
        {92, 196},  {108, 150},  {96, 105},   {112, 62},  {150, 50},  {185, 70},
        {205, 110}, {240, 120},  {262, 90},   {255, 40},  {220, 0},   {175, -20},
        {150, -60}, {160, -105}, {135, -150}, {90, -160}, {50, -140}, {20, -105}},
       1},
      {"Quarry Hairpins",
       {{-60, 0},   {0, 0},     {60, 0},    {120, 0},   {175, 12},  {205, 50},  {200, 100},
        {165, 125}, {130, 110}, {120, 75},  {95, 55},   {60, 70},   {45, 110},  {60, 150},
        {100, 170}, {150, 185}, {190, 215}, {185, 260}, {140, 280}, {80, 270},  {20, 250},
        {-30, 215}, {-45, 170}, {-20, 130}, {-40, 90},  {-85, 80},  {-115, 50}, {-105, 10}},
       1},
      {"Dockside Sweepers",
       {{0, -60},    {0, 0},       {0, 60},      {0, 120},     {-10, 175},  {-50, 205},
        {-100, 200}, {-125, 165},  {-150, 130},  {-195, 125},  {-230, 150}, {-270, 160},
        {-300, 130}, {-295, 80},   {-260, 50},   {-215, 40},   {-185, 10},  {-190, -40},
        {-225, -70}, {-230, -115}, {-195, -145}, {-140, -150}, {-90, -135}, {-60, -160},
        {-20, -150}, {5, -110}},
       1},
      {"Canyon Esses",
       {{0, 0},      {60, 0},      {120, 0},     {180, 0},    {230, -15},  {255, -55},  {240, -95},
        {200, -105}, {160, -85},   {120, -95},   {95, -130},  {105, -175}, {140, -200}, {180, -215},
        {200, -255}, {175, -290},  {120, -295},  {60, -280},  {20, -250},  {-5, -205},  {-45, -185},
        {-85, -200}, {-115, -170}, {-105, -125}, {-65, -105}, {-45, -70},  {-60, -30},  {-45, 0}},
       1},
  };
  return layouts;
}

std::vector<Vec3> sampleCentreLine(const TrackLayout& layout, float step) {
  const std::vector<Vec2>& p = layout.points;
  size_t n = p.size();
  std::vector<Vec3> out;
  if (n < 4) return out;
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: i = 0 takes
    // the last point as p0.
    Vec2 p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
    float len = (p2 - p1).length();
    // Truncation makes the spacing `step` or a little more along the chord: 60 m at step 4 gives
    // 15 samples. `step` must be above zero.
    int k = std::max(2, static_cast<int>(len / step));
    // Stops short of t = 1, since that point is the next segment's first sample; no corner appears
    // twice.
    for (int j = 0; j < k; ++j) {
      float t = static_cast<float>(j) / static_cast<float>(k), t2 = t * t, t3 = t2 * t;
      auto axis = [&](float a0, float a1, float a2, float a3) {
        // Gives a1 at t = 0 and would give a2 at t = 1, so the line passes through every control
        // point.
        return 0.5f * (2 * a1 + (-a0 + a2) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 +
                       (-a0 + 3 * a1 - 3 * a2 + a3) * t3);
      };
      out.push_back({axis(p0.x, p1.x, p2.x, p3.x), 0, axis(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  return out;
}

KissStraight kissStraight(const TrackLayout& layout) {
  size_t n = layout.points.size();
  // Wraps a segment number past the end; the layout needs at least one point.
  size_t i = static_cast<size_t>(layout.kissSegment) % n;
  Vec2 a = layout.points[i], b = layout.points[(i + 1) % n];
  KissStraight k;
  k.from = {a.x, 0, a.y};
  k.to = {b.x, 0, b.y};
  k.dir = (k.to - k.from).normalized();
  k.alongZ = std::fabs(k.dir.z) > std::fabs(k.dir.x);
  return k;
}

float loopLength(const std::vector<Vec3>& line) {
  float sum = 0;
  // The modulo adds the closing piece from last sample to first. An empty line gives 0.
  for (size_t i = 0; i < line.size(); ++i) sum += distance(line[i], line[(i + 1) % line.size()]);
  return sum;
}

}  // namespace cs::scenes::race
