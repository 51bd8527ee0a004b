/*
 * Saves the renderers' materials on the first frame, then swaps them by camera distance for the
 * see-through one and back.
 */
#include "race/tandem_fade.h"

#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace cs::race {

void TandemCarFade::onFirstFrame() {
  std::vector<engine::MeshRenderer*> parts;
  object().getComponentsInChildren(parts, true);
  for (engine::MeshRenderer* r : parts) looks_.emplace_back(r, r->materials());
}

void TandemCarFade::onFrame() {
  if (!camera || !seeThrough) return;
  const Vec3 d = camera->position() - transform().position();
  fade(d.length() < nearMetres);
}

void TandemCarFade::fade(bool on) {
  // Materials are set only when the state flips, not every frame.
  if (on == faded_) return;
  faded_ = on;
  for (auto& [renderer, own] : looks_)
    renderer->setMaterials(on ? std::vector<engine::MaterialPtr>(own.size(), seeThrough) : own);
}

}  // namespace cs::race
