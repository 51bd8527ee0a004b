#pragma once
// A puff of tyre smoke: the frontend turns each enabled emitter into soft particles at its
// object. The burnout preview and the drifting wheels carry one; the game only sets its state.

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"

namespace cs::engine {

class SmokeEmitter : public Component {
 public:
  // The smoke material; its "_TintColor" (when set) wins over `color`, so repainting the
  // material recolours the smoke.
  MaterialPtr material;
  Color color{1, 1, 1, 0.2f};
  bool emitting = true;
  float rate = 40;            // particles per second at full strength
  float strength = 1;         // 0..1, scales the rate (a wheel's slide)
  float lifetime = 2.5f;      // seconds
  float startSize = 0.5f;     // metres
  float endSize = 3.0f;       // metres
  Vec3 velocity{0, 0.9f, 0};  // world, metres per second
  float spread = 0.7f;        // random speed added in every direction
  Vec3 offset;                // emitting point in the object's frame

  Color tint() const {
    if (material && material->hasColor("_TintColor")) return material->getColor("_TintColor");
    return color;
  }
};

}  // namespace cs::engine
