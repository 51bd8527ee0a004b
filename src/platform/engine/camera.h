#pragma once
// A view of the scene. The frontend draws every enabled camera in depth order, each into its
// viewport (fractions of the screen) or into a render-target texture (the race's mini-map).

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/texture.h"

namespace cs::engine {

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;  // fractions of the screen, origin bottom-left
  bool operator==(const ViewportRect&) const = default;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  CameraClear clear = CameraClear::Skybox;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  int depth = 0;  // lower draws first
  ViewportRect viewport;
  TextureHandle targetTexture;  // none: the screen
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  // Layers drawn, one bit per layer: an object is drawn when its layer and those of the objects
  // above it are all in the mask.
  int cullingMask = ~0;
  // A render-target camera with `drawOnDemand` is drawn only when `drawRequest` changes (and when
  // its texture is new): a picture that is baked now and then instead of every frame.
  bool drawOnDemand = false;
  int drawRequest = 0;

  // The projection for a target of this aspect (width / height).
  Mat4 projection(float aspect) const;
  Mat4 view() const;
  // A point of the world to the target's pixels ({x, y} origin bottom-left, z the distance along
  // the view); z < 0 means behind the camera.
  Vec3 worldToScreen(Vec3 world, float targetWidth, float targetHeight) const;
};

// The depth-of-field effect on a camera's object. Switching the component off switches the
// effect off.
class DepthOfField : public Component {
 public:
  float focusDistance = 10;  // metres
  float aperture = 5.6f;     // f-number
  float focalLength = 50;    // millimetres
};

}  // namespace cs::engine
