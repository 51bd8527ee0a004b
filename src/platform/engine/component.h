#pragma once
// A behaviour attached to a scene object. The engine calls the hooks in the frame order of
// docs/FRAME_ORDER.md; a component overrides the ones it needs.

#include <string>

#include "platform/core/math.h"

namespace cs::engine {

class SceneObject;
class Scene;
class Transform;
struct Collision;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle, named for what it means.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onAfterFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(SceneObject& /*other*/) {}
  virtual void onTriggerExit(SceneObject& /*other*/) {}
  virtual void onCollision(const Collision& /*collision*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onDestroy() {}

  // A disabled component gets no frame, physics or event calls; its object still exists.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;

 protected:
  Component() = default;
  // For a class that marks onFirstFrame, onFrame, onAfterFrame and onPhysicsStep final and
  // empty (colliders, mesh renderers): the scene's per-frame loops pass its hundreds of
  // instances by.
  void skipFrameHooks() { frameHooks_ = false; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool frameHooks_ = true;
  bool enableNotified_ = false;  // onEnable delivered and not yet matched by onDisable
};

// What a collision event carries.
struct Collision {
  SceneObject* other = nullptr;
  Vec3 relativeVelocity;
  Vec3 contactPoint;
  Vec3 contactNormal;
};

}  // namespace cs::engine
