#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/gpu_cache.h"

namespace cs::frontend {
namespace {

// The mip levels are made on the processor: each level is the rounded mean of the 2x2 above it,
// down to one texel, whatever the shape.
TEST(MipLevels, HalvingAveragesEachTwoByTwoBlockDownToOneTexel) {
  struct Case {
    int w, h;
    std::vector<uint8_t> rgba;
    int outW, outH;
    std::vector<uint8_t> expect;
  };
  const Case cases[] = {
      // 2x2: one texel, the mean of four (rounded half up), each channel on its own.
      {2,
       2,
       {0, 10, 255, 255, 10, 10, 255, 0, 20, 11, 0, 255, 30, 10, 0, 0},
       1,
       1,
       {15, 10, 128, 128}},
      // 4x1: a strip halves along its long side, its short side stays one texel.
      {4,
       1,
       {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 250, 250, 250, 250},
       2,
       1,
       {50, 50, 50, 50, 225, 225, 225, 225}},
      // 1x2 (tall).
      {1, 2, {8, 8, 8, 8, 16, 16, 16, 16}, 1, 1, {12, 12, 12, 12}},
      // 3x3: the odd last row and column are left out of the one texel.
      {3,
       3,
       {4,   4,   4,   4,   8,   8,   8,   8,   255, 255, 255, 255,  //
        4,   4,   4,   4,   8,   8,   8,   8,   255, 255, 255, 255,  //
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       1,
       1,
       {6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<uint8_t> out = halve(c.rgba.data(), c.w, c.h);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.outW) * c.outH * 4);
    EXPECT_EQ(out, c.expect);
  }
}

TEST(MipLevels, AFlatPictureStaysFlatAtEveryLevel) {
  int w = 64, h = 16;
  std::vector<uint8_t> level(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < level.size(); i += 4) {
    level[i] = 200;
    level[i + 1] = 90;
    level[i + 2] = 31;
    level[i + 3] = 255;
  }
  int levels = 0;
  while (w > 1 || h > 1) {
    level = halve(level.data(), w, h);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    ++levels;
    ASSERT_EQ(level.size(), static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < level.size(); i += 4) {
      ASSERT_EQ(level[i], 200);
      ASSERT_EQ(level[i + 1], 90);
      ASSERT_EQ(level[i + 2], 31);
      ASSERT_EQ(level[i + 3], 255);
    }
  }
  EXPECT_EQ(levels, 6);  // 64x16 → 32x8 … 1x1
}

}  // namespace
}  // namespace cs::frontend
