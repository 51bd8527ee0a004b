#pragma once
// Automation names of the race setup panel, the reward cases, the settings and the nickname
// form: their operations ("Menu_Settings.PlusTime"), widgets ("Menu_Settings.HighScore[2]") and
// fields. The coin and case tools are registered only with the developer flag.

#include "platform/engine/registry.h"

namespace cs {

class Menu_Settings;
class Case;
class Settings;
class NickName;

void registerMenuSettingsAutomation(Menu_Settings& panel, engine::Registry& registry, bool dev);
void registerCaseAutomation(Case& cases, engine::Registry& registry, bool dev);
void registerSettingsAutomation(Settings& settings, engine::Registry& registry);
void registerNickNameAutomation(NickName& form, engine::Registry& registry);

}  // namespace cs
