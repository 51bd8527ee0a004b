/*
 * Flattens the scene's widget trees into one list of window rectangles in drawing order. The build
 * collects and sorts the root objects, then walks each tree, handing the parent's rectangle down
 * in canvas units and scaling to pixels only when a node is stored. Modal panels met on the way
 * are set aside and walked afterwards. The list is remade on each build, so a lookup answers only
 * for the latest one.
 */
#include "frontend/ui_layout.h"

#include <algorithm>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs::frontend {

CanvasMapping canvasMapping(int windowWidth, int windowHeight) {
  CanvasMapping m;
  const float w = static_cast<float>(std::max(windowWidth, 1));
  const float h = static_cast<float>(std::max(windowHeight, 1));
  // A 2560 x 1080 window has the ratios 1.333 and 1, so the scale is 1 and the canvas becomes 2560
  // x 1080. Sizes below 1 were raised to 1 above, which keeps the scale from being zero in the
  // divisions.
  m.scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
  m.width = w / m.scale;
  m.height = h / m.scale;
  return m;
}

engine::Rect placeIn(const engine::UiRect& r, const engine::Rect& parent) {
  return r.placeIn(parent);
}

void UiLayout::visit(engine::SceneObject& o, const engine::Rect& parent, int depth) {
  if (!o.activeSelf()) return;
  // The modal being laid out must pass this test, or it would be put off again without end.
  if (const auto* m = o.getComponent<engine::Modal>(); m && m->enabled() && &o != visitingModal_) {
    deferred_.push_back({&o, parent, depth, m->shownOrder()});
    return;
  }
  // An object without a rectangle adds no node and hands its parent's rectangle on to its
  // children.
  engine::Rect here = parent;
  if (const auto* r = o.getComponent<engine::UiRect>()) {
    here = placeIn(*r, parent);
    const float s = mapping_.scale;
    nodes_.push_back({&o, {here.x * s, here.y * s, here.width * s, here.height * s}, depth});
  }
  for (engine::SceneObject* c : o.children()) visit(*c, here, depth + 1);
}

void UiLayout::build(engine::Scene& scene, int windowWidth, int windowHeight) {
  nodes_.clear();
  mapping_ = canvasMapping(windowWidth, windowHeight);
  struct Root {
    engine::SceneObject* object;
    int order;
  };
  std::vector<Root> roots;
  for (engine::Canvas* c : scene.componentsOfType<engine::Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    // A nested canvas is reached through its parent's tree; as a root it would be listed twice.
    bool nested = false;
    for (engine::SceneObject* p = c->object().parent(); p; p = p->parent()) {
      if (p->getComponent<engine::Canvas>()) nested = true;
    }
    if (!nested) roots.push_back({&c->object(), c->sortOrder});
  }
  // Widgets made without a canvas still show, under the canvases.
  for (engine::SceneObject* r : scene.roots()) {
    if (!r->getComponent<engine::Canvas>() && r->getComponent<engine::UiRect>() && r->activeSelf())
      roots.push_back({r, -1000000});
  }
  // Stable, so canvases of equal order keep the order in which they were found.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Root& a, const Root& b) { return a.order < b.order; });
  const engine::Rect window{0, 0, mapping_.width, mapping_.height};
  deferred_.clear();
  for (const Root& r : roots) {
    if (r.object->activeInHierarchy()) visit(*r.object, window, 0);
  }
  // Modals over everything, earliest shown first; one inside another joins the list when its
  // panel is laid out.
  while (!deferred_.empty()) {
    auto first =
        std::min_element(deferred_.begin(), deferred_.end(),
                         [](const Deferred& a, const Deferred& b) { return a.order < b.order; });
    // Copied before the visit, which may add to deferred_ and move its elements.
    Deferred d = *first;
    deferred_.erase(first);
    visitingModal_ = d.object;
    visit(*d.object, d.parent, d.depth);
  }
  visitingModal_ = nullptr;
}

const UiNode* UiLayout::find(const engine::SceneObject* o) const {
  for (const UiNode& n : nodes_) {
    if (n.object == o) return &n;
  }
  return nullptr;
}

}  // namespace cs::frontend
