/*
 * Keeps the object tree consistent: the parent and child links, the cached activeInHierarchy_ flag
 * and the component hooks that follow from it. setActive and setParent both note the flag, make
 * the change, refresh the cache for the whole subtree, and walk that subtree to notify components
 * only if the flag flipped in a started scene. Destruction only marks objects here.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>

#include "platform/engine/scene.h"

namespace cs::engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::refreshActiveInHierarchy() {
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
  for (SceneObject* child : children_) child->refreshActiveInHierarchy();
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  bool was = activeInHierarchy();
  active_ = on;
  refreshActiveInHierarchy();
  bool now = activeInHierarchy();
  if (was != now && scene_.started()) propagateActivation(now);
}

void SceneObject::propagateActivation(bool nowActive) {
  // Indexed loops, because a hook run by the scene may add components or children and so
  // reallocate these vectors. The active check is repeated for each component since an earlier
  // hook may have hidden the object again.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive) {
      if (c.enabled() && activeInHierarchy()) scene_.activate(c);
    } else {
      scene_.deactivate(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i];
    // A child switched off by itself was inactive before and stays so, hence its subtree hears
    // nothing.
    if (child->active_) child->propagateActivation(nowActive);
  }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before relinking, as the world pose depends on the parent.
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  bool was = activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  refreshActiveInHierarchy();
  if (keepWorldPose) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
  }
  bool now = activeInHierarchy();
  if (was != now && scene_.started()) propagateActivation(now);
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  // For "Panel/Title" the first pass matches "Panel" and strips six characters, the second matches
  // "Title" and stops. An empty path returns this object.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_) {
      if (c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::findDeep(std::string_view name) const {
  // Direct children are all compared before any descent, so a near match beats a deeper one under
  // an earlier sibling.
  for (SceneObject* c : children_) {
    if (c->name_ == name) return c;
  }
  for (SceneObject* c : children_) {
    if (SceneObject* hit = c->findDeep(name)) return hit;
  }
  return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_.componentAdded(ref);
}

void SceneObject::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  scene_.anyDestroyed_ = true;
  for (SceneObject* c : children_) c->destroy();
}

}  // namespace cs::engine
