/*
 * Works out, on the processor, how much lamp light falls on a flat mesh. bakeLampMap() finds the
 * thinnest side of the bounds, lays a grid over the other two, carries each texel's centre into
 * the world and asks lampLight() for its light. The result holds for one placement and one set of
 * lamps, so a change in either needs a new bake.
 */
#include "frontend/lamp_map.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cs::frontend {

namespace {
constexpr int kMaxTexels = 128;  // per side
constexpr float kFlat = 0.05f;   // thinnest side against the next

float axis(Vec3 v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
Vec3 unit(int i) {
  return {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f};
}
}  // namespace

Vec3 lampLight(Vec3 point, Vec3 normal, std::span<const Lamp> lamps) {
  Vec3 sum;
  for (const Lamp& l : lamps) {
    const Vec3 to = l.position - point;
    const float inv = 1 / std::sqrt(std::max(dot(to, to), 1e-6f));
    // 1 / inv is the distance, so this falls from 1 at the lamp to 0 at its range and is squared
    // below: a lamp of range 10, squarely in front of the surface at 5 m, gives 0.25 of its
    // colour.
    const float fall = std::clamp(1 - 1 / (inv * l.range), 0.0f, 1.0f);
    sum += l.color * (std::max(dot(normal, to) * inv, 0.0f) * fall * fall);
  }
  return sum;
}

std::optional<LampMap> bakeLampMap(Vec3 boundsMin, Vec3 boundsMax, const Mat4& model,
                                   const float normal9[9], std::span<const Lamp> lamps,
                                   float texel) {
  const Vec3 size = boundsMax - boundsMin;
  std::array<int, 3> order{0, 1, 2};  // thinnest side first
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return axis(size, a) < axis(size, b); });
  const int thin = order[0], a = order[1], b = order[2];
  // A 10 x 8 x 0.3 floor passes, as 0.3 is within 0.05 * 8 = 0.4. Bounds that are only a line or a
  // point are refused, so toMap never divides by a zero side.
  if (axis(size, a) <= 0 || axis(size, thin) > kFlat * axis(size, a)) return std::nullopt;

  LampMap map;
  Vec3 n{normal9[thin * 3], normal9[thin * 3 + 1], normal9[thin * 3 + 2]};
  n = n.normalized();
  // The side the lamps are on is the one that shows their light.
  const Vec3 centre = model.transformPoint((boundsMin + boundsMax) * 0.5f);
  float facing = 0;
  for (const Lamp& l : lamps) facing += dot(l.position - centre, n);
  map.normal = facing < 0 ? n * -1.0f : n;

  // World size of the two long sides, for the texel count.
  const float worldA =
      (model.transformPoint(boundsMin + unit(a) * axis(size, a)) - model.transformPoint(boundsMin))
          .length();
  const float worldB =
      (model.transformPoint(boundsMin + unit(b) * axis(size, b)) - model.transformPoint(boundsMin))
          .length();
  // At 0.25 m a texel, a 10 m side gets 40 texels; a 50 m side would need 200 and is held to 128,
  // with coarser texels.
  auto texels = [texel](float metres) {
    return std::clamp(static_cast<int>(std::ceil(metres / std::max(texel, 1e-3f))), 2, kMaxTexels);
  };
  map.width = texels(worldA);
  map.height = texels(worldB);
  // Maps the side onto 0 to 1: from -4 to 4, k is 1/8 and w is 0.5, so -4 gives 0 and 4 gives 1.
  auto toMap = [](int i, Vec3 lo, Vec3 s) {
    Vec4 r;
    const float k = 1 / axis(s, i);
    (i == 0 ? r.x : i == 1 ? r.y : r.z) = k;
    r.w = -axis(lo, i) * k;
    return r;
  };
  map.u = toMap(a, boundsMin, size);
  map.v = toMap(b, boundsMin, size);

  map.rgb.resize(static_cast<size_t>(map.width * map.height * 3));
  const float mid = axis(boundsMin, thin) + axis(size, thin) * 0.5f;
  float* out = map.rgb.data();
  // x runs along a and y along b, the same way round as map.u and map.v.
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      // Texel centres, as the filtered tap reads them.
      Vec3 p = unit(thin) * mid;
      p += unit(a) * (axis(boundsMin, a) + axis(size, a) * (static_cast<float>(x) + 0.5f) /
                                               static_cast<float>(map.width));
      p += unit(b) * (axis(boundsMin, b) + axis(size, b) * (static_cast<float>(y) + 0.5f) /
                                               static_cast<float>(map.height));
      const Vec3 c = lampLight(model.transformPoint(p), map.normal, lamps);
      *out++ = c.x;
      *out++ = c.y;
      *out++ = c.z;
    }
  }
  return map;
}

}  // namespace cs::frontend
