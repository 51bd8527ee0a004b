/*
 * Forwards single changes to scene objects, widgets and materials, with the null checks kept here
 * so callers need none. Widget setters check twice, first the object and then the component they
 * look up on it, and do nothing if either is missing. Getters have to return something for null,
 * so each has a fixed fallback value.
 */
#include "profile/stage.h"

#include "platform/engine/material.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs::stage {

void show(SceneObject* object, bool on) {
  if (object) object->setActive(on);
}

void setText(SceneObject* text, std::string_view content) {
  if (!text) return;
  // The text is copied into a string of its own, so the caller's view need not outlive the call.
  if (auto* t = text->getComponent<engine::Text>()) t->text = std::string(content);
}

void setTextColor(SceneObject* text, Color color) {
  if (!text) return;
  if (auto* t = text->getComponent<engine::Text>()) t->color = color;
}

void setRectSize(SceneObject* rect, Vec2 size) {
  if (!rect) return;
  if (auto* r = rect->getComponent<engine::UiRect>()) r->setSize(size);
}

void setRawImage(SceneObject* image, TextureRef texture) {
  if (!image) return;
  if (auto* r = image->getComponent<engine::RawImage>()) r->texture = texture;
}

void setSliderRange(SceneObject* slider, float min, float max) {
  if (!slider) return;
  // Only the limits are assigned here; a value that has to follow the new range needs its own
  // setSliderValue call.
  if (auto* s = slider->getComponent<engine::Slider>()) {
    s->minValue = min;
    s->maxValue = max;
  }
}

void setSliderValue(SceneObject* slider, float value) {
  if (!slider) return;
  if (auto* s = slider->getComponent<engine::Slider>()) s->setValue(value);
}

void setEulerAngles(SceneObject* object, Vec3 degrees) {
  if (object) object->transform().setEulerAngles(degrees);
}

void setWorldPosition(SceneObject* object, Vec3 position) {
  if (object) object->transform().setPosition(position);
}

Vec3 worldPosition(const SceneObject* object) {
  // The fallback is a default Vec3, so a caller that must tell a missing object from a real
  // position has to check for null itself.
  return object ? object->transform().position() : Vec3();
}

void setLocalPosition(SceneObject* object, Vec3 position) {
  if (object) object->transform().setLocalPosition(position);
}

Vec3 localPosition(const SceneObject* object) {
  return object ? object->transform().localPosition() : Vec3();
}

void setLocalScale(SceneObject* object, Vec3 scale) {
  if (object) object->transform().setLocalScale(scale);
}

void setLocalX(SceneObject* object, float x) {
  if (!object) return;
  // The position is read first and written back whole, which keeps y and z as they were.
  Vec3 p = object->transform().localPosition();
  p.x = x;
  object->transform().setLocalPosition(p);
}

void setMainColor(engine::Material* material, Color color) {
  if (material) material->setColor(color);
}

Color mainColor(const engine::Material* material) {
  // A missing material reads as white, whereas getFloat falls back to 0.
  return material ? material->color() : Color::white();
}

void setFloat(engine::Material* material, std::string_view name, float value) {
  if (material) material->setFloat(name, value);
}

float getFloat(const engine::Material* material, std::string_view name) {
  return material ? material->getFloat(name) : 0.0f;
}

void setColor(engine::Material* material, std::string_view name, Color color) {
  if (material) material->setColor(name, color);
}

void setMainTexture(engine::Material* material, TextureRef texture) {
  if (material) material->setMainTexture(texture);
}

}  // namespace cs::stage
