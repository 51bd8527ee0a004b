#pragma once
// The race's mini-map: a top-down camera over the player's car that turns with it, drawn into a
// texture the race screen shows.

#include "platform/engine/component.h"

namespace cs::engine {
class Transform;
}

namespace cs {

class MiniMap : public engine::Component {
 public:
  engine::Transform* mapPlane = nullptr;  // its height sets the camera's: 25 below it
  engine::Transform* miniMapCamera = nullptr;

  void onFrame() override;
};

}  // namespace cs
