#include "app/game.h"

#include "app/notice_overlay.h"
#include "platform/core/log.h"

namespace cs::app {

Game::Game(store::PreferenceStore& store, scenes::SceneCatalog catalog, const Options& options)
    : store_(store), catalog_(std::move(catalog)), options_(options), engine_(store) {
  engine::Application& app = engine_.app();
  app.setDevMode(options_.dev);
  app.setHeadless(options_.headless);
  app.setDataDir(options_.dataDir);
  online_.attach(engine_, options_.dataDir,
                 {options_.accountServer, options_.timeServer, options_.caFile});
  engine_.setSceneExists([this](int number) { return catalog_.has(number); });
  engine_.setService(&notices_);
  engine_.setSceneBuilder([this](int number, engine::Scene& scene) {
    if (!catalog_.build(number, scene)) return false;
    addNoticeOverlay(scene, notices_, [this] { return saveProblem_ ? saveProblem_() : ""; });
    return true;
  });
}

Game::~Game() = default;

bool Game::start() {
  if (!engine_.loadSceneNow(scenes::kGarageScene)) {
    log::error("The game has no garage scene");
    return false;
  }
  return true;
}

}  // namespace cs::app
