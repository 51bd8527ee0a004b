/*
 * Stores textures as bytes under numeric ids and hands out handles that are looked up on each use.
 * Creation fills the map, reads go through a const lookup, and writes go through one that moves
 * the version. Textures leave the map singly or all together when their scene ends.
 */
#include "platform/engine/texture.h"

#include <algorithm>
#include <cmath>

namespace cs::engine {

namespace {
uint8_t toByte(float v) {
  // Rounds to nearest after clamping: 0.5 gives 127.5 and is stored as 128.
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}
}  // namespace

void Texture::fill(Color c) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) setPixel(x, y, c);
  }
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4
  // = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  pixels[i] = toByte(c.r);
  pixels[i + 1] = toByte(c.g);
  pixels[i + 2] = toByte(c.b);
  pixels[i + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
          pixels[i + 3] / 255.0f};
}

TextureHandle TextureRegistry::create(int width, int height, std::string name, Lifetime lifetime) {
  Texture t;
  t.name = std::move(name);
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  // Every byte at 255 makes a new texture opaque white.
  t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 255);
  t.lifetime = lifetime;
  uint32_t id = next_++;
  textures_.emplace(id, std::move(t));
  return {id};
}

TextureHandle TextureRegistry::createSolid(Color c, std::string name, Lifetime lifetime) {
  TextureHandle h = create(1, 1, std::move(name), lifetime);
  textures_.at(h.id).setPixel(0, 0, c);
  return h;
}

TextureHandle TextureRegistry::createRenderTarget(int width, int height, std::string name) {
  Texture t;
  t.name = std::move(name);
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  // No pixels are allocated, and the lifetime stays at its default, Scene.
  t.renderTarget = true;
  uint32_t id = next_++;
  textures_.emplace(id, std::move(t));
  return {id};
}

const Texture* TextureRegistry::get(TextureHandle h) const {
  auto it = textures_.find(h.id);
  return it == textures_.end() ? nullptr : &it->second;
}

Texture* TextureRegistry::edit(TextureHandle h) {
  auto it = textures_.find(h.id);
  if (it == textures_.end()) return nullptr;
  // The version moves on the call itself, even if nothing is then written, so use get() for
  // reading.
  ++it->second.version;
  return &it->second;
}

void TextureRegistry::release(TextureHandle h) {
  textures_.erase(h.id);
}

void TextureRegistry::releaseSceneOwned() {
  std::erase_if(textures_, [](const auto& kv) { return kv.second.lifetime == Lifetime::Scene; });
}

}  // namespace cs::engine
