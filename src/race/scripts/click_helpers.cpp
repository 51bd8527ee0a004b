/*
 * Buttons adds Paint to the bindings of the Button on its own object, once, on the first frame.
 * RunButton works from the other side: it watches a key and runs that Button's bindings itself.
 * OpenTab passes an address to the application and logs a refusal.
 */
#include "race/scripts/click_helpers.h"

#include "platform/core/log.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs {

void Buttons::onFirstFrame() {
  if (auto* b = object().getComponent<engine::Button>()) {
    b->addBinding("Buttons.Paint", [this] { Paint(); });
  }
}

void Buttons::Paint() {
  for (engine::Transform* t : PaintObject) {
    if (!t) continue;
    // Null entries and objects without a MeshRenderer are skipped, so the rest still get painted.
    if (auto* r = t->object().getComponent<engine::MeshRenderer>()) r->setMaterial(Mat);
  }
}

void RunButton::onFrame() {
  if (keyPress == engine::Key::None) return;
  if (!scene().engine().input().getKeyDown(keyPress)) return;
  auto* b = object().getComponent<engine::Button>();
  if (!b) return;
  // As a click would: every handler runs. Copied, as a handler may change the list.
  auto bindings = b->bindings();
  for (const auto& binding : bindings) {
    if (binding.fn) binding.fn();
  }
}

void OpenURL::OpenTab(std::string_view URL) {
  if (!scene().engine().app().openUrl(URL)) {
    log::warn("OpenURL: not a web address, not opened: ", URL);
  }
}

}  // namespace cs
