/*
 * Draws the race screen by polling the level, the car and the drift score once a frame; it changes
 * none of the run's scoring or timing. The start lights follow the countdown panel, the HUD shows
 * gauges, the running drift and short popups, and the replay screen takes over once the level's
 * Replaying flag is set. Events such as the release or a banked drift are not signalled to it:
 * they are found by comparing this frame with values kept from the last one. Timers here run on
 * unscaled time, so slow motion doesn't stretch them.
 */
#include "race/race_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/race_rules.h"

namespace cs {

namespace {

void show(engine::SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// Compares first, so a text that hasn't changed is not assigned again on every frame.
void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

constexpr Color kRed{0.95f, 0.1f, 0.08f, 1};
constexpr Color kRedOff{0.2f, 0.05f, 0.05f, 1};
constexpr Color kGreen{0.15f, 0.95f, 0.3f, 1};
constexpr Color kRevs{1.0f, 0.52f, 0.08f, 1};
constexpr Color kRedline{0.95f, 0.15f, 0.1f, 1};
// Share of the range from idle to maximum, not of the maximum itself: with idle at 1000 and
// maximum at 8000, the bar changes colour above 7020 rpm.
constexpr float kRedlineShare = 0.86f;
constexpr float kInsaneAngle = 55;

}  // namespace

// Adds a lamp for each second gone: 2.5 seconds left lights one, exactly 2 lights two, 0.4 lights
// three. Zero means released, which the caller shows as all green.
int startLampsLit(float secondsToRelease) {
  if (secondsToRelease > 2) return 1;
  if (secondsToRelease > 1) return 2;
  if (secondsToRelease > 0) return 3;
  return 0;
}

void StartLights::onFrame() {
  if (!level) return;
  const float dt = scene().engine().time().unscaledDeltaTime;
  const bool panelUp = level->Start_Panel && level->Start_Panel->activeSelf();
  if (panelUp) {
    int lit = startLampsLit(level->starttime - level->timesvetofor);
    for (size_t i = 0; i < lamps.size(); ++i) {
      lamps[i]->color = lit == 0 ? kGreen : (static_cast<int>(i) < lit ? kRed : kRedOff);
    }
  } else if (panelWasUp_ && !level->IsFinished) {
    // The panel went at the release: the lamps turn green and stay a moment.
    green_ = kGreenHold;
  }
  panelWasUp_ = panelUp;
  if (!panelUp && green_ > 0) {
    for (engine::RectPanel* l : lamps) l->color = kGreen;
    green_ -= dt;
  }
  show(housing, panelUp || green_ > 0);
}

// A new popup replaces the one on show and restarts its time. The end of RaceHud::onFrame does the
// showing and hiding.
void RaceHud::showPopup(const std::string& text) {
  if (!popup || text.empty()) return;
  popup->text = text;
  popupLeft_ = kPopupSeconds;
}

void RaceHud::onFrame() {
  if (!level) return;
  const float dt = scene().engine().time().unscaledDeltaTime;
  const bool replaying = level->Replaying;
  show(root, !replaying && !level->DroneON);
  for (engine::SceneObject* o : raceButtons) show(o, !replaying);
  if (replaying) return;

  vehicle::VehicleController* car = level->carScript();
  show(gauge, car != nullptr);
  if (car) {
    const physics::RigidBody* body = car->rigidBody();
    const float kmh =
        body ? race::groundSpeedKmh(body->velocity(), car->transform().up()) : car->speed;
    setText(speed, race::speedText(kmh));
    setText(gear, race::gearText(car->currentGear()));
    const vehicle::EngineSpec& e = car->engineSpec;
    // The floor of 1 keeps the division valid when the maximum is not above idle, and the clamp
    // keeps the bar within its width.
    float share =
        std::clamp((car->engineRpm - e.idleRpm) / std::max(e.maxRpm - e.idleRpm, 1.0f), 0.0f, 1.0f);
    if (rpmBar) rpmBar->setSize({share * rpmBarWidth, rpmBar->size.y});
    if (rpmFill) rpmFill->color = share > kRedlineShare ? kRedline : kRevs;
  }

  if (!drift) return;
  const float banked = drift->DriftScoreNum;
  const float pending = drift->DriftNum * drift->DriftMultiply;
  // A DriftNum above 0 but not above 1 shows no drift group, yet isn't graded as banked below,
  // which waits for exactly 0.
  const bool inDrift = drift->DriftNum > 1 && !level->IsFinished;
  show(driftGroup, inDrift);
  if (inDrift) {
    setText(driftPoints, fmt::noDecimals(pending));
    if (car && car->isDrifting) setText(driftAngle, race::angleText(car->driftAngleDegrees));
    setText(driftMultiplier, "x" + fmt::fixed(drift->DriftMultiply, 1));
    // The bar empties as the timeout grows: at 0.25 it is three quarters full, and from 1 on it is
    // empty.
    float left = 1 - std::clamp(drift->TimeOutDrift, 0.0f, 1.0f);
    if (comboBar) comboBar->setSize({left * comboBarWidth, comboBar->size.y});
    // insaneShown_ limits this to one popup per drift; it is cleared when the drift ends.
    if (car && car->isDrifting && std::fabs(car->driftAngleDegrees) >= kInsaneAngle &&
        !insaneShown_) {
      showPopup(race::anglePopup(car->driftAngleDegrees));
      insaneShown_ = true;
    }
  } else if (lastPending_ > 0 && drift->DriftNum == 0) {
    // The drift was banked: grade it.
    std::string grade = race::driftGrade(lastPending_);
    // DriftNum is already 0 here, so the points come from the last frame's value. A failed run has
    // its score set to 0 by endOfRun and so gets no grade.
    if (!grade.empty() && banked > 0) showPopup(grade + "  +" + fmt::noDecimals(lastPending_));
    insaneShown_ = false;
  }
  // Falling to 0 here makes the grading above happen once per drift.
  lastPending_ = drift->DriftNum > 0 ? pending : 0;

  // Comes after the drift block, so a popup raised in this frame is visible at once.
  if (popup) {
    popupLeft_ = std::max(0.0f, popupLeft_ - dt);
    show(&popup->object(), popupLeft_ > 0);
  }
}

void ReplayScreen::Fold() {
  if (level) show(level->ResultsPanel, false);
}

void ReplayScreen::Unfold() {
  if (level) show(level->ResultsPanel, true);
}

void ReplayScreen::onFrame() {
  if (!level) return;
  const bool replaying = level->Replaying;
  show(bar, replaying);
  // The button to bring the results back is offered only while they are folded away during the
  // replay.
  show(unfold, replaying && level->ResultsPanel && !level->ResultsPanel->activeSelf());
}

}  // namespace cs
