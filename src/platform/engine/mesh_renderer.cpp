/*
 * Replaces the first material and keeps the others, or adds one to an empty list.
 */
#include "platform/engine/mesh_renderer.h"

namespace cs::engine {

void MeshRenderer::setMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
  } else {
    materials_.front() = std::move(m);
  }
}

}  // namespace cs::engine
