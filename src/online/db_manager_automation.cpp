// The account client's names for the automation mode: "DBmanager.<Field>" for its widgets,
// "DBmanager.<Op>" for its operations. The password never appears as a field.

#include "online/db_manager.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace cs {

// Reads the widget pointers once, at the call, so the scene must have filled in the fields
// beforehand. A pointer changed later does not alter what the registry was given.
void registerDBmanagerAutomation(DBmanager& db, engine::Registry& registry) {
  const std::pair<const char*, SceneObject*> widgets[] = {
      {"NameText", db.NameText},
      {"IDtext", db.IDtext},
      {"VerifyText", db.VerifyText},
      {"LoginText", db.LoginText},
      {"PasswordText", db.PasswordText},
      {"LoginAccountText", db.LoginAccountText},
      {"PasswordAccountText", db.PasswordAccountText},
      {"MailText", db.MailText},
      {"ErrorPrefabReg", db.ErrorPrefabReg},
      {"ErrorPrefabLog", db.ErrorPrefabLog},
      {"RegistrPanel", db.RegistrPanel},
      {"AfterReg", db.AfterReg},
      {"BeforeReg", db.BeforeReg},
      {"VerifyPanel", db.VerifyPanel},
      {"LogInPanel", db.LogInPanel},
      {"ErrorText", db.ErrorText},
  };
  for (const auto& [name, object] : widgets) {
    // A widget the scene did not set gets no name in the registry.
    if (object) registry.addObject(std::string("DBmanager.") + name, *object);
  }

  // The operations and fields below keep this pointer, so the component must outlive their use by
  // the registry.
  DBmanager* d = &db;
  // Operations call the same methods as the screens, so a scripted registration or login passes
  // the same input checks and reads the text from the widgets.
  registry.addOperation("DBmanager.SetLogin", [d](const engine::Args&) { d->SetLogin(); });
  registry.addOperation("DBmanager.Login", [d](const engine::Args&) { d->Login(); });
  registry.addOperation("DBmanager.LogOut", [d](const engine::Args&) { d->LogOut(); });
  registry.addOperation("DBmanager.Save", [d](const engine::Args&) { d->Save(); });
  registry.addOperation("DBmanager.AllSoundsOff", [d](const engine::Args&) { d->AllSoundsOff(); });
  registry.addOperation("DBmanager.AllSoundsOn", [d](const engine::Args&) { d->AllSoundsOn(); });
  // Takes the message first and the panel object second.
  registry.addOperation("DBmanager.ShowError",
                        [d](const engine::Args& a) { d->ShowError(a.textAt(0), a.objectAt(1)); });
  registry.addOperation("DBmanager.LoadUser",
                        [d](const engine::Args& a) { d->LoadUser(a.textAt(0)); });

  // Fields are computed at each read, so a script sees the current state rather than the one at
  // registration.
  registry.addField("DBmanager.IsLogIn",
                    [d] { return std::string(d->IsLogIn ? "true" : "false"); });
  registry.addField("DBmanager.userName", [d] { return d->userName; });
  // Filled from the last profile that applyUser accepted; a refused reply leaves both values
  // unchanged.
  registry.addField("DBmanager.PlInfo.id", [d] { return std::to_string(d->PlInfo.id); });
  registry.addField("DBmanager.PlInfo.name", [d] { return d->PlInfo.name; });
}

}  // namespace cs
