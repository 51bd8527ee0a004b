/*
 * Checks that coveredTiles turns pixel boxes into tile-aligned rectangles that cover the touched
 * tiles without overlapping. Hand-written layouts compare the exact list, order included, and then
 * go through a pixel-by-pixel check. A larger scattered layout relies on that check alone.
 * Rectangles are half-open: x1 and y1 lie just outside.
 */
#include "frontend/widget_tiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace cs::frontend {
namespace {

// The tiles the boxes touch are covered by the rectangles exactly once, and nothing else is:
// checked pixel by pixel against the boxes themselves.
void expectCoversTouchedTilesOnce(const std::vector<PixelRect>& boxes, int w, int h, int tile,
                                  const std::vector<PixelRect>& rects) {
  std::vector<int> covered(static_cast<size_t>(w * h), 0);
  for (const PixelRect& r : rects) {
    // The bounds must hold before the loop below uses them to index covered.
    ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h && r.x0 < r.x1 && r.y0 < r.y1);
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) ++covered[static_cast<size_t>(y * w + x)];
  }
  auto touched = [&](int x, int y) {
    // Clipping comes before the division: -1 / 16 truncates to 0, so an unclipped box off the left
    // edge would seem to touch the first column.
    for (const PixelRect& b : boxes)
      for (int by = std::max(b.y0, 0); by < std::min(b.y1, h); ++by)
        for (int bx = std::max(b.x0, 0); bx < std::min(b.x1, w); ++bx)
          if (bx / tile == x / tile && by / tile == y / tile) return true;
    return false;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(covered[static_cast<size_t>(y * w + x)], touched(x, y) ? 1 : 0)
          << "pixel " << x << "," << y;
}

TEST(WidgetTiles, TheTouchedTilesAndNoOthersInFewRectangles) {
  struct Case {
    const char* what;
    std::vector<PixelRect> boxes;
    int w, h;
    std::vector<PixelRect> expect;
  };
  // With 16-pixel tiles, the box {55, 40, 90, 70} in a 60x45 window touches column 3, row 2. That
  // tile spans 48 to 64 by 32 to 48, cut to 60 and 45.
  const Case cases[] = {
      {"nothing drawn", {}, 64, 48, {}},
      {"a box inside one tile", {{3, 4, 9, 10}}, 64, 48, {{0, 0, 16, 16}}},
      {"across a tile edge: one run", {{14, 2, 18, 6}}, 64, 48, {{0, 0, 32, 16}}},
      {"a panel down three rows: one rectangle", {{20, 5, 40, 40}}, 64, 48, {{16, 0, 48, 48}}},
      {"the window's last, partial tiles clipped", {{55, 40, 90, 70}}, 60, 45, {{48, 32, 60, 45}}},
      {"an L: the wider row apart",
       {{0, 0, 10, 30}, {0, 20, 40, 30}},
       64,
       48,
       {{0, 0, 16, 16}, {0, 16, 48, 32}}},
      {"two panels side by side: two runs",
       {{0, 0, 10, 10}, {40, 0, 50, 10}},
       64,
       48,
       {{0, 0, 16, 16}, {32, 0, 64, 16}}},
      {"a box off the window", {{100, 100, 120, 120}, {-30, -30, -1, -1}}, 64, 48, {}},
      {"an empty box", {{10, 10, 10, 20}}, 64, 48, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PixelRect> rects = coveredTiles(c.boxes, c.w, c.h, 16);
    EXPECT_EQ(rects, c.expect);
    expectCoversTouchedTilesOnce(c.boxes, c.w, c.h, 16, rects);
  }
}

TEST(WidgetTiles, ScatteredBoxesAreCoveredOnce) {
  // A HUD's worth of small boxes, some overlapping, some across tile edges.
  std::vector<PixelRect> boxes;
  for (int i = 0; i < 40; ++i) {
    // Fixed multipliers repeat the same layout every run; i = 3 gives {111, 69, 117, 74}, which
    // crosses the tile edge at x = 112.
    const int x = (i * 37) % 150, y = (i * 53) % 90;
    boxes.push_back({x, y, x + 3 + i % 11, y + 2 + i % 7});
  }
  expectCoversTouchedTilesOnce(boxes, 160, 100, 16, coveredTiles(boxes, 160, 100, 16));
}

}  // namespace
}  // namespace cs::frontend
