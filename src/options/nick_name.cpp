/*
 * Checks the typed nickname, warns in red when it is empty, and otherwise stores it, copies it to
 * the caller's field and hides the form.
 */
#include "options/nick_name.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"

namespace cs {

// A missing field counts as empty input, so the warning shows, nothing is stored and the form
// stays open.
void NickName::SetNickName(SceneObject* NameText) {
  auto* field = NickNameText ? NickNameText->getComponent<engine::InputField>() : nullptr;
  std::string name = field ? field->text() : std::string();
  if (name.empty()) {
    stage::setTextColor(WarningText, Color(1, 0, 0, 1));
    stage::setText(WarningText, kEmptyWarning);
    return;
  }
  scene().engine().store().setString(keys::NickName, name);
  if (NameText) {
    if (auto* target = NameText->getComponent<engine::InputField>()) target->setText(name);
  }
  object().setActive(false);
}

}  // namespace cs
