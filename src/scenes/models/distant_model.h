#pragma once
// A model kept in two levels of detail: the full parts near the camera, a few draws of a sixth
// the triangles further off. A car fifteen metres ahead is a few tens of pixels long; its full
// model costs the software renderer the same draws and vertex work on the frame's serial path as
// a close one.

#include <vector>

#include "platform/engine/component.h"

namespace cs::engine {
class Camera;
class SceneObject;
}  // namespace cs::engine

namespace cs::scenes::models {

class DistantModelSwitch : public engine::Component {
 public:
  std::vector<engine::SceneObject*> nearParts, farParts;
  float farMetres = 10;    // from the viewing camera to this object: beyond it the far parts show
  float marginMetres = 1;  // the near parts come back only this much closer, so the edge holds

  bool showingFar() const { return shown_ == 1; }

  void onFirstFrame() override;
  // After the frame, when the cameras have followed their cars.
  void onAfterFrame() override;

 private:
  // The camera the screen shows: of those drawing to the window, the one drawn last.
  const engine::Camera* viewingCamera() const;
  void show(bool far);
  std::vector<engine::Camera*> cameras_;
  int shown_ = -1;  // none yet, near, far
};

}  // namespace cs::scenes::models
