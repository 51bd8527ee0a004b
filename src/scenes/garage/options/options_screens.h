#pragma once
// The garage's race setup panel, case panel, options screen and nickname form, with the buttons
// that open them: "SETUP" on the level panel, "CASES" and "OPTIONS" on the top bar (on the
// canvas when the garage has neither). The coin and case tools are built only with --dev.

#include "platform/engine/material.h"
#include "profile/menu.h"
#include "scenes/garage/ui_builder.h"

namespace cs {
class Menu_Settings;
class Case;
class Settings;
class NickName;
}  // namespace cs

namespace cs::scenes::garage {

struct OptionsScreens {
  engine::SceneObject* raceSetupPanel = nullptr;
  engine::SceneObject* casePanel = nullptr;
  engine::SceneObject* settingsPanel = nullptr;
  engine::SceneObject* nickNamePanel = nullptr;
  Menu_Settings* menuSettings = nullptr;
  Case* cases = nullptr;
  Settings* settings = nullptr;
  NickName* nickName = nullptr;
};

// `showroomMaterial` is the garage material the setup panel recolours on every start (none:
// nothing is recoloured).
OptionsScreens buildOptionsScreens(const UiBuilder& ui, engine::SceneObject& canvas, Menu& menu,
                                   engine::MaterialPtr showroomMaterial = nullptr);

}  // namespace cs::scenes::garage
