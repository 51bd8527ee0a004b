#pragma once
// What the dashboard shows of the player car, read each frame: speed, revs, gear and the gear
// direction (1 forward, -1 reverse).

#include "platform/engine/component.h"

namespace cs::vehicle {

class DashboardInputs : public engine::Component {
 public:
  float KMH = 0;
  float RPM = 0;
  int Gear = 0;
  int direction = 1;
  bool drifting = false;
  float fuel = 0;

  void onFrame() override;
};

}  // namespace cs::vehicle
