#pragma once
// A node of the scene: name, tag, layer, active flag, parent and children, transform, components.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace cs::engine {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  // Shown or hidden. A hidden object hides its whole subtree.
  bool activeSelf() const { return active_; }
  // Kept up to date by setActive and setParent: every component asks it every frame.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  SceneObject* parent() const { return parent_; }
  // Keeps the local pose (the child moves with its new parent), or the world pose if asked.
  void setParent(SceneObject* parent, bool keepWorldPose = false);
  const std::vector<SceneObject*>& children() const { return children_; }
  // Direct child by name, or a path of child names joined by '/'.
  SceneObject* find(std::string_view path) const;
  // Depth-first search of the subtree (not this object) by name.
  SceneObject* findDeep(std::string_view name) const;

  template <typename T, typename... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <typename T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (SceneObject* c : children_) {
      if (!includeInactive && !c->activeSelf()) continue;
      if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (SceneObject* c : children_) {
      if (includeInactive || c->activeSelf()) c->getComponentsInChildren<T>(out, includeInactive);
    }
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Removal is deferred to the end of the frame; the subtree goes with it.
  void destroy();
  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  void propagateActivation(bool nowActive);
  // Works activeInHierarchy out again for this object and everything under it.
  void refreshActiveInHierarchy();

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cs::engine
