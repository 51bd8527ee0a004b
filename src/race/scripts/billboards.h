#pragma once
// Objects that keep facing a camera: floating texts (dtext) and world-space buttons
// (Custom_BTNS).

#include "platform/engine/component.h"

namespace cs::engine {
class SceneObject;
class Transform;
}  // namespace cs::engine

namespace cs {

class dtext : public engine::Component {
 public:
  engine::Transform* camera = nullptr;
  void onFrame() override;
};

class Custom_BTNS : public engine::Component {
 public:
  engine::Transform* Cam = nullptr;
  engine::SceneObject* Text = nullptr;   // kept for the scenes; unused
  engine::SceneObject* Panel = nullptr;  // kept for the scenes; unused
  void onFrame() override;
};

}  // namespace cs
