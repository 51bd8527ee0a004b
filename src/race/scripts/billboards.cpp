/*
 * Turns each object toward its camera every frame; without a camera, rotation is left alone.
 */
#include "race/scripts/billboards.h"

#include "platform/engine/transform.h"

namespace cs {

void dtext::onFrame() {
  if (camera) transform().lookAt(camera->position());
}

void Custom_BTNS::onFrame() {
  if (Cam) transform().lookAt(Cam->position());
}

}  // namespace cs
