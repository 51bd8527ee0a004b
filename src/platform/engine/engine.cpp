/*
 * Drives the game one frame at a time: runFrame advances the clock, then takes input, physics,
 * component calls, services, drawing and the store commit in a fixed order. Scene loads and quits
 * requested during a frame are only noted there and carried out at its end, because both act on
 * the scene that is still running. loadSceneNow skips that delay and replaces the scene at once.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace cs::engine {

Engine::Engine(store::PreferenceStore& store)
    : store_(store), input_(std::make_unique<Input>()), app_(std::make_unique<Application>()) {}

Engine::~Engine() {
  // The scene's components may still reach the engine while they go away.
  scene_.reset();
}

bool Engine::sceneExists(int number) const {
  if (number < 0) return false;
  return exists_ ? exists_(number) : static_cast<bool>(builder_);
}

void Engine::loadScene(int number) {
  if (!sceneExists(number)) {
    log::error("Scene ", number, " does not exist; the load is ignored");
    return;
  }
  pendingScene_ = number;
}

// Destroys the current scene before returning, so a component's hook must use loadScene instead.
bool Engine::loadSceneNow(int number) {
  if (!sceneExists(number)) return false;
  performSceneLoad(number);
  return scene_ && scene_->number() == number;
}

void Engine::performSceneLoad(int number) {
  // Cleared first, so a loadScene call made while the new scene builds or starts stays pending for
  // a later frame.
  pendingScene_ = -1;
  // The old scene goes first, so nothing of it sees the new one.
  scene_.reset();
  textures_.releaseSceneOwned();
  meshes_.releaseSceneOwned();
  physicsAccumulator_ = 0;
  // Only the scaled clock and the time since load restart; unscaledTime and frameCount run on
  // across scenes.
  time_.time = 0;
  time_.timeSinceSceneLoad = 0;
  scene_ = std::make_unique<Scene>(*this, number);
  if (!builder_ || !builder_(number, *scene_)) {
    log::error("Scene ", number, " could not be built");
  }
  scene_->start();
  store_.commit();
}

void Engine::addFrameService(FrameService* service) {
  if (std::find(frameServices_.begin(), frameServices_.end(), service) == frameServices_.end()) {
    frameServices_.push_back(service);
  }
}

void Engine::removeFrameService(FrameService* service) {
  // The slot is nulled, not erased, so a service can be removed while runFrame's delivery loop is
  // going through the list by index.
  std::replace(frameServices_.begin(), frameServices_.end(), service,
               static_cast<FrameService*>(nullptr));
}

void Engine::runFrame(float dt) {
  if (quitDone_) return;
  if (dt < 0) dt = 0;
  inFrame_ = true;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.timeSinceSceneLoad += dt;
  time_.time += time_.deltaTime;

  // 1. Input.
  if (pump_) pump_(*input_);

  // 2. Physics: fixed steps of scaled time.
  physicsAccumulator_ += static_cast<double>(time_.deltaTime);
  const double step = time_.fixedDeltaTime > 0 ? time_.fixedDeltaTime : 1.0 / 60.0;
  int steps = 0;
  if (scene_) {
    const float frameDelta = time_.deltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, a
    // frame of 0.05 runs two steps and carries about 0.01 over.
    while (physicsAccumulator_ + 1e-9 >= step && steps < maxPhysicsSteps_) {
      time_.inFixedStep = true;
      // Components reading deltaTime during physics get the step length; the frame's own value is
      // put back after the loop.
      time_.deltaTime = static_cast<float>(step);
      scene_->physicsStep(static_cast<float>(step));
      physicsAccumulator_ -= step;
      ++steps;
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  if (physicsAccumulator_ + 1e-9 >= step)
    physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
  // The tolerance can let a step run slightly early, leaving a tiny negative remainder.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  if (scene_) {
    // 3. First-frame calls, 4. per-frame calls.
    scene_->firstFrames();
    scene_->frame();
  }

  // 5. Platform services hand over their results.
  for (size_t i = 0; i < frameServices_.size(); ++i) {
    if (frameServices_[i]) frameServices_[i]->deliver();
  }
  // Compacting waits until the loop is over, so no index shifts during delivery.
  std::erase(frameServices_, nullptr);

  // 6. After-frame calls; objects destroyed this frame go before anything draws them.
  if (scene_) {
    scene_->afterFrame();
    scene_->removeDestroyed();
  }

  // 7. Draw.
  if (presenter_ && scene_) presenter_->present(*scene_);

  // 8. This frame's writes become durable.
  store_.commit();

  // 9. A requested scene load.
  if (pendingScene_ >= 0) performSceneLoad(pendingScene_);

  // Runs after a scene load, so the new scene's start can still read this frame's edges.
  input_->endFrame();
  inFrame_ = false;
  if (quitRequested_) runQuitPath();
}

void Engine::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Components hear of the pause before the commit, so what they write to the store in that hook
  // is included.
  if (scene_) scene_->applicationPause(paused);
  if (paused) store_.commit();
}

void Engine::requestQuit() {
  quitRequested_ = true;
  if (!inFrame_) runQuitPath();
}

void Engine::runQuitPath() {
  if (quitDone_) return;
  log::info("Quitting");
  setPaused(true);
  // setPaused does nothing when already paused, so the commit is repeated here.
  store_.commit();
  quitDone_ = true;
}

}  // namespace cs::engine
