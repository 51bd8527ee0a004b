#pragma once
// A light: directional (the sun, shining along the object's forward) or point.

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace cs::engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // point and spot
  float spotAngle = 30;  // degrees, full cone
  bool castShadows = false;
  // Drawn even at the quality levels that leave lamps out (a car's headlights at night).
  bool alwaysDrawn = false;
};

}  // namespace cs::engine
