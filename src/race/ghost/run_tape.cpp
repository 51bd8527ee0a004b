/*
 * Fills one run record while the race goes on. Creation copies the driving values and hooks every
 * car's input, physics steps then append inputs and the latest pose, and frames append their
 * length and any new checkpoint passes. The length of the input list is the run's clock, since a
 * checkpoint is stored as the number of inputs taped so far. When the results panel appears the
 * record is closed, scored and, for a timed mode with a data folder, offered to the library; a run
 * the library accepts is also submitted online.
 */
#include "race/ghost/run_tape.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "online/leaderboard_client.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/drift_score.h"
#include "race/level_manager.h"
#include "race/track_triggers.h"
#include "runs/ghost_library.h"
#include "runs/input_tape.h"

namespace cs::race {
namespace {

// Matches parts of words in any letter case, so "UserEmail" is caught by "mail". Saving and
// restoring both use it, so a key skipped here is also refused on the way back.
bool isPrivateKey(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"pass", "svbytes", "mail", "login", "nick", "name", "token", "key"})
    if (key.find(word) != std::string::npos) return true;
  return false;
}

// Nine significant digits are enough for any finite 32-bit float to read back as exactly the same
// value, which a repeatable run depends on.
std::string floatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RunTape::drivingValues(
    const store::PreferenceStore& prefs) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const store::Entry& e : prefs.entries()) {
    if (isPrivateKey(e.key) || out.size() >= runs::GhostRun::kMaxTuningEntries) continue;
    // The 2 is the type letter and colon put before the text. An entry over the limit is left out
    // whole, not cut.
    if (e.key.size() > runs::GhostRun::kMaxTextBytes ||
        e.stringValue.size() + 2 > runs::GhostRun::kMaxTextBytes)
      continue;
    switch (e.type) {
      case store::ValueType::Int:
        out.emplace_back(e.key, "i:" + std::to_string(e.intValue));
        break;
      case store::ValueType::Float:
        out.emplace_back(e.key, "f:" + floatText(e.floatValue));
        break;
      case store::ValueType::String:
        out.emplace_back(e.key, "s:" + e.stringValue);
        break;
    }
  }
  return out;
}

bool RunTape::restoreDrivingValues(const std::vector<std::pair<std::string, std::string>>& values,
                                   store::PreferenceStore& prefs) {
  // The store is cleared before anything is checked, so after a false return it holds only the
  // entries that came before the bad one.
  prefs.deleteAll();
  for (const auto& [key, typed] : values) {
    // The shortest valid value is "s:", an empty string.
    if (typed.size() < 2 || typed[1] != ':' || isPrivateKey(key)) return false;
    const std::string value = typed.substr(2);
    if (typed[0] == 's') {
      prefs.setString(key, value);
    } else if (typed[0] == 'i') {
      int32_t v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // The number must use up the whole text: "12x" stops early and fails, and a value too large
      // for 32 bits sets the error code.
      if (ec != std::errc() || end != value.data() + value.size()) return false;
      prefs.setInt(key, v);
    } else if (typed[0] == 'f') {
      char* end = nullptr;
      float v = std::strtof(value.c_str(), &end);
      // On empty text strtof stops at the start, which is also the end, so emptiness needs its own
      // test.
      if (value.empty() || end != value.c_str() + value.size()) return false;
      prefs.setFloat(key, v);
    } else {
      return false;
    }
  }
  return true;
}

int32_t RunTape::rankedScore(const LevelManager& level) {
  if (!level.driftscript) return 0;
  if (level._Level_Type == LevelType::Knocker) return level.driftscript->TriggerNum;
  // Halves go to the even neighbour: 10.5 ranks as 10 and 11.5 as 12.
  return roundHalfEvenToInt(level.driftscript->DriftScoreNum);
}

void RunTape::onCreate() {
  engine::Engine& e = scene().engine();
  run_.tuning = drivingValues(e.store());
  run_.stepSeconds = e.time().fixedDeltaTime;
  // Every car of the scene reports its input; only the player car's goes on tape.
  for (const auto& o : scene().objects()) {
    auto* car = o->getComponent<vehicle::VehicleController>();
    if (!car) continue;
    car->inputObserver = [this](vehicle::VehicleController& c, const vehicle::VehicleInput& in) {
      // Asked on every call because the race controller registers the player car only after this
      // hook is set.
      if (complete_ || !c.isPlayerVehicle()) return;
      // At the step limit the final pose freezes too, so it still belongs to the last taped input.
      if (run_.inputs.size() >= runs::GhostRun::kMaxSteps) return;
      const vehicle::VehicleInputSource* source = c.inputSource();
      run_.inputs.push_back(runs::toGhostInput(in, source && source->playerHands()));
      // The pose the car had when it was last driven (the replay after the results moves it).
      run_.finalPosition = c.position();
      run_.finalRotation = c.rotation();
    };
  }
}

void RunTape::onFrame() {
  if (complete_ || !level) return;
  // Read on the first frame, not at creation, because the race controller picks the track, car and
  // mode during its own start-up.
  if (!started_) {
    started_ = true;
    run_.level = level->SceneNum - 1;
    run_.map = level->CurrentTrackNum;
    run_.mode = static_cast<int>(level->_Level_Type);
    run_.carId = level->CarID;
  }
  if (run_.frameSeconds.size() < runs::GhostRun::kMaxFrames)
    run_.frameSeconds.push_back(scene().engine().time().unscaledDeltaTime);
  // The results take the points away, so they are counted only while the run goes on.
  if (level->ResultsPanel && level->ResultsPanel->activeInHierarchy()) {
    finish();
    return;
  }
  const size_t passed = std::min(passedPoints(), runs::GhostRun::kMaxCheckpoints);
  // Points passed within one frame share the same step. The list only grows, so a lower count
  // later removes nothing.
  while (run_.checkpointSteps.size() < passed)
    run_.checkpointSteps.push_back(static_cast<uint32_t>(run_.inputs.size()));
}

size_t RunTape::passedPoints() {
  const size_t track = static_cast<size_t>(level->CurrentTrackNum);
  // A negative track number turns into a huge unsigned one, so this single test covers both ends
  // and an empty track list.
  if (track >= level->_Track.size()) return 0;
  const std::array<SceneObject*, 2> groups{level->_Track[track].Checkpoints,
                                           level->_Track[track].KnockerPoints};
  // The race controller nulls a group's pointer when it destroys it, so comparing the pointers
  // drops the gathered points before a removed one could be read.
  if (groups != pointGroups_) {
    pointGroups_ = groups;
    points_.clear();
    for (SceneObject* group : groups)
      if (group) group->getComponentsInChildren(points_, true);
  }
  return static_cast<size_t>(
      std::count_if(points_.begin(), points_.end(), [](CheckPoint* p) { return p->IsDrifted; }));
}

void RunTape::finish() {
  // Set first, so inputs from the driving after the results no longer reach the record.
  complete_ = true;
  run_.score = rankedScore(*level);
  run_.timeSeconds = static_cast<float>(scene().engine().time().time);
  const bool timed =
      level->_Level_Type == LevelType::TimeAttack || level->_Level_Type == LevelType::Knocker;
  // Other runs still end complete and scored for readers of run(), but are not kept.
  if (!timed || dataDir.empty()) return;
  if (!runs::GhostLibrary(dataDir).offer(run_)) return;
  log::info("ghost: a new best run kept for level ", run_.level, " map ", run_.map);
  // A new best goes to the leaderboard too, when the player is logged in.
  online::submitRun(scene().engine(), run_);
}

}  // namespace cs::race
