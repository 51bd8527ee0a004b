/*
 * Looks up the first component of each kind once, when called, and registers an operation that
 * keeps a raw pointer to it. The components must therefore exist before the call and outlive the
 * operation's use; a missing kind gets no name.
 */
#include "race/scripts/script_automation.h"

#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "race/scripts/click_helpers.h"
#include "race/scripts/data_holders.h"

namespace cs {

void registerSceneScriptOperations(engine::Scene& scene) {
  engine::Registry& reg = scene.registry();
  if (auto links = scene.componentsOfType<OpenURL>(); !links.empty()) {
    OpenURL* link = links.front();
    reg.addOperation("OpenURL.OpenTab",
                     [link](const engine::Args& a) { link->OpenTab(a.textAt(0)); });
  }
  if (auto notes = scene.componentsOfType<CFX_InspectorHelp>(); !notes.empty()) {
    CFX_InspectorHelp* note = notes.front();
    reg.addOperation("CFX_InspectorHelp.Unlock", [note](const engine::Args&) { note->Unlock(); });
  }
}

}  // namespace cs
