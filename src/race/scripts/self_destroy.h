#pragma once
// Removes its object a few seconds (of game time) after its first frame: for one-off effects.

#include "platform/engine/component.h"

namespace cs {

class SelfDestroyScript : public engine::Component {
 public:
  static constexpr double kLifetime = 3;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  double removeAt_ = -1;
};

}  // namespace cs
