#pragma once
// Small button helpers: a paint button that gives objects a material, a key that presses a
// button, and an address opened in the browser.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/material.h"

namespace cs::engine {
class Transform;
}

namespace cs {

class Buttons : public engine::Component {
 public:
  engine::MaterialPtr Mat;
  std::vector<engine::Transform*> PaintObject;

  void onFirstFrame() override;
  // What a click does: every object of PaintObject gets Mat.
  void Paint();
};

class RunButton : public engine::Component {
 public:
  engine::Key keyPress = engine::Key::None;
  void onFrame() override;
};

class OpenURL : public engine::Component {
 public:
  // Only web addresses (http, https) are opened; anything else is logged and dropped.
  void OpenTab(std::string_view URL);
};

}  // namespace cs
