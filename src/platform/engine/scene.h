#pragma once
// A scene: its objects, its components in creation order, its systems (physics world and such)
// and the automation names its builder registered. Built by number: 0 the garage, n + 1 race n.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/registry.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/scene_object.h"

namespace cs::engine {

class Engine;

// A per-scene service stepped by the engine loop, e.g. the physics world.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After every behaviour's onPhysicsStep: advance the simulation by one fixed step of dt seconds
  // and deliver trigger and collision events.
  virtual void physicsStep(float /*dt*/) {}
  // An object is about to be removed; drop references to it.
  virtual void objectDestroyed(SceneObject& /*object*/) {}
};

class Scene {
 public:
  Scene(Engine& engine, int number);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int number() const { return number_; }
  Engine& engine() const { return engine_; }
  Registry& registry() { return registry_; }
  RenderSettings& renderSettings() { return renderSettings_; }

  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  // First object with this name, anywhere in the scene (creation order).
  SceneObject* find(std::string_view name) const;
  std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  template <typename T>
  T* system() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <typename T>
  T& addSystem(std::unique_ptr<T> sys) {
    T& ref = *sys;
    systemOrder_.push_back(sys.get());
    systems_[std::type_index(typeid(T))] = std::move(sys);
    return ref;
  }

  // Every component of a type, in creation order (active or not).
  template <typename T>
  std::vector<T*> componentsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  // The first of them, or null: for the one controller or tape a scene has.
  template <typename T>
  T* firstComponentOfType() const {
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

  // Called by the engine loop, in frame order.
  void start();  // created calls for the objects active at load
  bool started() const { return started_; }
  void physicsStep(float dt);
  void firstFrames();
  void frame();
  void afterFrame();
  void applicationPause(bool paused);
  void removeDestroyed();

 private:
  friend class SceneObject;
  friend class Component;
  void componentAdded(Component& c);
  void activate(Component& c);    // onCreate (once) and onEnable when it becomes active
  void deactivate(Component& c);  // onDisable when it stops being active
  template <typename Fn>
  void forEachActive(Fn&& fn);
  // The same, without the components that have no per-frame hooks.
  template <typename Fn>
  void forEachWithFrameHooks(Fn&& fn);

  Engine& engine_;
  int number_;
  bool started_ = false;
  bool tearingDown_ = false;
  Registry registry_;
  RenderSettings renderSettings_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where removed
  // The same, less those without per-frame hooks (most of a course: meshes and colliders),
  // so that the four per-frame loops walk only what they call.
  std::vector<Component*> hooked_;
  bool anyDestroyed_ = false;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
};

}  // namespace cs::engine
