#pragma once
// What the customization pages share: a page is a panel with what runs when it opens and when
// it is left (the leave operation that puts the fitted look back), and small widget helpers.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/scene_object.h"
#include "profile/menu.h"
#include "scenes/garage/ui_builder.h"

namespace cs::scenes::garage::customization {

struct Page {
  std::string key;  // "spoiler", "paint", ...
  engine::SceneObject* panel = nullptr;
  std::function<void()> enter, leave;
  int camera = -1;  // the garage camera's preset that frames the page's part; -1 the whole car
};

// The colours offered by the paint, smoke and floor swatches.
const std::vector<Color>& swatchColours();
const std::vector<Color>& tintColours();

class PageKit {
 public:
  PageKit(const UiBuilder& ui, Menu& menu) : ui_(ui), menu_(menu) {}
  const UiBuilder& ui() const { return ui_; }
  Menu& menu() const { return menu_; }

  // The page panel with its title, named "tuning.page.<key>", hidden until opened.
  engine::SceneObject& page(engine::SceneObject& parent, const std::string& key,
                            const std::string& title) const;
  // A named button calling `fn`; `binding` names the call for the logs.
  engine::SceneObject& button(engine::SceneObject& parent, const std::string& automationName,
                              Vec2 at, Vec2 offset, Vec2 size, const std::string& label,
                              Color color, const std::string& binding,
                              std::function<void()> fn) const;
  // The same, for a button whose operation takes the button itself (buy buttons that hide).
  engine::SceneObject& selfButton(engine::SceneObject& parent, const std::string& automationName,
                                  Vec2 at, Vec2 offset, Vec2 size, const std::string& label,
                                  Color color, const std::string& binding,
                                  std::function<void(engine::SceneObject&)> fn) const;
  // A colour swatch (a clickable image of that colour) calling `fn` with itself.
  engine::SceneObject& swatch(engine::SceneObject& parent, const std::string& automationName,
                              Vec2 offset, Color c, const std::string& binding,
                              std::function<void(engine::SceneObject&)> fn) const;
  // A thumbnail button showing a texture; `image` receives its picture to retexture later.
  engine::SceneObject& thumbnail(engine::SceneObject& parent, const std::string& automationName,
                                 Vec2 offset, Vec2 size, engine::TextureHandle texture,
                                 const std::string& binding, std::function<void()> fn,
                                 engine::SceneObject** image = nullptr) const;
  // A slider whose moves call `fn` with the slider itself.
  engine::SceneObject& slider(engine::SceneObject& parent, const std::string& automationName,
                              Vec2 offset, float min, float max, const std::string& binding,
                              std::function<void(engine::SceneObject&)> fn) const;
  engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, Vec2 offset,
                             const std::string& content) const;

 private:
  const UiBuilder& ui_;
  Menu& menu_;
};

}  // namespace cs::scenes::garage::customization
