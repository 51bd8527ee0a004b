#pragma once
// The other car of a tandem turns see-through while it is close to the camera: chasing the
// player a car length and a half behind, it sits about where the chase camera does and would
// otherwise fill the view with its roof.

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/material.h"

namespace cs::engine {
class MeshRenderer;
class Transform;
}  // namespace cs::engine

namespace cs::race {

class TandemCarFade : public engine::Component {
 public:
  const engine::Transform* camera = nullptr;
  engine::MaterialPtr seeThrough;
  float nearMetres = 5.5f;  // from the camera to the car's middle

  bool faded() const { return faded_; }

  void onFirstFrame() override;
  void onFrame() override;

 private:
  void fade(bool on);
  std::vector<std::pair<engine::MeshRenderer*, std::vector<engine::MaterialPtr>>> looks_;
  bool faded_ = false;
};

}  // namespace cs::race
