// The race controller: start-up from the store, the modes of the first frame, the timed run's
// end, hold and results, the high score, the knocker, and the ways out with their saving.

#include <gtest/gtest.h>

#include "platform/codec/hex.h"
#include "platform/core/log.h"
#include "platform/engine/audio_source.h"
#include "platform/store/color_entry.h"
#include "race_fixture.h"

namespace cs::test {
namespace {

// Drives the race controller through a fixture: a test writes preferences to the store, starts the
// level, steps frames or sets flags by hand, then reads back fields, screen texts and the store.
// Keys that choose the mode, car or track must be written before start() or load(). After start()
// the first frame has already run, so clocks are one step of 1/60 s down; the tests using load()
// look at or add to the scene before they step a frame themselves. endRun() brings a timed run to
// one of its three endings and knock() scores knocker points, both leaving the finish hold and
// results to the caller.
TEST(RaceStartUp, FirstFrameSetsTheModeAndTheCountdown) {
  struct Case {
    int lvlType;
    bool hasTimeSave;
    float timeSave;
    LevelType mode;
    // The expected clock is the run time plus 2.5 s: a saved 30 gives 32.5. A saved time that is
    // negative or absurdly large is ignored, so the scene's 60 s gives 62.5. Knocker starts at 18
    // even though 60 is saved.
    float start;
  } cases[] = {
      {1, true, 60, LevelType::TimeAttack, 62.5f},
      {1, false, 0, LevelType::TimeAttack, 62.5f},  // the scene's own 60 s
      {2, true, 60, LevelType::Knocker, 18},
      {7, true, 30, LevelType::TimeAttack, 32.5f},     // unknown: the scene's mode stays
      {1, true, 1e30f, LevelType::TimeAttack, 62.5f},  // not a time the game wrote
      {1, true, -5, LevelType::TimeAttack, 62.5f},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each row keeps one case's keys and level from reaching the next.
    RaceFixture f;
    f.store.setInt("LvlType", c.lvlType);
    if (c.hasTimeSave) f.store.setFloat("TimeSave", c.timeSave);
    LevelManager& L = f.start();
    EXPECT_EQ(L._Level_Type, c.mode) << c.lvlType;
    // The first frame also counted down once.
    EXPECT_NEAR(L.starttime, c.start - 1.0f / 60, 1e-3f) << c.lvlType;
    // The release threshold lies 3 s below the starting clock, 59.5 for 62.5, which is the length
    // of the start lights. It is computed from the start value, so it does not carry the first
    // frame's step.
    EXPECT_FLOAT_EQ(L.timesvetofor, c.start - 3) << c.lvlType;
    EXPECT_FALSE(f.car->canControl);
    EXPECT_TRUE(RaceFixture::shown(L.Start_Panel));
  }
}

// The level drops its pointer to the unused group during start-up, but the object is looked up in
// the scene only after one more frame. Code that runs in between must go by the pointer.
TEST(RaceStartUp, KnockerAndTimeAttackKeepOnlyTheirPointGroup) {
  RaceFixture f;
  f.store.setInt("LvlType", 2);
  LevelManager& L = f.start();
  EXPECT_EQ(L._Track[0].Checkpoints, nullptr);
  EXPECT_TRUE(RaceFixture::shown(L._Track[0].KnockerPoints));
  f.frames(1);
  EXPECT_EQ(f.scene().find("Checkpoints"), nullptr);
}

TEST(RaceStartUp, TrainingReleasesTheCarAtOnceWithoutATimer) {
  RaceFixture f;
  f.store.setInt("LvlType", 0);
  LevelManager& L = f.start();
  EXPECT_TRUE(f.car->canControl);
  EXPECT_FALSE(RaceFixture::shown(L.Start_Panel));
  EXPECT_FALSE(RaceFixture::shown(L.Time_Text));
  EXPECT_TRUE(RaceFixture::shown(L.DriftPanel));
  // Ten seconds at 1/60 s a frame, to show that nothing counts down towards an end in training.
  f.frames(600);
  EXPECT_FALSE(L.IsFinished);
  EXPECT_EQ(f.text(L.TimerText), "");
}

// Two indices are in play and must not be mixed: the stored settings belong to the garage slot,
// here 2, as in "CarOil2", while CarID, here 1, picks the model in vehicle_car that receives them.
// Different values make a swap of the two show up.
TEST(RaceStartUp, TheChosenCarGetsItsStoredConfiguration) {
  RaceFixture f;
  // Three owned cars make slot 2 valid; with fewer, the slot would fall back to 0 and none of the
  // keys below would be read.
  f.store.setInt("PlayerCars", 3);
  f.store.setInt("CurrentCar", 2);
  f.store.setInt("CurrentCarID", 1);
  f.store.setInt("MapNum", 1);
  f.store.setInt("Sky", 2);
  f.store.setFloat("CarOil2", 0);
  f.store.setFloat("_enginetorque2", 777);
  f.store.setInt("0CurrentsTunInts2", 2);
  f.store.setInt("1CurrentsTunInts2", 1);
  f.store.setInt("8CurrentsTunInts2", 9);  // out of range: the first bumper
  f.store.setInt("2RightSteer", 1);
  f.store.setFloat("_RearCamber2", -4);
  f.store.setInt("_CurrentSuspNum2", 2);
  store::setColor(f.store, "_Color2", {0.1f, 0.2f, 0.3f, 1});
  f.store.setFloat("Met2", 0.7f);
  // The configuration is checked before a frame is stepped, so the car's position can be compared
  // exactly with the spawn point at (100, 0, 5).
  LevelManager& L = f.load();
  EXPECT_EQ(L.CarID, 1);
  EXPECT_EQ(L.CurrentCar, 2);
  EXPECT_EQ(L.CurrentTrackNum, 1);
  vehicle::VehicleController& c = *f.car1;
  LevelManager::Vehicle& v = L.vehicle_car[1];
  // Zero is a real value here, not a sign of a missing key: without a key the tank is filled to
  // 100, as the next test shows.
  EXPECT_FLOAT_EQ(c.fuelTank, 0);  // a stored empty tank stays empty
  EXPECT_FLOAT_EQ(c.engineTorque, 777);
  EXPECT_FLOAT_EQ(c.gearShiftingThreshold, 0.8f);  // no key: the car's own
  EXPECT_TRUE(v.Spoiler[2]->activeSelf());
  EXPECT_FALSE(v.Spoiler[0]->activeSelf());
  EXPECT_TRUE(v.HeadLights[1]->activeSelf());
  EXPECT_TRUE(v.Rbumps[0]->activeSelf());
  // The steering side is changed by mirroring the interior on x alone; the body must keep its
  // scale, or the whole car would be flipped.
  EXPECT_EQ(v.Interior->transform().localScale(), Vec3(-1, 1, 1));
  EXPECT_EQ(v.Body->transform().localScale(), Vec3(1, 1, 1));
  // No front key: both fronts take the front-left's camber.
  EXPECT_FLOAT_EQ(c.wheel(true, false)->camber, 1.5f);
  EXPECT_FLOAT_EQ(c.wheel(true, true)->camber, 1.5f);
  EXPECT_FLOAT_EQ(c.wheel(false, false)->camber, -4);
  EXPECT_FLOAT_EQ(c.wheel(false, true)->camber, -4);
  for (auto* w : c.wheels()) EXPECT_NEAR(w->suspensionDistance, 0.12f, 1e-6f);
  EXPECT_EQ(v.Paint->color(), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(v.Paint->getFloat("_Metallic"), 0.7f);
  EXPECT_EQ(f.scene().renderSettings().skyMaterial, L._Skybox[2]);
  EXPECT_EQ(v.Body->transform().position(), Vec3(100, 0, 5));  // the chosen track's spawn
  // The unchosen car and track leave the scene with this frame, so lookups by name are meaningful
  // only after it.
  f.frame();
  EXPECT_EQ(f.scene().find("Car0"), nullptr);
  EXPECT_EQ(f.scene().find("Track0"), nullptr);
  EXPECT_NE(f.scene().find("Track1"), nullptr);
}

// Too high, negative and beyond the owned cars are each tried, and each falls back to entry 0
// instead of indexing past a list. The suspension index 12 likewise ends at the first entry, 0.2.
TEST(RaceStartUp, IndicesOutOfRangeFallBackToZeroAndTheTankIsFullWithoutAKey) {
  RaceFixture f;
  f.store.setInt("CurrentCarID", 5);
  f.store.setInt("MapNum", -3);
  f.store.setInt("Sky", 9);
  f.store.setInt("CurrentCar", 4);  // one car owned
  f.store.setInt("_CurrentSuspNum0", 12);
  // The capture has to exist before the load, since the range messages are logged while the level
  // reads its keys.
  log::Capture logs;
  LevelManager& L = f.load();
  EXPECT_EQ(L.CarID, 0);
  EXPECT_EQ(L.CurrentCar, 0);
  EXPECT_EQ(L.CurrentTrackNum, 0);
  EXPECT_EQ(f.scene().renderSettings().skyMaterial, L._Skybox[0]);
  EXPECT_FLOAT_EQ(f.car->fuelTank, 100);
  EXPECT_FLOAT_EQ(f.car->wheels()[0]->suspensionDistance, 0.2f);
  EXPECT_TRUE(logs.contains("out of range"));
}

// A timed run driven to its end; `how` ends it.
enum class End { Time, Finish, Collision };

void endRun(RaceFixture& f, End how) {
  // Half a second past the release. With 8 s saved the clock starts at 10.5, the car is freed at
  // 7.5 and this stops near 7.0; the 60 and 90 frames below bring it to about 4.5.
  f.runUntilTime(f.level->timesvetofor - 0.5f);
  // A fatal assertion leaves only this helper, not the test that called it, so the caller's own
  // checks still run after a failure here.
  ASSERT_TRUE(f.car->canControl);
  f.drifting(10, 50);
  f.frames(60);  // a second of drifting: about 3846 pending, combo about x2
  // Points stay pending while the drift lasts; a second and a half without drift lets them move
  // into the score before the run ends.
  f.drifting(0, 50);
  f.frames(90);  // banked
  if (how == End::Finish) f.level->finishIsPeresek = true;
  if (how == End::Collision) {
    f.drifting(10, 50);
    f.frames(30);  // pending when the obstacle is hit
    engine::Collision hit;
    SceneObject& block = f.scene().create("Barrels");
    block.setTag("Block");
    hit.other = &block;
    // Hands the hit straight to the car's collision component; the block is recognised by its tag,
    // so no physics contact has to be staged.
    f.car->object().getComponent<CollisionBlock>()->onCollision(hit);
  }
  // The clock's own end happens within the last frame stepped, while a flag or a hit is noticed
  // only in the next one. Stepping that extra frame just for the latter leaves each ending on the
  // first frame of the hold.
  if (how == End::Time) {
    f.runUntilTime(0);  // ends inside the frame that crosses zero
  } else {
    f.frame();
  }
}

// The hold is counted in frames by p, not in seconds, so the slow motion at 0.3 does not stretch
// it: p is 1 on the ending frame, 99 after 98 more, and the next frame opens the results and
// restores normal speed.
TEST(TimeAttack, TimeAndFinishLineGiveTheSameResultsAfterAHundredFrameHold) {
  for (End how : {End::Time, End::Finish}) {
    RaceFixture f;
    f.store.setInt("LvlType", 1);
    f.store.setFloat("TimeSave", 8);
    LevelManager& L = f.start();
    endRun(f, how);
    EXPECT_TRUE(L.IsFinished);
    EXPECT_FALSE(f.car->canControl);
    EXPECT_EQ(L.p, 1);
    EXPECT_FLOAT_EQ(f.engine.time().timeScale, 0.3f);
    EXPECT_EQ(f.text(L.FinishText), "FINISH!");
    float score = f.drift->DriftScoreNum;
    // About 3846 points at a combo near x2 come to well over 5000, so this fails if the combo is
    // not applied when the points are banked.
    EXPECT_GT(score, 5000);
    f.frames(98);
    EXPECT_FALSE(RaceFixture::shown(L.ResultsPanel));
    EXPECT_EQ(L.p, 99);
    // The read-out shows zero for both endings, although the finish-line run still had about 4.5 s
    // left.
    EXPECT_EQ(f.text(L.TimerText), "0:00.000");
    f.frame();
    EXPECT_TRUE(RaceFixture::shown(L.ResultsPanel));
    EXPECT_FLOAT_EQ(f.engine.time().timeScale, 1);
    // The reward scale is 10 here: coins are score / 10 and experience a quarter of that, each
    // rounded with halves going to the even neighbour. A score of 250 gives 25 and 6.25, so 6.
    EXPECT_EQ(L.CoinsPlus, roundHalfEvenToInt(score / 10));
    EXPECT_EQ(L.ExpPlus, roundHalfEvenToInt(score / 40));
    EXPECT_EQ(f.text(L.CoinsText), "+$" + std::to_string(L.CoinsPlus));
    EXPECT_EQ(f.text(L.ExpText), "+" + std::to_string(L.ExpPlus) + " exp");
    EXPECT_EQ(f.text(L.TopSpdtxt), "TOP SPEED: 50KM/H");
    EXPECT_EQ(f.text(L.DriftAngleMax_Text), "MAX DRIFT ANGLE: 573\xC2\xB0");  // 10 rad in degrees
    EXPECT_TRUE(RaceFixture::shown(L.NewIcon));
    EXPECT_EQ(f.store.getInt("0HighScore"), roundHalfEvenToInt(score));
    // The hold never starts again.
    f.frames(300);
    EXPECT_EQ(L.p, 0);
    EXPECT_FLOAT_EQ(f.engine.time().timeScale, 1);
  }
}

TEST(TimeAttack, ACollisionFailsTheRunAndForfeitsBankedAndPendingPoints) {
  RaceFixture f;
  f.store.setInt("LvlType", 1);
  f.store.setFloat("TimeSave", 8);
  LevelManager& L = f.start();
  endRun(f, End::Collision);
  EXPECT_EQ(f.text(L.FinishText), "FAIL!");
  EXPECT_EQ(L.FinishText->color, Color(1, 0, 0, 1));
  // More than the hundred frames of the hold, so the zeros below are the settled results and not
  // values still waiting to be filled in.
  f.frames(120);
  EXPECT_FLOAT_EQ(f.drift->DriftScoreNum, 0);
  EXPECT_EQ(L.CoinsPlus, 0);
  EXPECT_EQ(L.ExpPlus, 0);
  // A forfeited run must leave no entry at all; a stored 0 would also read as zero, hence hasKey.
  EXPECT_FALSE(f.store.hasKey("0HighScore"));
}

TEST(TimeAttack, AScoreEqualToTheBestKeepsTheBestAndShowsNoBadge) {
  RaceFixture f;
  f.store.setInt("LvlType", 1);
  f.store.setFloat("TimeSave", 4);
  LevelManager& L = f.start();
  f.drift->DriftScoreNum = 250;
  // Written after start-up, so the test also relies on the best score being read when the run
  // ends, not cached at the start.
  f.store.setInt("0HighScore", 250);
  L.finishIsPeresek = true;
  f.frames(101);
  ASSERT_TRUE(RaceFixture::shown(L.ResultsPanel));
  EXPECT_EQ(L.CoinsPlus, 25);
  EXPECT_EQ(L.ExpPlus, 6);
  EXPECT_EQ(f.text(L.scoretext), "250 Score");
  EXPECT_FALSE(RaceFixture::shown(L.NewIcon));
  EXPECT_EQ(f.store.getInt("0HighScore"), 250);
}

// The hold writes its 0.3 time scale again each frame and so overrides the pause. The frames add
// up to the usual hundred: 10 before the pause, 1 after it and 89 more.
TEST(TimeAttack, PausingDuringTheHoldDoesNotStopIt) {
  RaceFixture f;
  f.store.setInt("LvlType", 1);
  LevelManager& L = f.start();
  L.finishIsPeresek = true;
  f.frames(10);
  L.PauseGame();
  EXPECT_FLOAT_EQ(f.engine.time().timeScale, 0);
  f.frame();
  EXPECT_FLOAT_EQ(f.engine.time().timeScale, 0.3f);
  f.frames(89);
  EXPECT_TRUE(RaceFixture::shown(L.ResultsPanel));
}

// Knocks `n` points of the scene's knocker group, drifting or not.
void knock(RaceFixture& f, int n, bool drifting) {
  SceneObject& group = *f.level->_Track[0].KnockerPoints;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = f.scene().create("Point" + std::to_string(i), &group);
    auto& cp = o.addComponent<CheckPoint>();
    cp._Point_Type = PointType::Knocker;
    cp.DriftScript = f.drift;
    cp.PlusTime = 3;
  }
  f.frame();  // the points read the difficulty
  // 30 counts as a drift and 0 does not, which decides whether a point pays its PlusTime less the
  // difficulty or a flat second.
  f.drift->DrAngle = drifting ? 30 : 0;
  std::vector<CheckPoint*> points;
  group.getComponentsInChildren(points);
  // Calls the trigger handler of each point in the group, so earlier points are entered again if
  // the helper is used twice; they do not count a second time.
  for (CheckPoint* cp : points) cp->onTriggerEnter(f.car->object());
}

TEST(Knocker, EachPointBuysTimeByDriftAndDifficultyAndCountsOnce) {
  RaceFixture f;
  f.store.setInt("LvlType", 2);
  f.store.setInt("Difficult", 1);
  LevelManager& L = f.start();
  float before = L.starttime;
  knock(f, 2, true);
  // One frame of countdown is taken off because knock() steps a frame before it triggers the
  // points.
  EXPECT_NEAR(L.starttime, before - 1.0f / 60 + 4, 1e-3f);  // 2 x (3 - 1)
  EXPECT_EQ(f.drift->TriggerNum, 2);
  before = L.starttime;
  std::vector<CheckPoint*> points;
  L._Track[0].KnockerPoints->getComponentsInChildren(points);
  points[0]->onTriggerEnter(f.car->object());  // knocked already
  f.drift->DrAngle = 0;
  SceneObject& extra = f.scene().create("Extra", L._Track[0].KnockerPoints);
  auto& cp = extra.addComponent<CheckPoint>();
  cp._Point_Type = PointType::Knocker;
  cp.DriftScript = f.drift;
  cp.onTriggerEnter(f.car->object());
  // No frame has run since the value was noted, so the clock moved only by the bonus: nothing for
  // the point already knocked and 1 s for the new one.
  EXPECT_FLOAT_EQ(L.starttime, before + 1);  // no drift: one second whatever the difficulty
  EXPECT_EQ(f.drift->TriggerNum, 3);
}

// Counts on both sides of nine pin the limit. Points knocked without a drift still count towards
// it; the drift only affects the time they buy.
TEST(Knocker, NinePointsAreAGreatJobAndTheRewardMultipliesByTheScale) {
  for (int n : {8, 9, 10}) {
    RaceFixture f;
    f.store.setInt("LvlType", 2);
    LevelManager& L = f.start();
    L.CoinsReward = 2;
    knock(f, n, false);
    L.finishIsPeresek = true;
    f.frame();
    EXPECT_EQ(f.text(L.FinishText), n >= 9 ? "great job!" : "FINISH!") << n;
    f.frames(99);
    ASSERT_TRUE(RaceFixture::shown(L.ResultsPanel));
    EXPECT_EQ(f.text(L.scoretext), "FINISH");
    EXPECT_EQ(f.text(L.Checkpoint_Text), "POINTS KNOCKED: " + std::to_string(n));
    if (n == 10) {
      // 10 points x 13 x scale 2 = 260 coins; experience is 130 x 2 / 6 = 43.33, rounded to 43. A
      // larger scale pays more here, the reverse of time attack, where it divides.
      EXPECT_EQ(L.CoinsPlus, 260);
      EXPECT_EQ(L.ExpPlus, 43);
    }
  }
}

// Ten points would otherwise earn "great job!" and a reward, so the collision has to win over
// both.
TEST(Knocker, ACollisionForfeitsTheKnockedPoints) {
  RaceFixture f;
  f.store.setInt("LvlType", 2);
  LevelManager& L = f.start();
  knock(f, 10, true);
  L.Colission = true;
  f.frames(100);
  EXPECT_EQ(f.text(L.FinishText), "FAIL!");
  EXPECT_EQ(L.CoinsPlus, 0);
  EXPECT_EQ(L.ExpPlus, 0);
}

// The car coasts on through the finish hold: a block it touches there does not fail the run.
TEST(RunEnd, ATouchAfterTheEndKeepsTheResult) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode == 1 ? "time attack" : "knocker");
    RaceFixture f;
    f.store.setInt("LvlType", mode);
    f.store.setFloat("TimeSave", 8);
    LevelManager& L = f.start();
    if (mode == 1) {
      endRun(f, End::Finish);
    } else {
      knock(f, 10, true);
      L.finishIsPeresek = true;
      f.frame();
    }
    ASSERT_TRUE(L.IsFinished);
    const std::string finish = f.text(L.FinishText);
    // Score and knocked count are noted once the end is registered, because a late hit that was
    // treated as a failure would clear them.
    const float score = f.drift->DriftScoreNum;
    const int knocked = f.drift->TriggerNum;
    f.frames(10);
    // Set ten frames into the hold; the hundred frames that follow carry the level past the
    // opening of the results, where a late forfeit would show in the coins.
    L.Colission = true;  // what a block the coasting car meets does
    f.frames(100);
    EXPECT_EQ(f.text(L.FinishText), finish);
    EXPECT_FLOAT_EQ(f.drift->DriftScoreNum, score);
    EXPECT_EQ(f.drift->TriggerNum, knocked);
    EXPECT_GT(L.CoinsPlus, 0);
  }
}

TEST(TimeAttackCheckpoints, FirstEntryJudgesOnceAndLeavingHidesTheMarker) {
  RaceFixture f;
  f.store.setInt("LvlType", 1);
  f.start();
  auto make = [&](const std::string& name) -> CheckPoint& {
    SceneObject& o = f.scene().create(name, f.level->_Track[0].Checkpoints);
    auto& cp = o.addComponent<CheckPoint>();
    cp.DriftScript = f.drift;
    // Both markers are children of the checkpoint and begin hidden, so a visible one can only have
    // been switched on by the judgement.
    cp.plusIMG = &f.scene().create("plus", &o);
    cp.zeroIMG = &f.scene().create("zero", &o);
    cp.plusIMG->setActive(false);
    cp.zeroIMG->setActive(false);
    return cp;
  };
  CheckPoint& a = make("A");
  CheckPoint& b = make("B");
  f.car->driftAngle = 0.5f;
  f.drift->DrAngle = 3;
  a.onTriggerEnter(f.car->object());
  EXPECT_EQ(f.drift->TriggerNum, 1);
  EXPECT_TRUE(a.plusIMG->activeSelf());
  EXPECT_FALSE(a.zeroIMG->activeSelf());
  EXPECT_EQ(a.plusIMG->transform().localPosition(), Vec3(-150, -436, 0));
  // A weaker drift on re-entry must neither count again nor change the first verdict, while the
  // same angle on the untouched checkpoint earns the zero marker.
  f.drift->DrAngle = 1;
  a.onTriggerEnter(f.car->object());  // judged already
  b.onTriggerEnter(f.car->object());
  EXPECT_EQ(f.drift->TriggerNum, 1);
  EXPECT_TRUE(b.zeroIMG->activeSelf());
  a.onTriggerExit(f.car->object());
  EXPECT_FALSE(a.plusIMG->activeSelf());
  SceneObject& other = f.scene().create("Cone");
  b.onTriggerExit(other);  // not the car
  EXPECT_TRUE(b.zeroIMG->activeSelf());
}

// In training the line only disappears. The 120 frames outlast a full finish hold, so a run
// wrongly ended here would have its results open by the checks.
TEST(TrainingFinish, CrossingTheFinishLineRemovesItAndChangesNothingElse) {
  RaceFixture f;
  f.store.setInt("LvlType", 0);
  LevelManager& L = f.start();
  SceneObject& line = f.scene().create("FinishLine");
  line.addComponent<FinishLine>().LevelScript = &L;
  line.getComponent<FinishLine>()->onTriggerEnter(f.car->object());
  f.frames(120);
  EXPECT_EQ(f.scene().find("FinishLine"), nullptr);
  EXPECT_FALSE(L.IsFinished);
  EXPECT_FALSE(RaceFixture::shown(L.ResultsPanel));
}

// A positive drift puts the text at x = -1.5 and a negative one at +1.5; without a drift it stays
// where it was, so it does not jump when a slide ends. The later speeds of 60 and 40 leave the top
// at 90, and so does a respawn.
TEST(LevelFlow, DriftTextChangesSidesWithTheDriftAndTopSpeedOnlyGrows) {
  RaceFixture f;
  LevelManager& L = f.start();
  f.drifting(12, 90);
  f.frame();
  EXPECT_EQ(L.dtext->localPosition(), Vec3(-1.5f, -0.36f, -1.3f));
  f.drifting(-12, 60);
  f.frame();
  EXPECT_EQ(L.dtext->localPosition(), Vec3(1.5f, -0.36f, -1.3f));
  f.drifting(0, 40);
  f.frame();
  EXPECT_EQ(L.dtext->localPosition(), Vec3(1.5f, -0.36f, -1.3f));
  EXPECT_FLOAT_EQ(L.TopSpeed, 90);
  L.Respawn();
  EXPECT_FLOAT_EQ(L.TopSpeed, 90);
}

// The record as stored, decoded to its JSON text.
std::string storedJson(RaceFixture& f) {
  // The decoded value is used unchecked, so call this only while "SVbytes" holds valid hex text.
  return *codec::hexDecode(f.store.getString("SVbytes"));
}

// The fixture's record starts with 6000 coins and 40 experience, giving 6120 and 47. The whole
// text is compared so that a lost or reordered field, such as the garage slots or owned cars, is
// noticed too.
TEST(LevelFlow, SavingReplacesOnlyCoinsLevelAndExperienceInTheStoredText) {
  RaceFixture f;
  LevelManager& L = f.start();
  L.CoinsPlus = 120;
  L.ExpPlus = 7;
  L.FinishToMenu();
  EXPECT_EQ(
      storedJson(f),
      R"({"Coins":6120,"PlayerLevel":3,"Exp":47,"Bitcoins":2,"GarageSlots":6,"BoughtCars":[0,4]})");
  EXPECT_FLOAT_EQ(f.store.getFloat("CarOil0"), 100);
  EXPECT_EQ(f.engine.pendingScene(), 0);
  // A second way out in the same frame adds nothing more.
  L.RestartLevel(1);
  EXPECT_EQ(f.engine.pendingScene(), 1);
  EXPECT_NE(storedJson(f).find("\"Coins\":6120,"), std::string::npos);
}

// Whoever changes the race's balance, the record follows in the same frame, by the race's rule.
TEST(LevelFlow, ABalanceChangedDuringTheRunReachesTheRecordThatFrame) {
  RaceFixture f;
  LevelManager& L = f.start();
  L.wallet.earnCoins(30);
  L.Exp += 2;
  f.engine.runFrame(1.0f / 60);
  EXPECT_EQ(
      storedJson(f),
      R"({"Coins":6030,"PlayerLevel":3,"Exp":42,"Bitcoins":2,"GarageSlots":6,"BoughtCars":[0,4]})");

  // The counter-case: with a record that cannot be parsed, a changed balance must not be written,
  // as that would replace the player's text with values that never came from it.
  RaceFixture unreadable;
  unreadable.store.setString("SVbytes", "7B22436F696E73223A");
  LevelManager& U = unreadable.start();
  U.wallet.earnCoins(30);
  unreadable.engine.runFrame(1.0f / 60);
  EXPECT_EQ(unreadable.store.getString("SVbytes"), "7B22436F696E73223A");
}

TEST(LevelFlow, RewardsNearTheTopOfTheRangeStopAtTheLargestBalance) {
  RaceFixture f;
  // Leaves room for only 647 coins and 7 experience below 2147483647, so adding 5000 and 100 would
  // overflow an int unless the sum is held at the limit.
  f.storeSaveFor(GarageSave{2147483000, 3, 2147483640, 2, 6, {0, 4}});
  LevelManager& L = f.start();
  L.CoinsPlus = 5000;
  L.ExpPlus = 100;
  L.FinishToMenu();
  EXPECT_EQ(storedJson(f),
            R"({"Coins":2147483647,"PlayerLevel":3,"Exp":2147483647,"Bitcoins":2,"GarageSlots":6,)"
            R"("BoughtCars":[0,4]})");
}

// Leaving through ToMenu() drops the fuel burnt in the run: the car is at 40 but the stored 55
// stays. FinishToMenu(), by contrast, writes the car's tank.
TEST(LevelFlow, LeavingEarlyStoresTheRecordUnchangedAndToMenuKeepsTheOldFuel) {
  RaceFixture f;
  f.store.setFloat("CarOil0", 55);
  std::string before = f.store.getString("SVbytes");
  LevelManager& L = f.start();
  f.car->fuelTank = 40;
  L.ToMenu();
  EXPECT_EQ(f.store.getString("SVbytes"), before);
  EXPECT_FLOAT_EQ(f.store.getFloat("CarOil0"), 55);
}

TEST(LevelFlow, PausingTheApplicationStoresTheFuelOfTheCurrentSlot) {
  RaceFixture f;
  // Two owned cars make slot 1 valid; otherwise the fuel would be stored for slot 0.
  f.store.setInt("PlayerCars", 2);
  f.store.setInt("CurrentCar", 1);
  f.start();
  f.car->fuelTank = 61.5f;
  f.engine.setPaused(true);
  EXPECT_FLOAT_EQ(f.store.getFloat("CarOil1"), 61.5f);
}

TEST(LevelFlow, AnUnreadableRecordIsPlayedOnAndNeverRewritten) {
  RaceFixture f;
  f.store.setString("SVbytes", "7B22436F696E73223A");  // a cut-off text
  log::Capture logs;
  LevelManager& L = f.start();
  // The race goes on with an empty wallet, so saving the 50 coins below would wipe out whatever
  // the unreadable text still holds.
  EXPECT_EQ(L.wallet.coins(), 0);
  L.CoinsPlus = 50;
  L.FinishToMenu();
  EXPECT_EQ(f.store.getString("SVbytes"), "7B22436F696E73223A");
  EXPECT_TRUE(logs.contains("cannot be read"));
}

TEST(LevelFlow, PauseStopsTimeAndMusicAndResumeBringsBothBack) {
  RaceFixture f;
  LevelManager& L = f.load();
  SceneObject& music = f.scene().create("Music");
  // settings is the music source that pausing acts on, and it is already playing before the pause
  // so that resuming has something to bring back.
  L.settings = &music.addComponent<engine::AudioSource>();
  L.settings->play();
  f.frame();
  L.PauseGame();
  EXPECT_FLOAT_EQ(f.engine.time().timeScale, 0);
  EXPECT_TRUE(L.settings->isPaused());
  L.ResumeGame();
  EXPECT_FLOAT_EQ(f.engine.time().timeScale, 1);
  EXPECT_TRUE(L.settings->isPlaying());
  EXPECT_FALSE(L.settings->isPaused());
}

}  // namespace
}  // namespace cs::test
