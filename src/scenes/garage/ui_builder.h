#pragma once
// Small helpers that lay widgets out on the 1920 x 1080 reference canvas and name them for the
// automation mode. Positions are offsets of the widget's pivot from its anchor in the parent.

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui.h"

namespace cs::scenes::garage {

namespace theme {
// Panels are opaque: nothing of the screen behind may show through their texts.
inline constexpr Color kPanel{0.05f, 0.06f, 0.08f, 1};
inline constexpr Color kBar{0.03f, 0.035f, 0.05f, 0.78f};
inline constexpr Color kButton{0.17f, 0.19f, 0.24f, 1};
inline constexpr Color kAccent{1.0f, 0.52f, 0.08f, 1};
inline constexpr Color kGood{0.16f, 0.62f, 0.3f, 1};
inline constexpr Color kDanger{0.75f, 0.16f, 0.14f, 1};
inline constexpr Color kMuted{0.7f, 0.73f, 0.78f, 1};
inline constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
}  // namespace theme

// Common anchors.
namespace anchor {
inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f},
    kCenter{0.5f, 0.5f}, kRight{1, 0.5f}, kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};
}

class UiBuilder {
 public:
  explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}

  engine::Scene& scene() const { return scene_; }
  engine::Registry& registry() const { return scene_.registry(); }

  // A plain layout box.
  engine::SceneObject& group(const std::string& name, engine::SceneObject* parent, Vec2 at,
                             Vec2 offset, Vec2 size) const;
  // A box stretched over the parent's width, `height` tall, at its top (at.y 0) or bottom (1).
  engine::SceneObject& band(const std::string& name, engine::SceneObject* parent, float atY,
                            float height, Color color) const;
  engine::SceneObject& panel(const std::string& name, engine::SceneObject* parent, Vec2 at,
                             Vec2 offset, Vec2 size, Color color = theme::kPanel,
                             float corner = 14) const;
  engine::SceneObject& text(const std::string& name, engine::SceneObject* parent, Vec2 at,
                            Vec2 offset, Vec2 size, const std::string& content, float fontSize = 36,
                            engine::TextAlign align = engine::TextAlign::MiddleCenter,
                            Color color = Color::white()) const;
  engine::SceneObject& image(const std::string& name, engine::SceneObject* parent, Vec2 at,
                             Vec2 offset, Vec2 size, engine::TextureHandle texture,
                             Color color = Color::white()) const;
  engine::SceneObject& rawImage(const std::string& name, engine::SceneObject* parent, Vec2 at,
                                Vec2 offset, Vec2 size, engine::TextureHandle texture) const;
  // A button with a face and a centred label.
  engine::SceneObject& button(const std::string& name, engine::SceneObject* parent, Vec2 at,
                              Vec2 offset, Vec2 size, const std::string& label,
                              Color color = theme::kButton, float fontSize = 34) const;
  engine::SceneObject& slider(const std::string& name, engine::SceneObject* parent, Vec2 at,
                              Vec2 offset, Vec2 size, float min, float max) const;

  // Makes `panel` modal: while it shows, only its own widgets take input and what is behind is
  // dimmed (unless `dim` is false: a full-screen view that replaces the garage's). Escape and
  // the back key press `back`.
  static engine::Modal& modal(engine::SceneObject& panel, engine::SceneObject* back,
                              bool dim = true);

  // Registers `object` under an automation name.
  void name(const std::string& automationName, engine::SceneObject& object) const {
    registry().addObject(automationName, object);
  }
  // Adds a click binding to the button on `object`.
  static void onClick(engine::SceneObject& object, const std::string& bindingName,
                      std::function<void()> fn);
  // A click binding that calls the registered operation `operation` with `args` when pressed,
  // for operations registered by other garage components; logged when none is registered.
  void onClickCall(engine::SceneObject& object, const std::string& operation,
                   std::vector<engine::Arg> args = {}) const;

 private:
  engine::Scene& scene_;
};

}  // namespace cs::scenes::garage
