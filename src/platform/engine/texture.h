#pragma once
// Textures are generated in code (vinyl patterns, swatches, render targets) and kept here as
// RGBA8 pixels; the frontend turns each into a GPU texture and re-uploads when the version moves.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace cs::engine {

struct TextureHandle {
  uint32_t id = 0;  // 0: no texture
  bool valid() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

// How long a texture or mesh lives: with the scene that made it, or for the whole run.
enum class Lifetime { Scene, Program };

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, rows from the top
  bool renderTarget = false;    // drawn into by a camera; pixels stay empty
  uint64_t version = 1;         // bumped by every change
  Lifetime lifetime = Lifetime::Scene;

  void fill(Color c);
  void setPixel(int x, int y, Color c);
  Color pixel(int x, int y) const;
};

class TextureRegistry {
 public:
  TextureHandle create(int width, int height, std::string name = {},
                       Lifetime lifetime = Lifetime::Scene);
  TextureHandle createSolid(Color c, std::string name = {}, Lifetime lifetime = Lifetime::Scene);
  TextureHandle createRenderTarget(int width, int height, std::string name = {});
  // nullptr for a released or unknown handle.
  const Texture* get(TextureHandle h) const;
  // Write access; counts as a change (the version moves).
  Texture* edit(TextureHandle h);
  void release(TextureHandle h);
  // Drops every texture that lived with the scene; called when a scene goes away.
  void releaseSceneOwned();
  size_t size() const { return textures_.size(); }
  const std::unordered_map<uint32_t, Texture>& all() const { return textures_; }
  // An engine whose pictures nobody sees (a replay being checked or driving a ghost) keeps
  // every texture's size but has no pixels painted into it.
  bool paintSkipped() const { return paintSkipped_; }
  void setPaintSkipped(bool on) { paintSkipped_ = on; }

 private:
  uint32_t next_ = 1;
  bool paintSkipped_ = false;
  std::unordered_map<uint32_t, Texture> textures_;
};

}  // namespace cs::engine
