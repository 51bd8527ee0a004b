#pragma once
// The nickname form: stores what was typed and hands it to the garage's name field.

#include "platform/engine/component.h"

namespace cs {

namespace engine {
class SceneObject;
}
using engine::SceneObject;

class NickName : public engine::Component {
 public:
  SceneObject* NickNameText = nullptr;  // input field
  SceneObject* WarningText = nullptr;   // turns red when nothing was typed
  static constexpr const char* kEmptyWarning = "Type a nickname first";

  void SetNickName(SceneObject* NameText);
};

}  // namespace cs
