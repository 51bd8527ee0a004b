/*
 * Moves the ghost to the kept run's pose for the live run's current step and shows the time gap at
 * each new checkpoint. The first frame switches the ghost off when the race differs from the kept
 * one.
 */
#include "race/ghost/ghost_car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"

namespace cs::race {

// The sign is written apart from the digits, so a zero gap still reads "+0.00".
std::string ghostGapText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%.2f", seconds < 0 ? '-' : '+',
                static_cast<double>(std::fabs(seconds)));
  return buf;
}

void GhostCar::onFirstFrame() {
  // The race chose its course, mode and car by now; a ghost of another race goes away.
  if (!level || !tape || level->CurrentTrackNum != map ||
      static_cast<int>(level->_Level_Type) != mode || level->CarID != carId ||
      level->SceneNum - 1 != levelNumber || poses.empty()) {
    log::info("ghost: the kept run is not of this race; no ghost");
    drive = nullptr;  // its replay goes with it
    object().setActive(false);
  }
}

void GhostCar::onFrame() {
  if (!tape) return;
  if (drive) drive(tape->run().inputs.size(), poses);
  if (poses.empty()) return;
  // Past its last pose the ghost stands still: 500 poses and 620 live steps give index 499.
  const size_t step = std::min(tape->run().inputs.size(), poses.size() - 1);
  transform().setPosition(poses[step].first);
  transform().setRotation(poses[step].second);

  const auto& live = tape->run().checkpointSteps;
  if (gapText && live.size() > gapsShown_ && live.size() <= checkpointSteps.size()) {
    gapsShown_ = live.size();
    // The steps are unsigned, so they become floats before subtracting: 300 against 330 at 1/60 s
    // gives -0.5.
    const float gap = (static_cast<float>(live[gapsShown_ - 1]) -
                       static_cast<float>(checkpointSteps[gapsShown_ - 1])) *
                      stepSeconds;
    gapText->text = "GHOST " + ghostGapText(gap);
    gapText->color = gap <= 0 ? Color{0.3f, 1.0f, 0.45f, 1} : Color{1.0f, 0.4f, 0.3f, 1};
    gapText->object().setActive(true);
    gapTimer_ = kGapShowSeconds;
  }
  if (gapTimer_ > 0) {
    // Unscaled time hides the label after three real seconds, whatever the time scale.
    gapTimer_ -= scene().engine().time().unscaledDeltaTime;
    if (gapTimer_ <= 0 && gapText) gapText->object().setActive(false);
  }
}

}  // namespace cs::race
