// The screens drawn in a real (offscreen) GL window: no GL errors, and each picture close to its
// reference.

#include <gtest/gtest.h>

#include <cmath>

#include "frontend_harness.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race_preview.h"

namespace cs::frontend::testing {
namespace {

// Frames for the garage camera to glide from one view to the next and stand.
constexpr int kGlide = 100;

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
  // The camera glides between views: each picture waits until it stands.
  ASSERT_TRUE(h.click("garage.shop"));
  h.frames(kGlide);
  expectMatchesReference(h.picture(), "shop");
  ASSERT_TRUE(h.click("shop.back"));
  ASSERT_TRUE(h.click("Menu.menuGUI.customizeVehicle"));
  ASSERT_TRUE(h.click("tuning.tab.paint"));
  h.frames(kGlide);
  expectMatchesReference(h.picture(), "tuning_paint");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// An open panel over the garage: opaque, the garage dimmed behind it, nothing of it showing
// through the panel's texts.
TEST(FrontendRender, AModalPanelOverTheGarageMatchesItsReference) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(4);
  ASSERT_TRUE(h.click("options.open"));
  h.frames(2);
  expectMatchesReference(h.picture(), "garage_options_panel");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// Tuning pages frame their part: the spoiler from behind, the steering wheel through the
// windscreen.
TEST(FrontendRender, TuningPagesShowTheirPartAndMatchTheirReferences) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  ASSERT_TRUE(h.click("Menu.menuGUI.customizeVehicle"));
  for (const char* page : {"spoiler", "steer"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(h.click(std::string("tuning.tab.") + page));
    h.frames(kGlide);
    expectMatchesReference(h.picture(), std::string("tuning_") + page);
  }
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
  h.frames(kGlide);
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

// A time attack of the first level started from the garage as a player starts it, with the sky
// the setup panel stored.
LevelManager& startTimeAttack(GameHarness& h, int sky) {
  h.frames(2);  // the garage's first frame clears the level time
  h.engine().store().setInt("LvlType", 1);
  h.engine().store().setInt("Sky", sky);
  EXPECT_TRUE(h.click("garage.race"));
  EXPECT_TRUE(h.click("level.start"));
  h.frames(2);
  EXPECT_EQ(h.scene().number(), 1);
  return *h.scene().componentsOfType<LevelManager>().front();
}

// The lamps at the release, and the HUD of a drift in progress (the car held mid-slide by
// stopping time, so the picture is the same on every run).
TEST(FrontendRender, StartLightsAtGreenAndTheHudMidDrift) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  LevelManager& L = startTimeAttack(h, 0);
  while (!L.start) h.frames(1);
  h.frames(6);
  expectMatchesReference(h.picture(), "race_lights_green");

  h.frames(90);
  h.engine().time().timeScale = 0;
  vehicle::VehicleController& car = *L.carScript();
  auto* body = car.object().getComponent<physics::RigidBody>();
  ASSERT_NE(body, nullptr);
  const float a = 38 * kDeg2Rad, v = 96 / 3.6f;
  body->setVelocity(car.transform().rotation() * Vec3{std::sin(a) * v, 0, std::cos(a) * v});
  car.engineRpm = 6300;
  DriftScore& d = *L.driftscript;
  d.DriftNum = 2480;
  d.DriftMultiply = 2.6f;
  h.frames(3);
  ASSERT_TRUE(car.isDrifting);
  expectMatchesReference(h.picture(), "race_hud_drift");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// The replay behind the folded results: only its own controls and the way back to the panel.
TEST(FrontendRender, TheReplayWithTheResultsFoldedAway) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  LevelManager& L = startTimeAttack(h, 0);
  while (!L.start) h.frames(1);
  h.frames(60);
  L.finishIsPeresek = true;
  h.frames(101);
  ASSERT_TRUE(L.ResultsPanel->activeSelf());
  ASSERT_TRUE(h.click("Race.Results.Fold"));
  h.frames(20);
  ASSERT_FALSE(L.ResultsPanel->activeSelf());
  expectMatchesReference(h.picture(), "race_replay_folded");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// A night start: the night sky, the lamp posts and the car's headlights on the road.
TEST(FrontendRender, ANightStartLightsTheRoad) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  startTimeAttack(h, 2);
  h.frames(60);
  expectMatchesReference(h.picture(), "race_night_start");
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

// Held at the start lights on the handbrake with no input, the tyres make no smoke.
TEST(FrontendRender, NoBurnoutSmokeWithoutThrottle) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  startTimeAttack(h, 0);
  // The car drops onto its wheels and settles; not a puff all the while.
  for (int i = 0; i < 150; ++i) {
    h.frames(1);
    ASSERT_TRUE(h.frontend().renderer().smoke().particles().empty()) << "frame " << i;
  }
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
  // Six seconds in, then on until it has been drifting for half a second.
  h.frames(360);
  auto* drifter = h.scene().find("PlayerCar")->getComponent<vehicle::VehicleController>();
  ASSERT_NE(drifter, nullptr);
  for (int i = 0, sliding = 0; i < 600 && sliding < 30; ++i) {
    h.frames(1);
    sliding = drifter->isDrifting ? sliding + 1 : 0;
  }
  ASSERT_TRUE(drifter->isDrifting) << "the AI never drifted the preview car";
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
// Widgets that draw the same as last frame are laid over the view from their kept picture: it
// must look as if they were drawn, and a change must show in the very next frame.
TEST(FrontendRender, WidgetsFromTheirPictureLookDrawnAndFollowAChange) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(40);  // widgets count as steady after half a second the same
  Frontend& fe = h.frontend();
  auto shot = [&](bool picture) {
    fe.setWidgetPicture(picture);
    fe.capture(h.scene());
    Picture p = fe.capture(h.scene());
    EXPECT_EQ(fe.lastWidgetsFromPicture(), picture);
    return p;
  };
  const Picture drawn = shot(false), kept = shot(true);
  Difference d = compare(drawn, kept);
  EXPECT_LT(d.mean, 0.3);
  EXPECT_EQ(d.badShare, 0);

  engine::Text* label = nullptr;
  for (engine::Text* t : h.scene().componentsOfType<engine::Text>())
    if (!label && t->visible() && t->text.size() > 3 && t->fontSize >= 30) label = t;
  ASSERT_NE(label, nullptr);
  label->text = "WWWWWWWW";
  fe.setWidgetPicture(true);
  const Picture changed = fe.capture(h.scene());
  EXPECT_FALSE(fe.lastWidgetsFromPicture());
  EXPECT_GT(compare(changed, kept).mean, 0.05);
  d = compare(changed, shot(false));
  EXPECT_LT(d.mean, 0.3);
  EXPECT_EQ(d.badShare, 0);
  EXPECT_EQ(fe.glErrors(), 0);
}

// A clock ticking every frame with a steady panel over half of it and a steady tag over that
// panel: neither is kept in the widgets' picture under what was drawn before it, and the clock
// is drawn every frame.
TEST(FrontendRender, SteadyWidgetsKeptInTheirPictureStayInTheirOrderOverChangingOnes) {
  GameHarness h;
  ASSERT_TRUE(h.ready());
  h.frames(2);
  engine::SceneObject* canvas = nullptr;
  for (engine::Canvas* c : h.scene().componentsOfType<engine::Canvas>())
    if (!canvas && c->isActiveAndEnabled()) canvas = &c->object();
  ASSERT_NE(canvas, nullptr);
  auto widget = [&](const char* name, Vec2 at, Vec2 size) -> engine::SceneObject& {
    engine::SceneObject& o = h.scene().create(name, canvas);
    o.addComponent<engine::UiRect>().place({0, 0}, at, size);
    o.getComponent<engine::UiRect>()->pivot = {0, 0};
    return o;
  };
  engine::Text& clock = widget("Clock", {300, 300}, {900, 300}).addComponent<engine::Text>();
  clock.fontSize = 250;
  clock.bold = true;
  engine::SceneObject& cover = widget("Cover", {100, 300}, {650, 300});
  cover.addComponent<engine::RectPanel>().color = Color{0.9f, 0.1f, 0.1f, 1};
  // Over the cover only, clear of the clock: it stays over the cover too.
  engine::SceneObject& tag = widget("Tag", {40, 340}, {170, 120});
  tag.addComponent<engine::RectPanel>().color = Color{0.1f, 0.9f, 0.1f, 1};
  engine::SceneObject& badge = widget("Badge", {1300, 300}, {300, 300});
  badge.addComponent<engine::RectPanel>().color = Color{0.1f, 0.1f, 0.9f, 1};
  auto tick = [&](int i) { clock.text = i % 2 ? "8888" : "1111"; };
  for (int i = 0; i < 40; ++i) {
    tick(i);
    h.frames(1);
  }
  Frontend& fe = h.frontend();
  tick(0);
  const Picture ones = fe.capture(h.scene());
  EXPECT_TRUE(fe.lastWidgetsFromPicture());
  tick(1);
  const Picture eights = fe.capture(h.scene());
  EXPECT_TRUE(fe.lastWidgetsFromPicture());
  // Inside a panel (clear of its rounded corners and of what lies over it) only the panel's
  // colour; the clock's own half changes with it.
  auto inside = [&](const engine::SceneObject& o, const Picture& p, auto&& each,
                    const engine::SceneObject* over = nullptr) {
    const UiNode* n = fe.layout().find(&o);
    const UiNode* skip = over ? fe.layout().find(over) : nullptr;
    ASSERT_NE(n, nullptr);
    const int m = 8;
    for (int y = int(n->rect.y) + m; y < int(n->rect.y + n->rect.height) - m; ++y)
      for (int x = int(n->rect.x) + m; x < int(n->rect.x + n->rect.width) - m; ++x) {
        if (skip && x >= skip->rect.x - m && x < skip->rect.x + skip->rect.width + m &&
            y >= skip->rect.y - m && y < skip->rect.y + skip->rect.height + m)
          continue;
        each(&p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4]);
      }
  };
  for (const Picture* p : {&ones, &eights}) {
    int off = 0;
    inside(
        cover, *p, [&](const uint8_t* px) { off += px[0] < 180 || px[1] > 80; }, &tag);
    inside(badge, *p, [&](const uint8_t* px) { off += px[2] < 180 || px[0] > 80; });
    inside(tag, *p, [&](const uint8_t* px) { off += px[1] < 180 || px[0] > 80; });
    EXPECT_EQ(off, 0);
  }
  engine::SceneObject& open = widget("Open", {750, 300}, {450, 300});
  h.frames(1);
  int changed = 0;
  inside(open, ones, [&](const uint8_t* px) {
    const uint8_t* q = &eights.rgba[size_t(px - ones.rgba.data())];
    changed += std::abs(px[0] - q[0]) > 60;
  });
  EXPECT_GT(changed, 20);
  EXPECT_EQ(fe.glErrors(), 0);
}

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
