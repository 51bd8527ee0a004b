/*
 * Paints the car textures from formulas: each builder settles on a function from (u, v) to a
 * colour and passes it to paintTexture, which calls it once per pixel centre unless the registry
 * skips painting. Nothing is remembered here, so each call creates another texture; TextureCache
 * does the sharing for vinyls and brakes.
 */
#include "scenes/models/car_textures.h"

#include <cmath>
#include <functional>

#include "platform/core/log.h"

namespace cs::scenes::models {
namespace {

// A smooth value noise in 0..1, enough for camouflage blobs.
float noise(float x, float y) {
  // A lattice corner hashes to the same value from whichever cell asks, which is what makes
  // neighbouring cells join without a seam. The arithmetic is unsigned, so overflow wraps and
  // negative coordinates are fine.
  auto hash = [](int i, int j) {
    uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xffff) / 65535.0f;
  };
  // floor rather than a bare cast, which rounds toward zero: x = -0.3 must give cell -1 and
  // fraction 0.7, not cell 0 and -0.3.
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // Eases the fraction so the slope is zero at cell borders and no grid lines show: 0.25 becomes
  // 0.156, while 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

engine::TextureHandle vinylTexture(engine::TextureRegistry& textures, const std::string& pattern) {
  const Color white = Color::white();
  const Color dark{0.08f, 0.08f, 0.1f, 1};
  std::function<Color(float, float)> shade;
  if (pattern == "stripes") {
    shade = [=](float, float v) { return std::abs(v - 0.5f) < 0.08f ? dark : white; };
  } else if (pattern == "twin_stripes") {
    shade = [=](float, float v) {
      float d = std::abs(v - 0.5f);
      return (d > 0.04f && d < 0.13f) ? Color{0.1f, 0.2f, 0.75f, 1} : white;
    };
  } else if (pattern == "checker") {
    shade = [=](float u, float v) {
      // The band's limits are not multiples of 1/16, so its outer cells are cut: it starts at 8.8
      // cells and ends at 13.6.
      bool band = v > 0.55f && v < 0.85f;
      bool cell = (int(u * 16) + int(v * 16)) % 2 == 0;
      return band && cell ? dark : white;
    };
  } else if (pattern == "camo") {
    shade = [](float u, float v) {
      // The weights add up to 1, which keeps n in 0..1 for the thresholds below; the second, finer
      // noise roughens the outlines of the large blobs.
      float n = noise(u * 6, v * 6) * 0.65f + noise(u * 14, v * 14) * 0.35f;
      if (n < 0.38f) return Color{0.25f, 0.3f, 0.2f, 1};
      if (n < 0.55f) return Color{0.55f, 0.5f, 0.38f, 1};
      return Color{0.85f, 0.85f, 0.8f, 1};
    };
  } else if (pattern == "flames") {
    shade = [](float u, float v) {
      // Tongues licking back from the nose along the lower body.
      float tongue = 0.55f + 0.18f * std::sin(u * 40) * (1 - u);
      // Reaches zero at u = 1 / 1.4, about 0.71, and nothing is painted beyond that.
      float reach = 1 - u * 1.4f;
      if (v > tongue && reach > 0) {
        return v > tongue + 0.12f ? Color{1, 0.35f, 0.05f, 1} : Color{1, 0.85f, 0.1f, 1};
      }
      return Color::white();
    };
  } else {
    if (pattern != "none") log::warn("Car textures: unknown vinyl \"", pattern, "\"");
    shade = [=](float, float) { return white; };
  }
  // Plain white looks the same at any size, so "none" takes only 4 x 4 pixels.
  int size = pattern == "none" ? 4 : 128;
  return paintTexture(textures, size, size, "Vinyl." + pattern, shade);
}

// An unlisted style keeps the grey base without a log line, but still gets the stripe, because
// only "stock" is left without one.
engine::TextureHandle brakeTexture(engine::TextureRegistry& textures, const std::string& style) {
  Color base{0.45f, 0.45f, 0.47f, 1};
  if (style == "red") base = {0.85f, 0.08f, 0.06f, 1};
  if (style == "yellow") base = {0.98f, 0.78f, 0.05f, 1};
  if (style == "blue") base = {0.1f, 0.3f, 0.9f, 1};
  if (style == "gold") base = {0.8f, 0.62f, 0.2f, 1};
  return paintTexture(textures, 32, 32, "Brake." + style, [=](float u, float v) {
    // A white maker's stripe across the caliper body.
    bool stripe = style != "stock" && std::abs(v - 0.5f) < 0.08f && u > 0.2f && u < 0.8f;
    return stripe ? Color::white() : base;
  });
}

engine::TextureHandle brandBadge(engine::TextureRegistry& textures, const std::string& brand,
                                 Color color) {
  // FNV-1a over the name's bytes, so a brand gets the same badge on every run. The low bits choose
  // 3 to 6 blades and higher bits a turn of 0 to 359 degrees.
  uint32_t h = 2166136261u;
  for (char ch : brand) h = (h ^ uint8_t(ch)) * 16777619u;
  int marks = 3 + int(h % 4);
  float turn = float((h >> 8) % 360) * kDeg2Rad;
  return paintTexture(textures, 96, 96, "Badge." + brand, [=](float u, float v) {
    float x = u * 2 - 1, y = v * 2 - 1;
    float r = std::sqrt(x * x + y * y);
    if (r > 0.98f) return Color::clear();
    if (r > 0.86f) return Color{0.92f, 0.92f, 0.95f, 1};
    // A star of `marks` blades, from the brand name.
    float a = std::atan2(y, x) + turn;
    // The cosine peaks `marks` times per turn, one peak per blade. `marks` has to be whole, or the
    // star would break where atan2 jumps from pi to -pi.
    float blade = std::cos(a * float(marks));
    if (r < 0.62f && blade > 0.55f - r * 0.4f) return Color::white();
    return color;
  });
}

}  // namespace cs::scenes::models
