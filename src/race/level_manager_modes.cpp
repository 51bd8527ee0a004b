// The timed modes' per-frame ticks, the end of a run and its results.

#include <cmath>

#include "platform/core/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/pref_keys.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/race_rules.h"

namespace cs {

namespace {

// Missing widgets are skipped, and setActive is called only on a real change, because the mode
// ticks and endOfRun ask for the same state frame after frame.
void show(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(engine::Text* t, std::string s) {
  if (t) t->text = std::move(s);
}

// Counted in calls of endOfRun, one per frame, so the length of the hold follows the frame rate
// and not the time scale.
constexpr int kFinishHoldFrames = 100;
constexpr float kSlowMotion = 0.3f;
// Parked out of reach once the results are up, so the end of the run never runs again.
constexpr float kAfterResults = 10000;

}  // namespace

void LevelManager::TimeAttack() {
  float dt = scene().engine().time().deltaTime;
  if (!IsFinished && !DroneON) {
    // One clock serves both the countdown and the run: the car is released when it falls to
    // timesvetofor, and the run ends at 0. With starttime 63 and timesvetofor 60, the lights take
    // 3 seconds and the run 60.
    starttime -= dt;
    t = starttime;
  }
  setText(TimerText, race::timerText(t));
  // The start flag makes the release happen once, so a later letDrive(false) isn't undone by this
  // tick.
  if (t <= timesvetofor && !IsFinished && !start) {
    show(Start_Panel, false);
    show(Time_Text, true);
    letDrive(true);
    show(DriftPanel, true);
    start = true;
  }
  if (t <= 0 || finishIsPeresek || Colission) endOfRun(false);
  // Tested after endOfRun has raised p, so the results come up in the same frame as the hundredth
  // call.
  if (p == kFinishHoldFrames) showResults(false);
}

void LevelManager::Knocker() {
  float dt = scene().engine().time().deltaTime;
  if (!IsFinished) {
    starttime -= dt;
    t = starttime;
  }
  setText(TimerText, race::timerText(t));
  // Without a start flag this repeats on each frame of the run; show ignores the repeats, and
  // IsFinished stops it before endOfRun takes the controls away.
  if (t <= timesvetofor && !IsFinished) {
    show(Start_Panel, false);
    show(Time_Text, true);
    letDrive(true);
    show(DriftPanel, true);
  }
  if (t <= 0 || finishIsPeresek || Colission) endOfRun(true);
  if (p == kFinishHoldFrames) showResults(true);
}

// Runs on every frame of the finish hold, not just once. The first call sets IsFinished, which
// stops the clock in both modes and closes the fail branch to later calls.
void LevelManager::endOfRun(bool knocker) {
  if (FinishText) show(&FinishText->object(), true);
  // Only a touch that ends the run fails it: the car still coasts through the finish hold, and
  // a block it meets there cannot undo a run that had already ended.
  if (Colission && !IsFinished) {
    if (FinishText) {
      FinishText->text = "FAIL!";
      FinishText->color = Color{1, 0, 0, 1};
    }
    if (knocker) {
      // Clearing the count also keeps the praise further down from replacing the fail text.
      if (driftscript) driftscript->TriggerNum = 0;
    } else if (driftscript) {
      // The failed run earns nothing: neither what was banked nor what was still pending.
      driftscript->DriftScoreNum = 0;
      driftscript->clearPending();
    }
  }
  IsFinished = true;
  // Keeps the hold going whatever ended the run. After a finish at t = 25 the flags are cleared
  // below, and only t <= 0 brings the next frame back here to count p up.
  t = 0;
  finishIsPeresek = false;
  Colission = false;
  letDrive(false);
  if (knocker && driftscript && driftscript->TriggerNum >= 9 && FinishText) {
    FinishText->text = "great job!";
  }
  show(Time_Text, false);
  setTimeScale(kSlowMotion);
  p += 1;
}

void LevelManager::showResults(bool knocker) {
  if (!_Track.empty()) {
    Track& track = _Track[static_cast<size_t>(CurrentTrackNum)];
    // A reference to the track's own pointer, so clearing it after the destroy leaves no dangling
    // pointer in _Track.
    SceneObject*& group = knocker ? track.KnockerPoints : track.Checkpoints;
    if (group) group->destroy();
    group = nullptr;
  }
  show(DriftPanel, false);
  show(ControllerBtns, false);
  setTimeScale(1);
  if (FinishText) show(&FinishText->object(), false);

  float score = driftscript ? driftscript->DriftScoreNum : 0;
  int triggers = driftscript ? driftscript->TriggerNum : 0;
  // Worked out before SaveData can pay it: CoinsPlus and ExpPlus are only shown here, and the
  // wallet is credited on the way out.
  race::Reward reward = knocker ? race::knockerReward(triggers, CoinsReward, CoinsMultiply)
                                : race::timeAttackReward(score, CoinsReward, CoinsMultiply);
  CoinsPlus = reward.coins;
  ExpPlus = reward.exp;
  setText(CoinsText, "+$" + std::to_string(CoinsPlus));
  setText(ExpText, "+" + std::to_string(ExpPlus) + " exp");
  if (knocker) {
    setText(scoretext, "FINISH");
  } else {
    setText(scoretext, fmt::noDecimals(score) + " Score");
    std::string key = keys::highScore(CurrentTrackNum);
    // The rounded value is both compared and stored, so a score that rounds to the standing record
    // is not a new one. Halves go to the even number: 1234.5 counts as 1234.
    int rounded = roundHalfEvenToInt(score);
    if (rounded > prefs().getInt(key)) {
      prefs().setInt(key, rounded);
      show(NewIcon, true);
    }
  }
  setText(Kissmax_Text, "KISS THE WALL: " + fmt::noDecimals(kissToShow) + "/12");
  setText(Checkpoint_Text,
          (knocker ? "POINTS KNOCKED: " : "CHECKPOINTS: ") + std::to_string(triggers));
  if (!knocker) {
    setText(TopSpdtxt, "TOP SPEED: " + std::to_string(roundHalfEvenToInt(TopSpeed)) + "KM/H");
  }
  setText(DriftAngleMax_Text, "MAX DRIFT ANGLE: " + race::angleText(DriftAngleMax));
  show(ResultsPanel, true);
  Play();
  // Left at the hold count, p would bring the results up again on the next frame. IsFinished stays
  // set, so the clock doesn't overwrite the parked t either.
  p = 0;
  t = kAfterResults;
}

}  // namespace cs
