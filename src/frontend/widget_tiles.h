#pragma once
// Where the widgets' kept picture has anything to lay over the 3D view: the tiles of the window
// their triangles touch, merged into few rectangles. The last pass blends the picture there only,
// so the open view around a race's HUD or a garage's panels is not read and blended for nothing
// (on two cores the picture over the whole window cost 1.5-2 ms a frame).

#include <vector>

namespace cs::frontend {

// Window pixels [x0, x1) x [y0, y1), from the top left as the widgets lay themselves out.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const PixelRect&) const = default;
};

// The `tile`-pixel tiles of a `width` x `height` window that any box overlaps (clipped to the
// window), as rectangles: the touched tiles of a row in runs, and runs the same from row to row
// joined. Every touched tile is in exactly one rectangle, none untouched is in any.
std::vector<PixelRect> coveredTiles(const std::vector<PixelRect>& boxes, int width, int height,
                                    int tile);

}  // namespace cs::frontend
