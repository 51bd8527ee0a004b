#pragma once
// The garage room's floors and walls as content/garage_decor.json lists them, and their textures
// generated in code. Entry 0 of each list is the room's stock look and costs nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/texture.h"

namespace cs::scenes::garage {

struct DecorItem {
  std::string name;
  int Price = 0;
  std::string pattern;
};

struct DecorContent {
  std::vector<DecorItem> floors;
  std::vector<DecorItem> walls;
};

bool parseDecor(std::string_view text, DecorContent& out, std::string& error);
// The shipped file, read once; an unreadable file is logged and gives the built-in stock pair.
const DecorContent& gameDecor();

// Floor patterns: "tiles" "diamond_plate" "checker" "concrete" "hex"; wall patterns: "panels"
// "brick" "stripes" "carbon" "grid". Unknown patterns log and draw plain grey.
engine::TextureHandle decorTexture(engine::TextureRegistry& textures, const std::string& pattern);

}  // namespace cs::scenes::garage
