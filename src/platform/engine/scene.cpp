/*
 * Owns a scene's objects and drives their components through the create, enable, frame and destroy
 * hooks. Components wait for start, and firstFrames must reach one before its physics and frame
 * hooks run. Destroyed objects stay in the lists, marked, until removeDestroyed, so lookups have
 * to skip them.
 */
#include "platform/engine/scene.h"

#include <algorithm>

namespace cs::engine {

Scene::Scene(Engine& engine, int number) : engine_(engine), number_(number) {}

Scene::~Scene() {
  // Set first, so that no hook run during teardown can activate a component.
  tearingDown_ = true;
  // Every component is disabled before the first onDestroy, so these hooks still find the other
  // components in memory.
  for (Component* c : components_) {
    if (c) deactivate(*c);
  }
  for (Component* c : components_) {
    if (c && c->created_) c->onDestroy();
  }
  // Components may still talk to the systems (the physics world) while they go away.
  components_.clear();
  hooked_.clear();
  objects_.clear();
  systemOrder_.clear();
  systems_.clear();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& obj = *objects_.back();
  if (parent) obj.setParent(parent);
  return obj;
}

SceneObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_) {
    // The earliest created match wins. Inactive objects are found too, unlike in findWithTag.
    if (o->name() == name && !o->destroyed()) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o->tag() == tag && !o->destroyed() && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (!o->parent() && !o->destroyed()) out.push_back(o.get());
  }
  return out;
}

void Scene::componentAdded(Component& c) {
  components_.push_back(&c);
  if (c.frameHooks_) hooked_.push_back(&c);
  // Before start a component is only listed; afterwards it is activated inside this call if its
  // object is active.
  if (started_ && !tearingDown_ && c.object().activeInHierarchy()) activate(c);
}

void Scene::activate(Component& c) {
  if (tearingDown_ || c.object().destroyed()) return;
  if (!c.created_) {
    // The flags are set before their hooks, so a hook that leads back here does not run twice.
    // onCreate runs once even for a disabled component.
    c.created_ = true;
    c.onCreate();
  }
  if (c.enabled_ && !c.enableNotified_ && c.object().activeInHierarchy()) {
    c.enableNotified_ = true;
    c.onEnable();
  }
}

void Scene::deactivate(Component& c) {
  // Pairs the calls: onDisable runs only after an onEnable, and once for each.
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.onDisable();
  }
}

void Scene::start() {
  started_ = true;
  // The size is read again on every pass because onCreate may add components and move the vector.
  // Those are activated on being added, and the flags make a second visit harmless.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->object().activeInHierarchy()) activate(*c);
  }
}

template <typename Fn>
void Scene::forEachActive(Fn&& fn) {
  // Index loop: hooks may add components, which join from the next frame on.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->created_ && c->isActiveAndEnabled()) fn(*c);
  }
}

template <typename Fn>
void Scene::forEachWithFrameHooks(Fn&& fn) {
  size_t n = hooked_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = hooked_[i];
    if (c && c->frameHooks_ && c->created_ && c->isActiveAndEnabled()) fn(*c);
  }
}

void Scene::physicsStep(float dt) {
  forEachWithFrameHooks([](Component& c) {
    if (c.firstFrameDone_) c.onPhysicsStep();
  });
  // Systems step after the components, so they see what onPhysicsStep has just changed.
  for (SceneSystem* s : systemOrder_) s->physicsStep(dt);
}

void Scene::firstFrames() {
  forEachWithFrameHooks([](Component& c) {
    if (!c.firstFrameDone_) {
      c.firstFrameDone_ = true;
      c.onFirstFrame();
    }
  });
}

void Scene::frame() {
  forEachWithFrameHooks([](Component& c) {
    if (c.firstFrameDone_) c.onFrame();
  });
}

void Scene::afterFrame() {
  forEachWithFrameHooks([](Component& c) {
    if (c.firstFrameDone_) c.onAfterFrame();
  });
}

void Scene::applicationPause(bool paused) {
  // Walks the full list and not hooked_, so components without frame hooks hear of a pause too.
  forEachActive([paused](Component& c) { c.onApplicationPause(paused); });
}

void Scene::removeDestroyed() {
  if (!anyDestroyed_) return;
  // Reset before the hooks run, so that a mark set by one of them is not wiped.
  anyDestroyed_ = false;
  for (const auto& o : objects_) {
    if (!o->destroyed()) continue;
    for (const auto& c : o->components_) {
      deactivate(*c);
      if (c->created_) c->onDestroy();
    }
    for (SceneSystem* s : systemOrder_) s->objectDestroyed(*o);
    registry_.forget(*o);
  }
  // The pointer lists and child lists are purged before the objects are freed, because these tests
  // still read the destroyed objects.
  std::erase_if(components_, [](Component* c) { return !c || c->object().destroyed(); });
  std::erase_if(hooked_, [](Component* c) { return !c || c->object().destroyed(); });
  for (const auto& o : objects_) {
    if (!o->destroyed() && !o->children_.empty()) {
      std::erase_if(o->children_, [](SceneObject* c) { return c->destroyed(); });
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed(); });
}

}  // namespace cs::engine
