#pragma once
// The engine loop: owns time, input, the application events and the current scene, and runs
// one frame in the order written down in docs/FRAME_ORDER.md.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs::engine {

class Input;
class Application;

// A platform service polled once per frame (step 5: completed HTTP requests, advert results).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void deliver() = 0;
};

// Something that draws the scene after the frame's logic (step 7), the frontend.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void present(Scene& scene) = 0;
};

class Engine {
 public:
  explicit Engine(store::PreferenceStore& store);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Input& input() { return *input_; }
  Application& app() { return *app_; }
  store::PreferenceStore& store() { return store_; }
  Scene* scene() { return scene_.get(); }

  // Builds scene `number` into an empty scene; returns false when there is no such scene.
  using SceneBuilder = std::function<bool(int number, Scene& scene)>;
  void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Deferred to the end of the frame (step 9). Returns false for an unknown scene number
  // only when called with immediate = true.
  void loadScene(int number);
  bool loadSceneNow(int number);
  int pendingScene() const { return pendingScene_; }

  // One frame of `dt` seconds of real time.
  void runFrame(float dt);

  void addFrameService(FrameService* service);
  void removeFrameService(FrameService* service);
  void setPresenter(Presenter* presenter) { presenter_ = presenter; }

  // Application events: background and foreground, quit (runs the pause path, commits).
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }

  // Typed services shared by all scenes (HTTP client, advert service, settings...).
  template <typename T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <typename T>
  void setService(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }

 private:
  store::PreferenceStore& store_;
  Time time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Scene> scene_;
  SceneBuilder builder_;
  int pendingScene_ = -1;
  double physicsAccumulator_ = 0;
  std::vector<FrameService*> frameServices_;
  Presenter* presenter_ = nullptr;
  bool paused_ = false;
  bool quitRequested_ = false;
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace cs::engine
