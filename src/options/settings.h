#pragma once
// The game settings: rendering quality, burnout particles, the driving controls with their
// on-screen controls, automatic gears and the music volume. The integer options live in SetInt,
// slot i stored under i + "Settings"; they are applied to the engine and the vehicle package.

#include <vector>

#include "platform/engine/component.h"

namespace cs {

namespace engine {
class SceneObject;
class AudioSource;
}  // namespace engine
using engine::SceneObject;

class Settings : public engine::Component {
 public:
  // --- fields, in the order the scene configures them -----------------------------------------
  SceneObject* Steers = nullptr;       // on-screen steering buttons (touch)
  SceneObject* Gyro = nullptr;         // what gyro steering shows
  SceneObject* Wheel = nullptr;        // on-screen steering wheel
  SceneObject* MusicSlider = nullptr;  // slider 0..1
  SceneObject* Burnout_Toggle = nullptr;
  SceneObject* Gear_Toggle = nullptr;
  SceneObject* Assist_Toggle = nullptr;
  engine::AudioSource* Music = nullptr;
  // 0 quality counted from 1, 1 burnout, 2 controls (0 touch, 1 gyro, 2 wheel), 3 automatic gears.
  std::vector<int> SetInt{4, 1, 0, 1};
  // The counter-steer assist, 1 on, 0 off, stored under 4 + "Settings" (absent: on, but off with
  // the steering wheel).
  int CounterSteerAssist = 1;
  float MusicVolume = 0.2f;

  static constexpr int kSlots = 4;

  void onFirstFrame() override;

  void ControllerType(int TypeNum);
  void SetGearType();
  void SetGearPanel(SceneObject* Panel);
  void SetAssist();
  void Music_Regul(SceneObject* slider);
  void Burnout(SceneObject* dnotuse);
  void QualitySetting(int quality);

 private:
  void LoadSetingsSaves();
  int& slot(int i);
  void applyQuality(int quality);
  // False (and nothing changes) for a value that names no controls.
  bool applyControls(int type);
  void applyAssist();
};

}  // namespace cs
