#pragma once
// A surface's look: main colour, named colours and floats, a main texture. Renderers share a
// material through std::shared_ptr, so painting one material repaints every part that uses it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/engine/texture.h"

namespace cs::engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color::white())
      : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // The main colour; also reachable as the named colour "_Color".
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  // Named parameters ("_EmissionColor", "_Glossiness", "_Metallic", ...). Absent reads the
  // fallback.
  Color getColor(std::string_view name, Color fallback = Color::black()) const;
  void setColor(std::string_view name, Color c);
  float getFloat(std::string_view name, float fallback = 0) const;
  void setFloat(std::string_view name, float v);
  bool hasColor(std::string_view name) const;
  bool hasFloat(std::string_view name) const;
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  TextureHandle mainTexture() const { return mainTexture_; }
  void setMainTexture(TextureHandle t) { mainTexture_ = t; }
  Vec2 textureScale() const { return textureScale_; }
  void setTextureScale(Vec2 s) { textureScale_ = s; }

  // How it is drawn; the frontend knows "standard" (lit), "unlit", "transparent" and "sky".
  const std::string& shader() const { return shader_; }
  void setShader(std::string s) { shader_ = std::move(s); }

 private:
  std::string name_;
  Color color_ = Color::white();
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  TextureHandle mainTexture_;
  Vec2 textureScale_{1, 1};
  std::string shader_ = "standard";
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color = Color::white()) {
  return std::make_shared<Material>(std::move(name), color);
}

}  // namespace cs::engine
