#include "frontend/lamp_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cs::frontend {
namespace {

// The upper 3x3 of a rotation and translation, by columns: its own normal matrix.
void rotationPart(const Mat4& m, float out[9]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.at(r, c);
}

float dot4(Vec4 a, Vec3 p) {
  return a.x * p.x + a.y * p.y + a.z * p.z + a.w;
}

// What the filtered tap reads at a mesh position.
Vec3 sample(const LampMap& map, Vec3 local) {
  const float x = std::clamp(dot4(map.u, local) * map.width - 0.5f, 0.0f, map.width - 1.0f);
  const float y = std::clamp(dot4(map.v, local) * map.height - 0.5f, 0.0f, map.height - 1.0f);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, map.width - 1), y1 = std::min(y0 + 1, map.height - 1);
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    const float* t = &map.rgb[static_cast<size_t>((j * map.width + i) * 3)];
    return Vec3{t[0], t[1], t[2]};
  };
  return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
         (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

const Lamp kLamps[] = {{{-3, 5.85f, -3}, 12, {1.6f, 1.55f, 1.4f}},
                       {{3, 5.85f, -3}, 12, {1.6f, 1.55f, 1.4f}},
                       {{-3, 5.85f, 3}, 12, {1.6f, 1.55f, 1.4f}},
                       {{3, 5.85f, 3}, 12, {1.6f, 1.55f, 1.4f}}};

// A floor and a wall of a lit room: read back anywhere on the lit side, the map gives what the
// lamps give that point, within a small share of the brightest light.
TEST(LampMap, ReadBackMatchesTheLampsOnFloorAndWall) {
  const struct {
    const char* what;
    Vec3 lo, hi;
    Mat4 model;
    bool thinY;
  } cases[] = {
      {"floor", {-12, 0, -12}, {12, 0, 12}, Mat4::identity(), true},
      {"wall",
       {-12, -3, -0.1f},
       {12, 3, 0.1f},
       Mat4::trs({12, 3, 0}, Quat::angleAxis(90, {0, 1, 0}), {1, 1, 1}),
       false},
  };
  for (const auto& c : cases) {
    float n9[9];
    rotationPart(c.model, n9);
    const auto map = bakeLampMap(c.lo, c.hi, c.model, n9, kLamps, 0.25f);
    ASSERT_TRUE(map.has_value()) << c.what;
    // The lit side faces the lamps, which hang in the room's middle.
    EXPECT_GT(dot(map->normal, Vec3{0, 5.85f, 0} - c.model.transformPoint((c.lo + c.hi) * 0.5f)), 0)
        << c.what;
    float peak = 0, worst = 0;
    for (int i = 0; i <= 40; ++i)
      for (int j = 0; j <= 40; ++j) {
        // Across the two long sides, half way through the thin one.
        const float a = i / 40.0f, b = j / 40.0f;
        const Vec3 s = c.thinY ? Vec3{a, 0.5f, b} : Vec3{a, b, 0.5f};
        const Vec3 d = c.hi - c.lo;
        const Vec3 local = c.lo + Vec3{d.x * s.x, d.y * s.y, d.z * s.z};
        const Vec3 want = lampLight(c.model.transformPoint(local), map->normal, kLamps);
        const Vec3 got = sample(*map, local);
        peak = std::max(peak, want.x);
        worst = std::max(worst, std::fabs(got.x - want.x));
      }
    EXPECT_GT(peak, 0.1f) << c.what;
    EXPECT_LT(worst, 0.03f * peak) << c.what;
  }
}

TEST(LampMap, OnlyFlatMeshesGetOne) {
  const struct {
    Vec3 size;
    bool flat;
  } cases[] = {{{24, 0, 24}, true}, {{0.2f, 6, 24}, true}, {{2, 1, 1}, false},
               {{1, 1, 1}, false},  {{24, 2, 24}, false},  {{0, 0, 5}, false}};
  const Mat4 model = Mat4::identity();
  float n9[9];
  rotationPart(model, n9);
  for (const auto& c : cases) {
    const auto map = bakeLampMap(c.size * -0.5f, c.size * 0.5f, model, n9, kLamps, 0.25f);
    EXPECT_EQ(map.has_value(), c.flat) << c.size.x << " " << c.size.y << " " << c.size.z;
  }
}

}  // namespace
}  // namespace cs::frontend
