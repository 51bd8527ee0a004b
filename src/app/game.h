#pragma once
// The running game: the engine with the game's scene table, over a preference store. The
// program, the automation runner and the tests all drive one of these.

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "online/online_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/notices.h"
#include "scenes/scene_catalog.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs::app {

class Game {
 public:
  Game(store::PreferenceStore& store, scenes::SceneCatalog catalog, const Options& options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads the first scene (the garage). False when the table has no garage.
  bool start();

  engine::Engine& engine() { return engine_; }
  store::PreferenceStore& store() { return store_; }
  const scenes::SceneCatalog& catalog() const { return catalog_; }
  const Options& options() const { return options_; }
  const online::OnlineServices& online() const { return online_; }
  // What the notice overlay of every scene shows.
  engine::Notices& notices() { return notices_; }
  // The overlay asks this each frame whether the save cannot be written; empty when it can.
  void setSaveProblem(std::function<std::string()> check) { saveProblem_ = std::move(check); }

  // The frame time of the automation mode and of headless runs without a script.
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

 private:
  store::PreferenceStore& store_;
  scenes::SceneCatalog catalog_;
  Options options_;
  engine::Notices notices_;
  std::function<std::string()> saveProblem_;
  online::OnlineServices online_;  // before the engine: it outlives the scenes using it
  engine::Engine engine_;
};

}  // namespace cs::app
