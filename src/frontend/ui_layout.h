#pragma once
// Places the scene's widgets on the window. The 1920 x 1080 reference canvas is scaled by the
// smaller of the two window ratios and the other side grows, so stretched panels fill any
// aspect and pinned widgets keep their shape and their distance from the anchored edge.

#include <vector>

#include "platform/engine/ui.h"

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::frontend {

struct CanvasMapping {
  float scale = 1;                     // window pixels per canvas unit
  float width = engine::kCanvasWidth;  // the window in canvas units
  float height = engine::kCanvasHeight;
};

CanvasMapping canvasMapping(int windowWidth, int windowHeight);

struct UiNode {
  engine::SceneObject* object = nullptr;
  engine::Rect rect;  // window pixels, origin top-left
  int depth = 0;      // below its canvas
};

// Every shown widget object in drawing order: canvases by sort order, then each tree parent
// before children; shown modal panels last, in the order they were shown, so the one that takes
// the input is also the one on top.
class UiLayout {
 public:
  void build(engine::Scene& scene, int windowWidth, int windowHeight);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const CanvasMapping& mapping() const { return mapping_; }
  // The node of this object, or nullptr when it is not shown this frame.
  const UiNode* find(const engine::SceneObject* o) const;

 private:
  void visit(engine::SceneObject& o, const engine::Rect& parent, int depth);
  struct Deferred {
    engine::SceneObject* object;
    engine::Rect parent;
    int depth;
    uint64_t order;
  };
  std::vector<Deferred> deferred_;
  const engine::SceneObject* visitingModal_ = nullptr;
  std::vector<UiNode> nodes_;
  CanvasMapping mapping_;
};

// A rect of `r` inside `parent` (both canvas units), as the widget's anchors place it.
engine::Rect placeIn(const engine::UiRect& r, const engine::Rect& parent);

}  // namespace cs::frontend
