/*
 * Creates the garage's interface objects and connects their clicks. Most of the element functions
 * start from group, which makes an object with a placed rectangle, and then add the components
 * that draw it or take input. The caller gets a reference to an object created in the scene.
 * Clicks are attached afterwards, either as a function or as the name of a registered operation
 * that is looked up on each press.
 */
#include "scenes/garage/ui_builder.h"

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"

namespace cs::scenes::garage {

using engine::SceneObject;

SceneObject& UiBuilder::group(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                              Vec2 size) const {
  SceneObject& o = scene_.create(name, parent);
  o.addComponent<engine::UiRect>().place(at, offset, size);
  return o;
}

SceneObject& UiBuilder::band(const std::string& name, SceneObject* parent, float atY, float height,
                             Color color) const {
  SceneObject& o = scene_.create(name, parent);
  auto& r = o.addComponent<engine::UiRect>();
  // Both anchors share one height and span the parent from side to side, so the width follows the
  // parent and size only carries the height. Using atY as the pivot too keeps the band inside: at
  // 0 or 1 it lies flush with that edge, at 0.5 it is centred.
  r.anchorMin = {0, atY};
  r.anchorMax = {1, atY};
  r.pivot = {0.5f, atY};
  r.size = {0, height};
  o.addComponent<engine::RectPanel>().color = color;
  return o;
}

SceneObject& UiBuilder::panel(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                              Vec2 size, Color color, float corner) const {
  SceneObject& o = group(name, parent, at, offset, size);
  auto& p = o.addComponent<engine::RectPanel>();
  p.color = color;
  p.cornerRadius = corner;
  return o;
}

SceneObject& UiBuilder::text(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                             Vec2 size, const std::string& content, float fontSize,
                             engine::TextAlign align, Color color) const {
  SceneObject& o = group(name, parent, at, offset, size);
  auto& t = o.addComponent<engine::Text>(content);
  t.fontSize = fontSize;
  t.alignment = align;
  t.color = color;
  return o;
}

SceneObject& UiBuilder::image(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                              Vec2 size, engine::TextureHandle texture, Color color) const {
  SceneObject& o = group(name, parent, at, offset, size);
  auto& i = o.addComponent<engine::Image>();
  i.texture = texture;
  i.color = color;
  // Keeps the picture's proportions when the box has a different shape. rawImage leaves this
  // setting out.
  i.preserveAspect = true;
  return o;
}

SceneObject& UiBuilder::rawImage(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                                 Vec2 size, engine::TextureHandle texture) const {
  SceneObject& o = group(name, parent, at, offset, size);
  o.addComponent<engine::RawImage>().texture = texture;
  return o;
}

SceneObject& UiBuilder::button(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                               Vec2 size, const std::string& label, Color color,
                               float fontSize) const {
  SceneObject& o = group(name, parent, at, offset, size);
  auto& face = o.addComponent<engine::RectPanel>();
  face.color = color;
  face.cornerRadius = 12;
  o.addComponent<engine::Button>();
  // The name "Label" is part of the contract: the race setup looks this child up by name to read
  // map captions and to rewrite the ghost switch. Renaming it would make those lookups come back
  // empty.
  SceneObject& l = scene_.create("Label", &o);
  l.addComponent<engine::UiRect>().stretch(6);
  auto& t = l.addComponent<engine::Text>(label);
  t.fontSize = fontSize;
  t.bold = true;
  return o;
}

SceneObject& UiBuilder::slider(const std::string& name, SceneObject* parent, Vec2 at, Vec2 offset,
                               Vec2 size, float min, float max) const {
  SceneObject& o = group(name, parent, at, offset, size);
  auto& track = o.addComponent<engine::RectPanel>();
  track.color = theme::kButton;
  // Half the height gives fully rounded ends, for example 20 for a track 40 high.
  track.cornerRadius = size.y * 0.5f;
  auto& s = o.addComponent<engine::Slider>();
  s.minValue = min;
  s.maxValue = max;
  return o;
}

engine::Modal& UiBuilder::modal(SceneObject& panel, SceneObject* back, bool dim) {
  // An existing Modal is reused, so a second call on the same panel changes its back target and
  // dimming instead of adding another component.
  engine::Modal* m = panel.getComponent<engine::Modal>();
  if (!m) m = &panel.addComponent<engine::Modal>();
  m->back = back;
  m->dim = dim;
  return *m;
}

void UiBuilder::onClick(SceneObject& object, const std::string& bindingName,
                        std::function<void()> fn) {
  // An object without a Button is passed over silently and the function is dropped, so the button
  // component has to be added before this call.
  if (auto* b = object.getComponent<engine::Button>()) b->addBinding(bindingName, std::move(fn));
}

void UiBuilder::onClickCall(SceneObject& object, const std::string& operation,
                            std::vector<engine::Arg> args) const {
  // The handler keeps a pointer to the registry instead of the builder, so it does not depend on
  // the builder still existing.
  engine::Registry* reg = &registry();
  onClick(object, operation, [reg, operation, args = engine::Args(std::move(args))] {
    // Looking the operation up at press time allows it to be registered after the button is built.
    // If it is absent, the press only logs a warning.
    if (const engine::Operation* op = reg->operation(operation)) {
      (*op)(args);
    } else {
      log::warn("Garage: no operation ", operation, " is registered; the button does nothing");
    }
  });
}

}  // namespace cs::scenes::garage
