/*
 * Turns a ray's hit distance into wheel compression, and compression into load on the ground.
 */
#include "platform/vehicle/suspension.h"

#include <algorithm>

namespace cs::vehicle {

// With travel 0.2 and radius 0.3, a ray of 0.4 gives x 0.1; a ray of 0.25 gives x 0.2 and past
// 0.05.
Compression compressionOf(float travel, float radius, float rayDistance) {
  float dist = rayDistance - radius;  // from the top of travel to the wheel centre
  Compression c;
  c.x = std::clamp(travel - dist, 0.0f, travel);
  c.past = dist < 0 ? -dist : 0;
  return c;
}

float springRateFor(float spring, float staticLoad, float travel, float restFraction) {
  if (travel <= 0 || staticLoad <= 0) return spring;
  // For 4000 N, travel 0.2 and fraction 0.5, the rate is at least 40000.
  return std::max(spring, staticLoad / (restFraction * travel));
}

float settledCompression(float rate, float staticLoad, float travel) {
  if (rate <= 0 || travel <= 0) return 0;
  return std::clamp(staticLoad / rate, 0.0f, travel);
}

float suspensionLoad(float rate, float damper, Compression c, float compressionSpeed,
                     float antiRoll) {
  float f = rate * c.x + damper * compressionSpeed;
  if (c.past > 0) f += rate * 6.0f * c.past;  // bump stop
  f += antiRoll;
  return std::max(0.0f, f);
}

}  // namespace cs::vehicle
