#pragma once
// Small null-safe helpers the garage logic uses to drive scene objects, widgets and materials.
// A missing reference (null) is skipped, so a scene without some widget still runs.

#include <string_view>

#include "platform/core/math.h"
#include "profile/catalog.h"

namespace cs::stage {

void show(SceneObject* object, bool on);

// Widgets: the component on the object (Text, Rectangle, RawImage, Slider).
void setText(SceneObject* text, std::string_view content);
void setTextColor(SceneObject* text, Color color);
void setRectSize(SceneObject* rect, Vec2 size);
void setRawImage(SceneObject* image, TextureRef texture);
void setSliderRange(SceneObject* slider, float min, float max);
// Sets the value without running the slider's change bindings: the screen shows stored values.
void setSliderValue(SceneObject* slider, float value);

// Transforms. Euler angles are world angles in degrees.
void setEulerAngles(SceneObject* object, Vec3 degrees);
void setWorldPosition(SceneObject* object, Vec3 position);
Vec3 worldPosition(const SceneObject* object);
void setLocalPosition(SceneObject* object, Vec3 position);
Vec3 localPosition(const SceneObject* object);
void setLocalScale(SceneObject* object, Vec3 scale);
// Changes only the local x of the position.
void setLocalX(SceneObject* object, float x);

// Materials.
void setMainColor(engine::Material* material, Color color);
Color mainColor(const engine::Material* material);
void setFloat(engine::Material* material, std::string_view name, float value);
float getFloat(const engine::Material* material, std::string_view name);
void setColor(engine::Material* material, std::string_view name, Color color);
void setMainTexture(engine::Material* material, TextureRef texture);

}  // namespace cs::stage
