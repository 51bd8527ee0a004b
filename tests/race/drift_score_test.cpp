// The drift scorer: pending points and the combo, banking after a second, at the finish or on a
// real hit, the drift bar, and the wall kiss with its popups.

#include <gtest/gtest.h>

#include "race_fixture.h"

namespace cs::test {
namespace {

// Each test gets a fresh race. SetUp must start it before reading f.drift, so d is null until then
// and the tests may use it freely.
class DriftScoring : public ::testing::Test {
 protected:
  RaceFixture f;
  DriftScore* d = nullptr;
  void SetUp() override {
    f.start();  // training: the car drives at once
    d = f.drift;
  }
};

TEST_F(DriftScoring, ASteadyDriftGrowsPointsAndTheComboEachSecond) {
  f.drifting(10, 50);
  f.frames(60);
  // After 60 frames, one second, the combo has gone from 1 to 2. The label drops the decimals of
  // 3846.15, and the bar is points times combo times 0.125 wide, here about 961.5, at a fixed
  // height of 26.
  EXPECT_NEAR(d->DriftNum, 3846.15f, 5);
  EXPECT_NEAR(d->DriftMultiply, 2, 1e-3f);
  EXPECT_EQ(RaceFixture::text(d->textmsh), "3846combo x2");
  EXPECT_TRUE(d->textd->activeSelf());
  EXPECT_TRUE(d->GreatAngl->activeSelf());
  EXPECT_NEAR(d->rt->size.x, d->DriftNum * d->DriftMultiply * 0.125f, 1e-2f);
  EXPECT_FLOAT_EQ(d->rt->size.y, 26);
}

TEST_F(DriftScoring, AShortBreakKeepsThePendingDriftAndALongOneBanksIt) {
  f.drifting(10, 50);
  f.frames(30);
  float pending = d->DriftNum;
  f.drifting(0, 50);
  // Less than the one second that banks a drift, so the points wait unchanged while their label is
  // already hidden.
  f.frames(45);  // three quarters of a second out of the drift
  EXPECT_FLOAT_EQ(d->DriftNum, pending);
  EXPECT_FALSE(d->textd->activeSelf());
  f.drifting(10, 50);
  f.frame();
  // The first 30 frames brought the combo to about 1.5. A drift that had started afresh would be
  // back near 1 after this single frame.
  EXPECT_GT(d->DriftMultiply, 1.5f);  // the same drift goes on
  f.drifting(0, 50);
  // Just over one second out of the drift: points times combo go to the score, then the points
  // return to 0 and the combo to 1.
  f.frames(62);
  EXPECT_FLOAT_EQ(d->DriftNum, 0);
  EXPECT_FLOAT_EQ(d->DriftMultiply, 1);
  EXPECT_GT(d->DriftScoreNum, pending * 1.5f);
  EXPECT_EQ(RaceFixture::text(d->DriftScoreText), fmt::noDecimals(d->DriftScoreNum) + " Score");
}

TEST_F(DriftScoring, APendingPointOrLessIsNotCountedDown) {
  // Exactly 1 is still below what starts the countdown, so two seconds without drifting neither
  // bank it nor clear it.
  d->DriftNum = 1;
  f.frames(120);
  EXPECT_FLOAT_EQ(d->DriftNum, 1);
  EXPECT_FLOAT_EQ(d->DriftScoreNum, 0);
}

TEST_F(DriftScoring, ARealHitBanksThePendingDriftAndAScrapeDoesNot) {
  f.drifting(10, 50);
  f.frames(30);
  engine::Collision scrape;
  // Mostly along the wall: about 8 m/s in all but just 0.5 along the contact normal. The hit below
  // is slower in all, about 6.3, yet has 6 along the normal, so the speed into the surface decides
  // and not the total.
  scrape.relativeVelocity = {0.5f, 0, 8};
  scrape.contactNormal = {1, 0, 0};
  f.car->onCollision(scrape);
  f.frame();
  EXPECT_GT(d->DriftNum, 0);
  engine::Collision hit = scrape;
  hit.relativeVelocity = {6, 0, 2};
  f.car->onCollision(hit);
  // onCollision leaves the points in place and the next frame banks them, so they can still be
  // read here. That frame may also add a little, hence the 5% tolerance.
  float pending = d->DriftNum;
  float combo = d->DriftMultiply;
  f.frame();
  EXPECT_FLOAT_EQ(d->DriftNum, 0);
  EXPECT_NEAR(d->DriftScoreNum, pending * combo, pending * combo * 0.05f);
}

TEST_F(DriftScoring, ADamageMultiplierBanksEveryFrameSoTheComboStaysAtOne) {
  EXPECT_FLOAT_EQ(f.car->damageMultiplier, 0);
  // Any frame with this above 0 is treated like a hit, so the points are banked before the combo
  // can grow.
  f.car->damageMultiplier = 1;
  f.drifting(10, 50);
  f.frames(30);
  EXPECT_FLOAT_EQ(d->DriftMultiply, 1);
  EXPECT_GT(d->DriftScoreNum, 0);
}

TEST_F(DriftScoring, NothingScoresInReverseGear) {
  f.car->direction = -1;
  f.drifting(10, 50);
  f.frames(30);
  EXPECT_FLOAT_EQ(d->DriftNum, 0);
}

// Places the car `cm` centimetres short of the wall (at x = 10) and kisses it for a few frames.
void kiss(RaceFixture& f, float cm) {
  // 100 cm puts the car at x = 9; -50 puts it at 10.5, beyond the wall. Clearing the flag without
  // running a frame leaves the centimetres on show, and the caller's next frame turns them into
  // points.
  f.car->object().transform().setPosition({10 - cm / 100, 0, 5});
  f.drifting(10, 50);
  f.drift->KissTheWall = true;
  f.frames(5);
  f.drift->KissTheWall = false;
}

TEST_F(DriftScoring, AWallKissShowsCentimetresThenItsPoints) {
  kiss(f, 100);
  EXPECT_EQ(RaceFixture::text(d->KissTheWallText), "100CM");
  EXPECT_TRUE(d->KissText->activeSelf());
  f.frame();
  EXPECT_FALSE(d->KissText->activeSelf());
  EXPECT_TRUE(d->KissScoreOBJ->activeSelf());
  // The scores in these tests fit 12 points less one for each 20 cm: 100 cm gives 12 - 5 = 7, 60
  // gives 9, 200 gives 2.
  EXPECT_EQ(RaceFixture::text(d->KissScoreText), "KISS THE WALL! 7/12");
  EXPECT_FLOAT_EQ(f.level->kissToShow, 7);
}

TEST_F(DriftScoring, TouchingTheWallScoresTwelveAndTheFarSideCountsAsTouching) {
  kiss(f, -50);  // past the wall's reference point
  EXPECT_EQ(RaceFixture::text(d->KissTheWallText), "0CM");
  f.frame();
  EXPECT_EQ(RaceFixture::text(d->KissScoreText), "KISS THE WALL! 12/12");
}

TEST_F(DriftScoring, EachNewKissGetsItsOwnPopupAndTheBestStaysInCentimetres) {
  kiss(f, 60);  // 9 points
  f.frames(150);
  EXPECT_TRUE(d->KissScoreOBJ->activeSelf());
  kiss(f, 200);  // 2 points: worse than the best
  f.frame();
  EXPECT_EQ(RaceFixture::text(d->KissScoreText), "KISS THE WALL! 2/12");
  EXPECT_FLOAT_EQ(f.level->kissToShow, 9);  // the run's best
  // The best is the smallest distance, so 200 cm does not replace 60, while kissToShow holds the
  // same kiss in points.
  EXPECT_NEAR(d->kissscore, 60, 1e-3f);
  f.frames(150);
  EXPECT_TRUE(d->KissScoreOBJ->activeSelf());  // 151 frames of its own so far
  // 211 frames in all, and the popup is gone. Had the second kiss kept the first one's timer, it
  // would have vanished before the check at 151.
  f.frames(60);
  EXPECT_FALSE(d->KissScoreOBJ->activeSelf());
  kiss(f, 20);
  f.frame();
  EXPECT_EQ(RaceFixture::text(d->KissScoreText), "KISS THE WALL! 11/12");
  EXPECT_FLOAT_EQ(f.level->kissToShow, 11);
}

TEST_F(DriftScoring, NoDistanceIsTakenWithoutEnoughDriftAndZonesOnlySeeTheCar) {
  // One metre from the wall, a distance that scores in the tests above, so the missing drift angle
  // alone prevents the kiss.
  f.car->object().transform().setPosition({9, 0, 5});
  SceneObject& zoneObject = f.scene().create("Zone");
  auto& zone = zoneObject.addComponent<KissTheWall>();
  zone.DriftScript = d;
  SceneObject& cone = f.scene().create("Cone");
  zone.onTriggerEnter(cone);
  EXPECT_FALSE(d->KissTheWall);
  zone.onTriggerEnter(f.car->object());
  EXPECT_TRUE(d->KissTheWall);
  f.frames(5);  // DrAngle is 0: no kiss
  EXPECT_FALSE(d->kissdrived);
  EXPECT_FALSE(d->KissText->activeSelf());
  zone.onTriggerExit(f.car->object());
  EXPECT_FALSE(d->KissTheWall);
}

TEST(DriftScorerAlone, SwitchesItselfOffWithoutDashboardInputs) {
  store::MemoryStore store;
  engine::Engine engine{store};
  engine.setSceneBuilder([](int, engine::Scene& s) {
    // No dashboard exists in this scene; the scorer has to notice that while loading and disable
    // itself, but it stays in the scene's component list.
    s.create("Lonely").addComponent<DriftScore>();
    return true;
  });
  engine.loadSceneNow(1);
  EXPECT_FALSE(engine.scene()->componentsOfType<DriftScore>().front()->enabled());
}

}  // namespace
}  // namespace cs::test
