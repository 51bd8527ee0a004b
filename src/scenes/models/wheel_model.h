#pragma once
// A wheel set of the shared wheel catalog: a parent object holding a right and a left wheel,
// each a tyre, a rim in the set's style and a brake disc. The garage moves the wheels onto the
// displayed car's wheel places.

#include <string>

#include "platform/core/math.h"
#include "scenes/models/model_kit.h"

namespace cs::scenes::models {

struct WheelStyle {
  std::string rim = "spokes";  // "steel" "spokes" "mesh" "deep_dish" "turbine" "split"
  int spokes = 5;
  Color rimColor = Color::white();
  float dish = 0.03f;
};

struct WheelSetModel {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* right = nullptr;
  engine::SceneObject* left = nullptr;
};

// A wheel of few triangles, for a car a few tens of pixels long: the tyre with a dozen sides,
// and the rim as a plain disc where a rim's face stands. In the wheel parts' own space, as the
// "Tyre" and "Rim" parts of a wheel set are made (the face toward +x).
engine::Mesh distantTyreMesh();
engine::Mesh distantRimMesh();

WheelSetModel buildWheelSet(const ModelKit& kit, engine::SceneObject* parent,
                            const std::string& name, const WheelStyle& style);

}  // namespace cs::scenes::models
