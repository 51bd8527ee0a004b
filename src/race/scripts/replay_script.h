#pragma once
// The replay's speed buttons on the results screen. The recorder plays one recorded step per
// physics step, so the time scale is the replay speed.

#include "platform/engine/component.h"

namespace cs {

class ZVK_Camera;

class Replay_Script : public engine::Component {
 public:
  ZVK_Camera* CamScript = nullptr;

  void Vpered();  // faster
  void Nazad();   // fastest
  void Stop();
  void Play();
  // Takes the last view out of the chase camera's cycle for the replay.
  void SetCams();

  static constexpr float kFaster = 2;
  static constexpr float kFastest = 6;
};

}  // namespace cs
