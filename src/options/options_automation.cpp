/*
 * Publishes the widgets, state and actions of four option components under dotted names, so they
 * can be found and driven by text. Widgets the scene left unset are skipped, state is exposed
 * through getters that read the component at the time of the call, and operations unpack their
 * arguments and go through the component's own public methods. The lambdas hold references, so a
 * component has to outlive every use of its registered entries.
 */
#include "options/options_automation.h"

#include <string>

#include "options/menu_settings.h"
#include "options/nick_name.h"
#include "options/reward_case.h"
#include "options/settings.h"
#include "platform/core/format.h"
#include "platform/engine/scene_object.h"

namespace cs {
namespace {

using engine::Args;

// The registry takes a reference, so a null pointer has to be stopped here; that widget then
// simply has no name.
void addObject(engine::Registry& r, const std::string& name, SceneObject* object) {
  if (object) r.addObject(name, *object);
}

// With "Menu_Settings.HighScore" and 2 this gives "Menu_Settings.HighScore[2]".
std::string indexed(const std::string& name, size_t i) {
  return name + "[" + std::to_string(i) + "]";
}

}  // namespace

void registerMenuSettingsAutomation(Menu_Settings& p, engine::Registry& r, bool dev) {
  const std::string c = "Menu_Settings.";
  addObject(r, c + "TimeText", p.TimeText);
  addObject(r, c + "DifficultText", p.DifficultText);
  addObject(r, c + "versiontxt", p.versiontxt);
  addObject(r, c + "MapName", p.MapName);
  addObject(r, c + "AvatarIMG", p.AvatarIMG);
  // The index is the position in the vector, not a running count: if entry 1 is null, entries 0
  // and 2 keep their names and [1] is absent. Sizes are read once, so the vectors must be filled
  // before registration.
  for (size_t i = 0; i < p.HighScore.size(); ++i)
    addObject(r, indexed(c + "HighScore", i), p.HighScore[i]);
  for (size_t i = 0; i < p.avatars.size(); ++i) {
    addObject(r, indexed(c + "avatars", i) + ".AvatarIMGselect", p.avatars[i].AvatarIMGselect);
  }

  r.addField(c + "TimeFloat", [&p] { return fmt::general(p.TimeFloat); });
  r.addField(c + "Difficult", [&p] { return std::to_string(p.Difficult); });
  r.addField(c + "CurrentAvatar", [&p] { return std::to_string(p.CurrentAvatar); });

  r.addOperation(c + "SetLevelType", [&p](const Args& a) { p.SetLevelType(a.intAt(0)); });
  r.addOperation(c + "PlusDifficult", [&p](const Args&) { p.PlusDifficult(); });
  r.addOperation(c + "MinusDifficult", [&p](const Args&) { p.MinusDifficult(); });
  r.addOperation(c + "SetMapNumber", [&p](const Args& a) { p.SetMapNumber(a.intAt(0)); });
  r.addOperation(c + "ShowMapName", [&p](const Args& a) { p.ShowMapName(a.objectAt(0)); });
  r.addOperation(c + "SetLevelTime", [&p](const Args& a) { p.SetLevelTime(a.intAt(0)); });
  r.addOperation(c + "PlusTime", [&p](const Args&) { p.PlusTime(); });
  r.addOperation(c + "MinusTime", [&p](const Args&) { p.MinusTime(); });
  r.addOperation(c + "SetAvatar", [&p](const Args& a) { p.SetAvatar(a.intAt(0)); });
  r.addOperation(c + "BuyCoinsForBitcoins",
                 [&p](const Args& a) { p.BuyCoinsForBitcoins(a.intAt(0)); });
  r.addOperation(c + "ShowAd", [&p](const Args& a) { p.ShowAd(a.textAt(0)); });
  if (dev) {
    r.addOperation(c + "AddCoinsAdmin", [&p](const Args&) { p.AddCoinsAdmin(); });
    r.addOperation(c + "MinusCoinsAdmin", [&p](const Args&) { p.MinusCoinsAdmin(); });
    r.addOperation(c + "AddBitcoins", [&p](const Args&) { p.AddBitcoins(); });
  }
}

void registerCaseAutomation(Case& k, engine::Registry& r, bool dev) {
  const std::string c = "Case.";
  addObject(r, c + "CaseImg", k.CaseImg);
  addObject(r, c + "MainMenu", k.MainMenu);
  addObject(r, c + "CasePanel", k.CasePanel);
  addObject(r, c + "WheelCaseOBJ", k.WheelCaseOBJ);
  addObject(r, c + "CaseNumText", k.CaseNumText);
  addObject(r, c + "RewardText", k.RewardText);
  addObject(r, c + "NoCasesText", k.NoCasesText);

  r.addField(c + "CasesNum", [&k] { return std::to_string(k.CasesNum); });
  // Gives the length of the list, not its contents. It can be lower than CasesNum, which also
  // counts cases stored in earlier runs: 3 held from before plus 1 added now reads 4 there, while
  // the list has grown by only 1.
  r.addField(c + "Cases", [&k] { return std::to_string(k.Cases.size()); });
  r.addField(c + "lastReward", [&k] { return k.lastReward().text; });

  r.addOperation(c + "OpenCase", [&k](const Args& a) { k.OpenCase(a.intAt(0)); });
  r.addOperation(c + "AddCase", [&k](const Args& a) {
    int type = a.intAt(0);
    // The cast would accept any integer, and payOut() has no branch for a value such as 7, so
    // opening that case would use it up and pay nothing. Values outside 0 to 3 are therefore
    // dropped.
    if (type >= 0 && type <= 3) k.AddCase(Case::Type(type));
  });
  if (dev) {
    r.addOperation(c + "AddAdminCase", [&k](const Args& a) { k.AddAdminCase(a.intAt(0)); });
  }
}

void registerSettingsAutomation(Settings& s, engine::Registry& r) {
  const std::string c = "Settings.";
  addObject(r, c + "Steers", s.Steers);
  addObject(r, c + "Gyro", s.Gyro);
  addObject(r, c + "Wheel", s.Wheel);
  addObject(r, c + "MusicSlider", s.MusicSlider);
  addObject(r, c + "Burnout_Toggle", s.Burnout_Toggle);
  addObject(r, c + "Gear_Toggle", s.Gear_Toggle);
  addObject(r, c + "Assist_Toggle", s.Assist_Toggle);

  // Runs to kSlots rather than to the vector's size, so all four names exist even when the scene
  // configured fewer slots. The getter checks the size on each call and reads "0" until slot() has
  // grown the vector; i is captured by value because the loop variable is gone by then.
  for (size_t i = 0; i < size_t(Settings::kSlots); ++i) {
    r.addField(indexed(c + "SetInt", i),
               [&s, i] { return i < s.SetInt.size() ? std::to_string(s.SetInt[i]) : "0"; });
  }
  r.addField(c + "CounterSteerAssist", [&s] { return std::to_string(s.CounterSteerAssist); });
  r.addField(c + "MusicVolume", [&s] { return fmt::general(s.MusicVolume); });

  r.addOperation(c + "ControllerType", [&s](const Args& a) { s.ControllerType(a.intAt(0)); });
  // Takes no argument because the method reads the state of Gear_Toggle; SetAssist does the same
  // with Assist_Toggle. Set the toggle first, then run the operation.
  r.addOperation(c + "SetGearType", [&s](const Args&) { s.SetGearType(); });
  r.addOperation(c + "SetAssist", [&s](const Args&) { s.SetAssist(); });
  r.addOperation(c + "SetGearPanel", [&s](const Args& a) { s.SetGearPanel(a.objectAt(0)); });
  // The argument is the slider whose value is read, not a volume; Burnout likewise reads the
  // toggle it is given.
  r.addOperation(c + "Music_Regul", [&s](const Args& a) { s.Music_Regul(a.objectAt(0)); });
  r.addOperation(c + "Burnout", [&s](const Args& a) { s.Burnout(a.objectAt(0)); });
  r.addOperation(c + "QualitySetting", [&s](const Args& a) { s.QualitySetting(a.intAt(0)); });
}

void registerNickNameAutomation(NickName& n, engine::Registry& r) {
  addObject(r, "NickName.NickNameText", n.NickNameText);
  addObject(r, "NickName.WarningText", n.WarningText);
  // The argument is the field that receives the name. The name itself is read from NickNameText,
  // so that has to be filled beforehand.
  r.addOperation("NickName.SetNickName", [&n](const Args& a) { n.SetNickName(a.objectAt(0)); });
}

}  // namespace cs
