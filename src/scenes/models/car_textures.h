#pragma once
// Textures of the cars, generated in code: vinyl patterns (the paint's main texture), brake
// caliper finishes and brand badges.

#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/engine/texture.h"

namespace cs::scenes::models {

// Patterns: "none" "stripes" "twin_stripes" "checker" "camo" "flames". White where the paint
// shows through, so the body colour stays the player's.
engine::TextureHandle vinylTexture(engine::TextureRegistry& textures, const std::string& pattern);

// Caliper finishes: "stock" "red" "yellow" "blue" "gold".
engine::TextureHandle brakeTexture(engine::TextureRegistry& textures, const std::string& style);

// A round badge in the brand's colour with a mark drawn from its name.
engine::TextureHandle brandBadge(engine::TextureRegistry& textures, const std::string& brand,
                                 Color color);

// Vinyl and brake textures made once per look and shared by every car of a scene that uses it.
class TextureCache {
 public:
  explicit TextureCache(engine::TextureRegistry& t) : textures_(t) {}
  engine::TextureHandle vinyl(const std::string& pattern) {
    auto [it, fresh] = vinyls_.try_emplace(pattern);
    if (fresh) it->second = vinylTexture(textures_, pattern);
    return it->second;
  }
  engine::TextureHandle brake(const std::string& style) {
    auto [it, fresh] = brakes_.try_emplace(style);
    if (fresh) it->second = brakeTexture(textures_, style);
    return it->second;
  }

 private:
  engine::TextureRegistry& textures_;
  std::map<std::string, engine::TextureHandle> vinyls_, brakes_;
};

// A texture of `width` x `height` painted by `shade(u, v)` with u, v in 0..1 from the top left.
template <class Shade>
engine::TextureHandle paintTexture(engine::TextureRegistry& textures, int width, int height,
                                   const std::string& name, Shade&& shade) {
  engine::TextureHandle h = textures.create(width, height, name);
  if (textures.paintSkipped()) return h;
  engine::Texture* t = textures.edit(h);
  auto byte = [](float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255 + 0.5f)); };
  uint8_t* p = t->pixels.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      Color c = shade((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
      p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    }
  }
  return h;
}

}  // namespace cs::scenes::models
