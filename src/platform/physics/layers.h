#pragma once
// Collision layers of scene objects and the masks that casts take.

#include <cstdint>
#include <string>
#include <string_view>

namespace cs::physics {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What a cast hits unless told otherwise: everything but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);

constexpr LayerMask layerBit(int layer) {
  return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : 0;
}
constexpr bool inMask(LayerMask mask, int layer) {
  return (mask & layerBit(layer)) != 0;
}

// Layer names: "Default" (0), "Ignore Raycast" (2), "UI" (5) and whatever the game names.
void setLayerName(int layer, std::string name);
// The layer of that name, or -1.
int layerFromName(std::string_view name);
std::string layerName(int layer);

}  // namespace cs::physics
