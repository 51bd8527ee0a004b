/*
 * Builds the projection and view matrices and maps world points to target pixels, reading the
 * camera's fields and its object's transform afresh on each call.
 */
#include "platform/engine/camera.h"

#include "platform/engine/transform.h"

namespace cs::engine {

Mat4 Camera::projection(float aspect) const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * aspect;
    return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Mat4 Camera::view() const {
  return Mat4::view(transform().position(), transform().rotation());
}

Vec3 Camera::worldToScreen(Vec3 world, float targetWidth, float targetHeight) const {
  Vec3 local = transform().inverseTransformDirection(world - transform().position());
  float aspect = targetHeight > 0 ? targetWidth / targetHeight : 1.0f;
  float nx = 0, ny = 0;
  if (orthographic) {
    nx = local.x / (orthographicSize * aspect);
    ny = local.y / orthographicSize;
  } else {
    // A point in the camera's own plane would divide by zero below.
    if (local.z == 0) return {0, 0, 0};
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    nx = local.x / (local.z * t * aspect);
    ny = local.y / (local.z * t);
  }
  // nx and ny span -1 to 1 across the view: with a full viewport and a width of 1920, nx = 0.5
  // gives 0.75 * 1920 = 1440.
  float vx = (viewport.x + viewport.width * (nx * 0.5f + 0.5f)) * targetWidth;
  float vy = (viewport.y + viewport.height * (ny * 0.5f + 0.5f)) * targetHeight;
  return {vx, vy, local.z};
}

}  // namespace cs::engine
