// The window gives idle memory back once per scene, when the scene has loaded: not every frame
// (trimming the whole heap costs milliseconds), and again for the same scene loaded anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/game.h"
#include "frontend/window_app.h"
#include "frontend_harness.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"

namespace cs::frontend::testing {
namespace {

long scenesLoaded(const log::Capture& c) {
  return std::count_if(c.lines().begin(), c.lines().end(), [](const std::string& l) {
    return l.find("Scene loaded") != std::string::npos;
  });
}

TEST(WindowMemory, IdleMemoryGoesBackOnceForEachSceneLoaded) {
  if (!displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const log::Level level = log::minLevel();
  log::setMinLevel(log::Level::Debug);
  log::Capture capture;
  store::MemoryStore store;
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  FrontendOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.vsync = false;
  o.audio = false;
  std::ostringstream err;
  std::unique_ptr<WindowSession> window = WindowSession::open(game.engine(), o, err);
  ASSERT_TRUE(window) << err.str();
  engine::Engine& e = game.engine();
  const auto frames = [&e](int n) {
    for (int i = 0; i < n; ++i) e.runFrame(1.0f / 60.0f);
  };

  frames(1);
  EXPECT_EQ(scenesLoaded(capture), 0) << "the first frame is still loading";
  frames(20);
  EXPECT_EQ(scenesLoaded(capture), 1);

  // The same scene again: a new scene of the same number.
  e.loadScene(e.scene()->number());
  frames(20);
  EXPECT_EQ(scenesLoaded(capture), 2);

  window.reset();
  log::setMinLevel(level);
}

}  // namespace
}  // namespace cs::frontend::testing
