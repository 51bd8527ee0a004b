#pragma once
// The engine loop: owns time, input, the application events and the current scene, and runs
// one frame in the order written down in docs/FRAME_ORDER.md.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs::engine {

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
  TextureRegistry& textures() { return textures_; }
  MeshRegistry& meshes() { return meshes_; }
  QualitySettings& quality() { return quality_; }

  // Step 1 of a frame: who fills the input state (the frontend's event pump). The automation
  // mode writes the input between frames instead and needs no pump.
  using InputPump = std::function<void(Input&)>;
  void setInputPump(InputPump pump) { pump_ = std::move(pump); }
  // At most this many physics steps run in one frame; the rest of the time is dropped, so a
  // long stall does not snowball into ever longer frames.
  void setMaxPhysicsSteps(int n) { maxPhysicsSteps_ = n < 1 ? 1 : n; }
  int maxPhysicsSteps() const { return maxPhysicsSteps_; }

  // Builds scene `number` into an empty scene; returns false when there is no such scene.
  using SceneBuilder = std::function<bool(int number, Scene& scene)>;
  void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Which numbers the builder knows; without it every number is tried.
  using SceneExists = std::function<bool(int number)>;
  void setSceneExists(SceneExists exists) { exists_ = std::move(exists); }
  bool sceneExists(int number) const;
  // Deferred to the end of the frame (step 9); an unknown number is logged and ignored. The last
  // request of a frame wins.
  void loadScene(int number);
  // At once (start-up, tests). False for an unknown number; the old scene then stays.
  bool loadSceneNow(int number);
  int pendingScene() const { return pendingScene_; }

  // One frame of `dt` seconds of real time. Does nothing once the quit path has run.
  void runFrame(float dt);
  // False once a requested quit has run its pause path and commit; the loop should end.
  bool running() const { return !quitDone_; }

  void addFrameService(FrameService* service);
  void removeFrameService(FrameService* service);
  void setPresenter(Presenter* presenter) { presenter_ = presenter; }

  // Application events. Pausing sends onApplicationPause(true) to every active component and
  // commits the store; resuming sends onApplicationPause(false). Repeats are ignored.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Quitting: the pause path runs (unless already paused), the store commits, and running()
  // turns false. Safe to call from inside a frame: it then happens at the end of that frame.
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
  // A service this engine makes with its defaults on first use and owns (a package's settings
  // for this run); one set with setService wins.
  template <typename T>
  T& ownedService() {
    if (T* s = service<T>()) return *s;
    auto made = std::make_shared<T>();
    owned_.push_back(made);
    setService<T>(made.get());
    return *made;
  }

 private:
  void runQuitPath();
  void performSceneLoad(int number);

  store::PreferenceStore& store_;
  Time time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  TextureRegistry textures_;
  MeshRegistry meshes_;
  QualitySettings quality_;
  InputPump pump_;
  int maxPhysicsSteps_ = 8;
  bool inFrame_ = false;
  bool quitDone_ = false;
  std::unique_ptr<Scene> scene_;
  SceneBuilder builder_;
  SceneExists exists_;
  int pendingScene_ = -1;
  double physicsAccumulator_ = 0;
  std::vector<FrameService*> frameServices_;
  Presenter* presenter_ = nullptr;
  bool paused_ = false;
  bool quitRequested_ = false;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace cs::engine
