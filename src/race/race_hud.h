#pragma once
// The race screen's rules around the named widgets: the start lights, the drift HUD (the drift
// in progress in the middle, the speedometer with its gear and revolutions), and the replay,
// for which the results panel folds away and the race's own buttons make way.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace cs::engine {
class SceneObject;
class Text;
class UiRect;
class RectPanel;
}  // namespace cs::engine

namespace cs {

class LevelManager;
class DriftScore;

// Which lamps burn with `secondsToRelease` left: 1, 2 or 3 red, then 0 for green at release.
int startLampsLit(float secondsToRelease);

// Red, red, red, then green at the release, held green a moment after the start panel goes.
class StartLights : public engine::Component {
 public:
  LevelManager* level = nullptr;
  engine::SceneObject* housing = nullptr;
  std::vector<engine::RectPanel*> lamps;
  static constexpr float kGreenHold = 1.2f;  // seconds of green after the release

  void onFrame() override;

  bool green() const { return green_ > 0; }

 private:
  bool panelWasUp_ = false;
  float green_ = 0;
};

class RaceHud : public engine::Component {
 public:
  LevelManager* level = nullptr;
  DriftScore* drift = nullptr;
  // Hidden during the replay and the drone flight.
  engine::SceneObject* root = nullptr;
  // The drift in progress: its points, angle, multiplier, the combo timer bar and a popup.
  engine::SceneObject* driftGroup = nullptr;
  engine::Text* driftPoints = nullptr;
  engine::Text* driftAngle = nullptr;
  engine::Text* driftMultiplier = nullptr;
  engine::UiRect* comboBar = nullptr;
  float comboBarWidth = 600;
  engine::Text* popup = nullptr;
  // The speedometer.
  engine::SceneObject* gauge = nullptr;
  engine::Text* speed = nullptr;
  engine::Text* gear = nullptr;
  engine::UiRect* rpmBar = nullptr;
  engine::RectPanel* rpmFill = nullptr;
  float rpmBarWidth = 420;
  // The race's buttons and the map, hidden during the replay.
  std::vector<engine::SceneObject*> raceButtons;

  void onFrame() override;

  static constexpr float kPopupSeconds = 1.6f;

 private:
  void showPopup(const std::string& text);
  float popupLeft_ = 0;
  float lastPending_ = 0;
  bool insaneShown_ = false;
};

// During the replay: the results panel folds away and comes back, the replay's controls stay.
class ReplayScreen : public engine::Component {
 public:
  LevelManager* level = nullptr;
  engine::SceneObject* bar = nullptr;     // the replay's own controls
  engine::SceneObject* unfold = nullptr;  // brings the results back
  engine::SceneObject* fold = nullptr;    // on the results panel

  void Fold();
  void Unfold();
  void onFrame() override;
};

}  // namespace cs
