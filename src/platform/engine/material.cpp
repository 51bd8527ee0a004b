/*
 * Reads and writes a material's named colours and floats. The name "_Color" goes to the main
 * colour's own field and stays out of the colour map; other names live in ordered maps. A missing
 * name reads as the caller's fallback and is not inserted.
 */
#include "platform/engine/material.h"

namespace cs::engine {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

Color Material::getColor(std::string_view name, Color fallback) const {
  if (name == kMainColor) return color_;
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

void Material::setColor(std::string_view name, Color c) {
  if (name == kMainColor) {
    color_ = c;
    return;
  }
  // The search takes the string_view as it is, so a key string is built only for a new name.
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), c);
  } else {
    it->second = c;
  }
}

float Material::getFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view name, float v) {
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    floats_.emplace(std::string(name), v);
  } else {
    it->second = v;
  }
}

// "_Color" counts as present even if nobody set it, though colors() does not list it.
bool Material::hasColor(std::string_view name) const {
  return name == kMainColor || colors_.find(name) != colors_.end();
}
bool Material::hasFloat(std::string_view name) const {
  return floats_.find(name) != floats_.end();
}

}  // namespace cs::engine
