// Clicks made through the engine's input reach the widgets' bindings in a drawn game, and the
// window loop's screenshot option writes its picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/script_runner.h"
#include "app/window_main.h"
#include "frontend/window_app.h"
#include "frontend_harness.h"

namespace cs::frontend::testing {
namespace {

TEST(FrontendClick, TheShopsBuyButtonBuysTheCarShown) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  const engine::Operation* plus = h.scene().registry().operation("Menu.PlusCoins");
  ASSERT_NE(plus, nullptr);
  (*plus)(engine::Args({engine::Arg(50000.0)}));
  const int coins = std::stoi(h.field("Menu.Coins"));
  ASSERT_EQ(h.field("Menu.PlayerCarsNum"), "1");

  ASSERT_TRUE(h.click("garage.shop"));
  ASSERT_TRUE(h.click("shop.next"));
  ASSERT_TRUE(h.click("shop.buy"));
  EXPECT_EQ(h.field("Menu.PlayerCarsNum"), "2");
  EXPECT_EQ(std::stoi(h.field("Menu.Coins")), coins - 15000);
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

TEST(FrontendClick, AHiddenScreensButtonsTakeNoClicks) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  // The shop is closed: its buy button is not laid out, so nothing can be clicked there.
  EXPECT_FALSE(h.click("shop.buy"));
  EXPECT_EQ(h.field("Menu.PlayerCarsNum"), "1");
}

// An open panel takes every click: the garage's buttons behind it do nothing, whether clicked
// where they show through the dimming or pressed by a script; Escape closes the top panel.
TEST(FrontendClick, AGarageButtonBehindAnOpenPanelDoesNothing) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  engine::SceneObject* options = h.scene().registry().object("options.panel");
  engine::SceneObject* cases = h.scene().registry().object("cases.panel");
  ASSERT_NE(options, nullptr);
  ASSERT_NE(cases, nullptr);
  ASSERT_TRUE(h.click("options.open"));
  ASSERT_TRUE(options->activeInHierarchy());

  // The shop and cases buttons lie outside the options panel, so the pointer lands on them.
  for (const char* behind : {"garage.shop", "cases.open", "garage.race"}) {
    SCOPED_TRACE(behind);
    EXPECT_TRUE(h.click(behind));
    auto* b = h.scene().registry().object(behind)->getComponent<engine::Button>();
    EXPECT_FALSE(b->pressAsPlayer());
  }
  EXPECT_FALSE(cases->activeInHierarchy());
  EXPECT_FALSE(h.scene().registry().object("Menu.menuGUI.LevelSelctPanel")->activeInHierarchy());
  EXPECT_FALSE(h.scene().registry().object("shop.back")->activeInHierarchy());
  EXPECT_TRUE(options->activeInHierarchy());

  h.engine().input().setKey(engine::Key::Escape, true);
  h.frames(1);
  h.engine().input().setKey(engine::Key::Escape, false);
  h.frames(1);
  EXPECT_FALSE(options->activeInHierarchy());
  ASSERT_TRUE(h.click("cases.open"));
  EXPECT_TRUE(cases->activeInHierarchy());
}

TEST(WindowApp, TheScreenshotOptionSavesFrameNAndQuits) {
  if (!displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  store::MemoryStore store;
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  const std::string file = ::testing::TempDir() + "/window_app_shot.png";
  std::remove(file.c_str());
  FrontendOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.vsync = false;
  o.audio = false;
  o.screenshotPath = file;
  o.screenshotFrames = 3;
  o.fixedFrameTime = 1.0f / 60.0f;
  std::ostringstream err;
  EXPECT_EQ(runWindowed(game.engine(), o, err), 0) << err.str();
  EXPECT_FALSE(game.engine().running());  // the quit path ran
  EXPECT_EQ(game.engine().time().frameCount, 3);
  Picture p;
  ASSERT_TRUE(readPng(file, p));
  EXPECT_EQ(p.width, kWidth);
  EXPECT_EQ(p.height, kHeight);
}

// A script run in the window: its frames are drawn and its screenshot command saves the window.
TEST(WindowApp, AScriptRunsInTheWindowAndTakesScreenshots) {
  if (!displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  store::MemoryStore store;
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  const std::string file = ::testing::TempDir() + "/window_script_shot.png";
  std::remove(file.c_str());
  std::ostringstream out, err;
  app::ScriptRunner runner(game, out, err);
  std::istringstream script("frames 3\npress garage.shop\nframes 2\nscreenshot " + file +
                            "\nexpect-visible Menu.menuGUI.VehicleName true\n");
  EXPECT_EQ(app::runScriptInWindow(game, [&] { return runner.run(script); }), 0) << err.str();
  Picture p;
  ASSERT_TRUE(readPng(file, p));
  EXPECT_GT(p.width, 0);
  EXPECT_GT(p.height, 0);
}

}  // namespace
}  // namespace cs::frontend::testing
