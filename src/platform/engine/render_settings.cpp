/*
 * Supplies three fixed skies, each listed as top, horizon and ground, and bounds the quality
 * level.
 */
#include "platform/engine/render_settings.h"

#include <algorithm>

namespace cs::engine {

SkyColors daySky() {
  return {{0.33f, 0.55f, 0.85f, 1}, {0.75f, 0.85f, 0.95f, 1}, {0.35f, 0.33f, 0.30f, 1}};
}
SkyColors eveningSky() {
  return {{0.25f, 0.22f, 0.45f, 1}, {0.95f, 0.55f, 0.30f, 1}, {0.20f, 0.16f, 0.14f, 1}};
}
SkyColors nightSky() {
  return {{0.02f, 0.03f, 0.08f, 1}, {0.08f, 0.10f, 0.18f, 1}, {0.03f, 0.03f, 0.04f, 1}};
}

void QualitySettings::setLevel(int index) {
  // With six names, 9 becomes 5 and -1 becomes 0; the inner max keeps the bounds in order for an
  // empty list.
  level = std::clamp(index, 0, std::max(count() - 1, 0));
}

}  // namespace cs::engine
