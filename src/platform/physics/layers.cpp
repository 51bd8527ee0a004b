/*
 * Keeps one table of layer names for the whole program, read by number or searched by name.
 */
#include "platform/physics/layers.h"

#include <array>

namespace cs::physics {

namespace {

std::array<std::string, kLayerCount>& names() {
  static std::array<std::string, kLayerCount> table = [] {
    std::array<std::string, kLayerCount> t;
    t[0] = "Default";
    t[kIgnoreRaycastLayer] = "Ignore Raycast";
    t[5] = "UI";
    return t;
  }();
  return table;
}

}  // namespace

void setLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) names()[static_cast<size_t>(layer)] = std::move(name);
}

int layerFromName(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < kLayerCount; ++i) {
    if (names()[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string layerName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names()[static_cast<size_t>(layer)];
}

}  // namespace cs::physics
