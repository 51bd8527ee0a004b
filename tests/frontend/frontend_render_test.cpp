// The screens drawn in a real (offscreen) GL window: no GL errors, and each picture close to its
// reference.

#include <gtest/gtest.h>

#include "frontend_harness.h"
#include "race_preview.h"

namespace cs::frontend::testing {
namespace {

scenes::SceneCatalog raceOnly(bool withResults) {
  scenes::SceneCatalog c;
  c.add(0, [withResults](engine::Scene& s) {
    preview::buildRacePreview(s);
    if (!withResults) return;
    // The results panel over the track, as the finish shows it.
    using namespace engine;
    SceneObject* canvas = s.find("Canvas");
    SceneObject& panel = s.create("Results", canvas);
    panel.addComponent<UiRect>().place({0.5f, 0.5f}, {0, 0}, {900, 600});
    panel.addComponent<RectPanel>().color = {0.06f, 0.07f, 0.09f, 0.88f};
    SceneObject& title = s.create("Title", &panel);
    title.addComponent<UiRect>().place({0.5f, 0}, {0, 80}, {800, 90});
    Text& t = title.addComponent<Text>("FINISH");
    t.fontSize = 72;
    t.bold = true;
    SceneObject& coins = s.create("Coins", &panel);
    coins.addComponent<UiRect>().place({0.5f, 0.45f}, {0, 0}, {800, 80});
    Text& ct = coins.addComponent<Text>("+$1 240");
    ct.fontSize = 64;
    ct.color = {1, 0.8f, 0.2f, 1};
    SceneObject& ok = s.create("Ok", &panel);
    ok.addComponent<UiRect>().place({0.5f, 1}, {0, -90}, {360, 100});
    ok.addComponent<Image>().color = {0.2f, 0.7f, 0.3f, 1};
    ok.addComponent<Button>();
    SceneObject& label = s.create("Label", &ok);
    label.addComponent<UiRect>().stretch();
    label.addComponent<Text>("GARAGE").bold = true;
  });
  return c;
}

TEST(FrontendRender, GarageShopAndTuningMatchTheirReferences) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  // Offline, the first start opens straight on the garage.
  h.frames(4);
  expectMatchesReference(h.picture(), "garage");
  ASSERT_TRUE(h.click("garage.shop"));
  h.frames(2);
  expectMatchesReference(h.picture(), "shop");
  ASSERT_TRUE(h.click("shop.back"));
  ASSERT_TRUE(h.click("Menu.menuGUI.customizeVehicle"));
  ASSERT_TRUE(h.click("tuning.tab.paint"));
  h.frames(2);
  expectMatchesReference(h.picture(), "tuning_paint");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// A bought red at full gloss and metallic: the same red over the whole body (no panel washed
// grey by the room's reflection), with the lacquer's highlights on top.
TEST(FrontendRender, BoughtGlossyMetallicPaintMatchesItsReference) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  ASSERT_TRUE(h.click("Menu.menuGUI.customizeVehicle"));
  ASSERT_TRUE(h.click("tuning.tab.paint"));
  ASSERT_TRUE(h.click("paint.swatch.3"));
  for (const char* slider : {"paint.smoothness", "paint.metallic"}) {
    engine::SceneObject* o = h.scene().registry().object(slider);
    ASSERT_NE(o, nullptr) << slider;
    ASSERT_TRUE(o->getComponent<engine::Slider>()->setValueAsPlayer(1)) << slider;
  }
  const std::string coins = h.field("Menu.Coins");
  ASSERT_TRUE(h.click("paint.buy"));
  h.frames(2);
  EXPECT_LT(std::stoi(h.field("Menu.Coins")), std::stoi(coins));
  expectMatchesReference(h.picture(), "tuning_paint_bought");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// The game's own race, reached by the player's clicks from the garage.
TEST(FrontendRender, TheRaceStartsFromTheGarageAndMatchesItsReference) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(1);
  ASSERT_TRUE(h.click("garage.race"));
  ASSERT_TRUE(h.click("level.start"));
  h.frames(2);
  ASSERT_EQ(h.scene().number(), 1);
  h.frames(30);
  expectMatchesReference(h.picture(), "game_race_start");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

TEST(FrontendRender, RaceStartAndResultsMatchTheirReferences) {
  {
    GameHarness h(kWidth, kHeight, raceOnly(false));
    ASSERT_TRUE(h.ready());
    h.frames(3);
    expectMatchesReference(h.picture(), "race_start");
    EXPECT_EQ(h.frontend().glErrors(), 0);
  }
  GameHarness h(kWidth, kHeight, raceOnly(true));
  ASSERT_TRUE(h.ready());
  h.frames(3);
  expectMatchesReference(h.picture(), "race_results");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// Sliding tyres smoke: the AI drifts the preview car, and the puffs come from its wheels.
TEST(FrontendRender, DriftingWheelsSmoke) {
  GameHarness h(kWidth, kHeight, raceOnly(false));
  ASSERT_TRUE(h.ready());
  preview::startRacePreview(h.scene());
  h.frames(360);
  const auto& puffs = h.frontend().renderer().smoke().particles();
  ASSERT_FALSE(puffs.empty());
  const Vec3 car = h.scene().find("PlayerCar")->transform().position();
  float nearest = 1e9f;
  for (const SmokeParticle& p : puffs) nearest = std::min(nearest, distance(p.position, car));
  EXPECT_LT(nearest, 4.0f);
  if (std::getenv("CS_FRONTEND_SHOTS")) expectMatchesReference(h.picture(), "race_drift");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// Every quality level draws the same scene without errors, and the lowest ones differ from the
// highest (the shadow map goes).
TEST(FrontendRender, EveryQualityLevelDrawsWithoutErrors) {
  GameHarness h(kWidth, kHeight, raceOnly(false));
  ASSERT_TRUE(h.ready());
  Picture low, high;
  for (int level = 0; level < h.engine().quality().count(); ++level) {
    h.engine().quality().setLevel(level);
    h.frames(1);
    if (level == 0) low = h.picture();
    high = h.picture();
  }
  EXPECT_EQ(h.frontend().glErrors(), 0);
  EXPECT_GT(compare(low, high).mean, 0.05);
}

}  // namespace
}  // namespace cs::frontend::testing
