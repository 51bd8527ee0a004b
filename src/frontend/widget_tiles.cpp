/*
 * Marks the tiles that the boxes touch in a grid of flags, then scans it row by row, turning each
 * run of marked tiles into a rectangle or lengthening the one that ended right above with the same
 * left and right edges. A window or tile size of zero or less gives an empty result.
 */
#include "frontend/widget_tiles.h"

#include <algorithm>

namespace cs::frontend {

std::vector<PixelRect> coveredTiles(const std::vector<PixelRect>& boxes, int width, int height,
                                    int tile) {
  std::vector<PixelRect> out;
  if (width <= 0 || height <= 0 || tile <= 0) return out;
  // Rounded up so that a partial last tile counts: 100 pixels in tiles of 32 give 4 columns, the
  // last clipped to 4 pixels.
  const int cols = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
  std::vector<char> touched(static_cast<size_t>(cols) * rows, 0);
  for (const PixelRect& b : boxes) {
    const int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0);
    const int x1 = std::min(b.x1, width), y1 = std::min(b.y1, height);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int r = y0 / tile; r <= (y1 - 1) / tile; ++r)
      std::fill_n(touched.begin() + r * cols + x0 / tile, (x1 - 1) / tile - x0 / tile + 1, 1);
  }
  // The runs of the row above, still open: a run the same in this row grows downwards.
  std::vector<size_t> open, stillOpen;
  for (int r = 0; r < rows; ++r) {
    stillOpen.clear();
    for (int c = 0; c < cols;) {
      if (!touched[static_cast<size_t>(r) * cols + c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < cols && touched[static_cast<size_t>(r) * cols + end]) ++end;
      const int x0 = c * tile, x1 = std::min(end * tile, width);
      const int y0 = r * tile, y1 = std::min((r + 1) * tile, height);
      auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
        return out[i].x0 == x0 && out[i].x1 == x1 && out[i].y1 == y0;
      });
      if (above != open.end()) {
        out[*above].y1 = y1;
        stillOpen.push_back(*above);
      } else {
        out.push_back({x0, y0, x1, y1});
        // Kept as an index because a later push_back may move the rectangles in memory.
        stillOpen.push_back(out.size() - 1);
      }
      c = end;
    }
    std::swap(open, stillOpen);
  }
  return out;
}

}  // namespace cs::frontend
