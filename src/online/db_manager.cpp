// The account client: start-up, the screens' operations, and what each server reply does.

#include "online/db_manager.h"

#include "online/online_services.h"
#include "online/reply_text.h"
#include "platform/codec/json_record.h"
#include "platform/core/log.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/secure/saved_password.h"
#include "platform/secure/sealer.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/profile_aside.h"
#include "profile/save_record.h"
#include "profile/stage.h"

namespace cs {

namespace {

constexpr const char* kRegisterPath = "/account/register.php";
constexpr const char* kLoginPath = "/account/login.php";
constexpr const char* kLoadPath = "/account/LoadData.php";
constexpr const char* kSavePath = "/account/UserInfo.php";

// Null both for a missing object and for an object without an input field, so callers need a
// single test.
engine::InputField* input(SceneObject* o) {
  return o ? o->getComponent<engine::InputField>() : nullptr;
}

std::string inputText(SceneObject* o) {
  engine::InputField* f = input(o);
  return f ? f->text() : std::string();
}

// Overwrites a password field's text in place before emptying it, so the typed characters do
// not linger in the field's buffer.
void clearSecretInput(SceneObject* o) {
  engine::InputField* f = input(o);
  if (!f) return;
  f->setText(std::string(f->text().size(), '*'));
  f->setText("");
}

// The form holds its own copy of the password, separate from the string it was built from. Callers
// run this after post() returns, because post() still reads the fields.
void wipeField(net::FormFields& fields, std::string_view name) {
  for (auto& [n, v] : fields) {
    if (n == name) secure::wipe(v);
  }
}

// A reply shown to the player or logged: bounded, so a runaway server cannot flood either.
std::string shown(const std::string& text) {
  return online::shortened(text, 200);
}

}  // namespace

// Held through a shared pointer, so the login callback and the profile download use one buffer.
// Copying is deleted because a second buffer would need its own wipe.
class DBmanager::Secret {
 public:
  explicit Secret(std::string t) : text(std::move(t)) {}
  ~Secret() { secure::wipe(text); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  std::string text;
};

DBmanager* DBmanager::Instance = nullptr;

DBmanager::DBmanager() = default;

DBmanager::~DBmanager() {
  secure::wipe(password);
  if (Instance == this) Instance = nullptr;
}

const secure::Sealer* DBmanager::sealer() const {
  return scene().engine().service<secure::Sealer>();
}

// Both limits are inclusive and counted with textUnits rather than bytes. A name of 9 units
// passes, but with a password of 5 units the pair is refused, since the password minimum is 6.
bool DBmanager::validInputs(const std::string& name, const std::string& pass) {
  std::size_t n = online::textUnits(name), p = online::textUnits(pass);
  return n >= kNameMin && n <= kNameMax && p >= kPasswordMin && p <= kPasswordMax;
}

// Uses the same counts and limits as validInputs, so the two must change together. A name of 2
// units with a valid password yields the general line plus "The name must be 3 to 9 characters (2
// typed)."; the password adds no line.
std::string DBmanager::inputRules(const std::string& name, const std::string& pass) {
  std::size_t n = online::textUnits(name), p = online::textUnits(pass);
  std::string out = kBadInput;
  auto rule = [&out](const char* field, std::size_t got, int lo, int hi) {
    if (got >= std::size_t(lo) && got <= std::size_t(hi)) return;
    out += "\n" + std::string(field) + " must be " + std::to_string(lo) + " to " +
           std::to_string(hi) + " characters (" + std::to_string(got) + " typed).";
  };
  rule("The name", n, kNameMin, kNameMax);
  rule("The password", p, kPasswordMin, kPasswordMax);
  return out;
}

// Recognises offline by comparing with the exact text that post() puts in its own response when
// there is no request group. Other errors are quoted, shortened, inside the general message.
std::string DBmanager::transportMessage(const std::string& error) {
  if (error == online::kOffline) {
    return "Playing offline: no account server is set.\nSet \"accountServer\" in settings.json "
           "in the data folder, or start the game with --account-server https://HOST:PORT.";
  }
  return "The account server cannot be reached (" + shown(error) +
         ").\nCheck your connection and the server address, then try again.";
}

// Chooses what a start shows from the stored keys: the registration offer for a new player, the
// account view with an automatic login for a registered one, or the login panel while a mail
// confirmation is pending.
void DBmanager::onCreate() {
  Instance = this;
  engine::Engine& engine = scene().engine();
  store::PreferenceStore& store = engine.store();
  if (net::HttpClient* http = engine.service<net::HttpClient>()) {
    requests_ = std::make_unique<net::RequestGroup>(*http);
  }
  secure::SavedPassword saved(store, sealer());
  // Runs before the branches below, because they and AutoLogIn look at the saved password.
  saved.migrate();

  // With no account server set the game plays offline: the registration offer stays closed
  // (the account button still opens it, and it says why nothing can be sent).
  bool online = !online::netSettings(engine).accountServer.empty();
  if (online && !store.hasKey(keys::RegistYes) && !store.hasKey(keys::FirstAuth)) {
    stage::show(RegistrPanel, true);
    stage::show(BeforeReg, true);
    AllSoundsOff();
  } else if (store.hasKey(keys::RegistYes) && saved.present() && store.hasKey(keys::NickNameAcc) &&
             !store.hasKey(keys::IsVerife)) {
    // The account view below does not wait for the server's answer. IsLogIn stays false until the
    // reply is 1, so Save() uploads nothing before then.
    AutoLogIn();
    stage::show(RegistrPanel, false);
    stage::show(BeforeReg, false);
    stage::show(AfterReg, true);
    stage::setText(NameText, "NAME: " + store.getString(keys::NickNameAcc));
    stage::setText(IDtext, "ID: " + std::to_string(store.getInt(keys::AccId)));
    AllSoundsOn();
  }
  // Set by a registration that waits for mail confirmation. It comes after the branches above so
  // that it can close a registration panel they opened, and the key is deleted so the login panel
  // is forced open just once.
  if (store.hasKey(keys::IsVerife)) {
    stage::show(LogInPanel, true);
    store.deleteKey(keys::IsVerife);
    stage::show(RegistrPanel, false);
  }
}

void DBmanager::onDestroy() {
  requests_.reset();
  secure::wipe(password);
  if (Instance == this) Instance = nullptr;
}

void DBmanager::onApplicationPause(bool paused) {
  // Uploads when the pause begins, not when the game resumes.
  if (paused) Save();
}

// --- screen operations --------------------------------------------------------------------------

void DBmanager::SetLogin() {
  std::string name = inputText(LoginText);
  std::string pass = inputText(PasswordText);
  bool valid = validInputs(name, pass);
  std::string rules = valid ? std::string() : inputRules(name, pass);
  // The rules text is built first because it needs the password; this copy is then wiped on both
  // the valid and the refused path.
  secure::wipe(pass);
  if (!valid) {
    ShowError(rules, ErrorPrefabLog);
    return;
  }
  userName = name;
  // Read from the field again, since the copy used for checking is already wiped. The field may be
  // cleared only after this.
  password = inputText(PasswordText);
  clearSecretInput(PasswordText);
  RegisterUser(inputText(MailText));
}

void DBmanager::Login() {
  std::string name = inputText(LoginAccountText);
  auto typed = std::make_shared<Secret>(inputText(PasswordAccountText));
  // A refusal returns before the field is cleared, so the player can correct what was typed. The
  // Secret is wiped on return, as nothing else holds it yet.
  if (!validInputs(name, typed->text)) {
    ShowError(inputRules(name, typed->text), ErrorPrefabLog);
    return;
  }
  userName = name;
  clearSecretInput(PasswordAccountText);
  LoginUser(std::move(typed));
}

// Removes the local profile along with the account keys, so a caller that wants to keep the
// profile must copy it first, as AutoLogIn does. The keys go before the scene reloads because
// onCreate reads them to decide whether to log in.
void DBmanager::LogOut() {
  store::PreferenceStore& store = scene().engine().store();
  for (std::string_view key :
       {keys::NickNameAcc, keys::AccId, keys::RegistYes, keys::Password, keys::SVbytes}) {
    store.deleteKey(key);
  }
  IsLogIn = false;
  if (MenuScript) {
    MenuScript->RestartScene();
  } else {
    scene().engine().loadScene(0);
  }
}

void DBmanager::Save() {
  // In this client IsLogIn becomes true only in AutoLogIn's reply. After a manual login, uploads
  // therefore start once the scene has restarted and the automatic login has succeeded.
  if (IsLogIn) SaveUserData();
}

void DBmanager::ShowError(const std::string& Error, SceneObject* ErrorPrefab) {
  stage::show(ErrorPrefab, true);
  // One label serves both panels: it goes with the panel being shown.
  if (ErrorText && ErrorPrefab && ErrorText->parent() != ErrorPrefab) {
    ErrorText->setParent(ErrorPrefab);
  }
  stage::setText(ErrorText, Error);
}

void DBmanager::AllSoundsOff() {
  if (DriftSource) DriftSource->stop();
  if (MusicSource) MusicSource->stop();
}

void DBmanager::AllSoundsOn() {
  if (DriftSource) DriftSource->play();
  if (MusicSource) MusicSource->play();
}

void DBmanager::LoadUser(const std::string& InfoString) {
  // No password is passed, so the saved one is left as it is.
  applyUser(InfoString, nullptr);
}

// --- requests -----------------------------------------------------------------------------------

void DBmanager::post(const char* path, const net::FormFields& fields,
                     std::function<void(const net::Response&)> callback) {
  // Here the callback runs before post() returns, whereas a real request answers through the
  // group. Callers must therefore have their state ready before they call, and they handle offline
  // in the same place as a transport error.
  if (!requests_) {
    net::Response offline;
    offline.error = online::kOffline;
    callback(offline);
    return;
  }
  std::string url = net::joinUrl(online::netSettings(scene().engine()).accountServer, path);
  requests_->postForm(url, fields, std::move(callback));
}

std::string DBmanager::currentProfileJson() {
  // Without a Menu there is no record to read, so a default one is encoded and the form still
  // carries JSON.
  if (!MenuScript) return codec::toJson(GarageSave{});
  MenuScript->SaveAll(false);
  return codec::toJson(MenuScript->sv);
}

void DBmanager::RegisterUser(const std::string& mail) {
  net::FormFields fields = {
      {"Name", userName}, {"Pass", password}, {"Json", currentProfileJson()}, {"Mail", mail}};
  // The form already has its copy, so the member can be wiped before the request starts.
  secure::wipe(password);
  post(kRegisterPath, fields, [this, mail](const net::Response& r) {
    if (!r.ok) {
      log::warn("Ошибка ", r.error);
      ShowError(transportMessage(r.error), ErrorPrefabReg);
      return;
    }
    // The reply is shown before it is interpreted, so a text message from the server reaches the
    // player. For "101" the panel opens here, then the code opens the verification panel and
    // closes this one again; another number leaves the message up.
    ShowError(shown(r.body), ErrorPrefabReg);
    std::optional<int32_t> reply = online::parseIntReply(r.body);
    if (!reply) return;
    SecureInt code(*reply);
    if (code.GetValue() != 101) return;
    stage::show(VerifyPanel, true);
    stage::setText(VerifyText, " We sent you a message on " + mail + " , please confirm your mail");
    stage::show(ErrorPrefabReg, false);
    // Only the key's presence matters: onCreate tests hasKey and not the value, so 0 still brings
    // up the login panel at the next start.
    scene().engine().store().setInt(keys::IsVerife, 0);
  });
  wipeField(fields, "Pass");
}

void DBmanager::LoginUser(std::shared_ptr<Secret> typed) {
  net::FormFields fields = {{"Name", userName}, {"Pass", typed->text}};
  // Capturing the Secret keeps the password alive until the reply, because the profile download
  // that follows a successful login has to send it again.
  post(kLoginPath, fields, [this, typed](const net::Response& r) {
    if (!r.ok) {
      log::warn("Ошибка ", r.error);
      ShowError(transportMessage(r.error), ErrorPrefabLog);
      return;
    }
    ShowError(shown(r.body), ErrorPrefabLog);
    std::optional<int32_t> reply = online::parseIntReply(r.body);
    if (!reply) return;
    SecureInt code(*reply);
    store::PreferenceStore& store = scene().engine().store();
    // A device that already has a registered account goes no further, even on code 1. LogOut
    // deletes RegistYes and so makes another login possible.
    if (code.GetValue() != 1 || store.hasKey(keys::RegistYes)) return;
    log::info("Вход в аккаунт выполнен!");
    // Left in place, this key would make onCreate skip the automatic login after the restart.
    store.deleteKey(keys::IsVerife);
    LoadUserData(typed);
  });
  wipeField(fields, "Pass");
}

void DBmanager::AutoLogIn() {
  store::PreferenceStore& store = scene().engine().store();
  std::optional<std::string> saved = secure::SavedPassword(store, sealer()).read();
  if (!saved) {
    log::warn("Account: the saved password cannot be read; no automatic login");
    return;
  }
  // Captured by the callback, so userName changes only once the server has accepted this name.
  std::string name = store.getString(keys::NickNameAcc);
  net::FormFields fields = {{"Name", name}, {"Pass", *saved}};
  secure::wipe(*saved);
  post(kLoginPath, fields, [this, name](const net::Response& r) {
    if (!r.ok) {
      log::warn("Ошибка ", r.error);
      return;
    }
    std::optional<int32_t> reply = online::parseIntReply(r.body);
    // Text that is not a number must not count as 0, because 0 logs the player out and deletes the
    // local profile.
    if (!reply) return;
    SecureInt code(*reply);
    store::PreferenceStore& prefs = scene().engine().store();
    // The password key is tested again because a logout may have removed it while the request was
    // under way. Code 1 logs in, 0 bars the account, and another value, such as 2, changes
    // nothing.
    if (code.GetValue() == 1 && prefs.hasKey(keys::Password)) {
      log::info("Автоматический вход в аккаунт выполнен!");
      IsLogIn = true;
      userName = name;
    } else if (code.GetValue() == 0) {
      log::info("Бан чучело");
      // The rule deletes the local profile; a wrong or forged reply must not destroy it.
      std::string profile = prefs.getString(keys::SVbytes);
      if (!profile.empty()) {
        setProfileAsideAndTell(scene().engine(), profile,
                               "The account server barred this account and logged you out");
      }
      // Must follow the copy above, since LogOut deletes SVbytes.
      LogOut();
    }
  });
  wipeField(fields, "Pass");
}

void DBmanager::LoadUserData(std::shared_ptr<Secret> typed) {
  net::FormFields fields = {{"Name", userName}, {"Pass", typed->text}};
  post(kLoadPath, fields, [this, typed](const net::Response& r) {
    if (!r.ok) {
      // RegistYes is not set yet at this point, so after a failed download the player can log in
      // again.
      log::warn("Ошибка ", r.error);
      return;
    }
    // The record carries a password member: the reply itself is never written to the log.
    log::info("Ответ status ", r.status, ", ", r.body.size(), " bytes");
    // The raw pointer is valid for the whole call because the callback still holds the Secret.
    applyUser(r.body, typed.get());
  });
  wipeField(fields, "Pass");
}

void DBmanager::SaveUserData() {
  store::PreferenceStore& store = scene().engine().store();
  // The typed password is not kept in memory after login, so each upload reads the saved one. A
  // failed read stops before the profile is gathered.
  std::optional<std::string> saved = secure::SavedPassword(store, sealer()).read();
  if (!saved) {
    log::warn("Account: the saved password cannot be read; the profile is not uploaded");
    return;
  }
  net::FormFields fields = {{"Name", userName}, {"Pass", *saved}, {"Json", currentProfileJson()}};
  secure::wipe(*saved);
  // Captures nothing, so the reply touches no member of this component.
  post(kSavePath, fields, [](const net::Response& r) {
    if (r.ok) {
      log::info("Ответ ", online::loggable(r.body));
    } else {
      log::warn("Ошибка ", r.error);
    }
  });
  wipeField(fields, "Pass");
}

// Makes every check before the first write: when it returns false, PlInfo, the stored profile and
// the account keys are as they were.
bool DBmanager::applyUser(const std::string& InfoString, const Secret* typed) {
  PlayerInfo info;
  codec::JsonResult parsed = codec::fromJson(InfoString, info);
  secure::wipe(info.password);  // never kept, whatever the server sent
  // Valid JSON is not enough. A record without the "json" member would otherwise go on with an
  // empty profile.
  if (!parsed || !parsed.has("json")) {
    log::warn("Account: the profile reply is not an account record (",
              parsed ? "no json member" : parsed.error, "); nothing stored");
    return false;
  }
  // A downloaded profile replaces the player's own, so only one read member for member is
  // taken; the garage's lenient reading would turn an odd member into a zero here.
  GarageSave profile;
  std::string error;
  if (!readProfileJsonExactly(info.json, profile, error)) {
    log::warn("Account: the profile in the reply is unreadable (", error, "); nothing stored");
    return false;
  }
  PlInfo = std::move(info);

  store::PreferenceStore& store = scene().engine().store();
  // Stored before LoadSave so the menu can take up the downloaded profile. SaveAll below then
  // works from that record instead of the one the menu held before.
  store.setString(keys::SVbytes, svBytesOfJson(PlInfo.json));
  if (MenuScript) MenuScript->LoadSave();
  store.setString(keys::NickNameAcc, PlInfo.name);
  store.setInt(keys::AccId, PlInfo.id);
  // Together with the name and the saved password, this is what onCreate requires for the
  // automatic login after the restart.
  store.setInt(keys::RegistYes, 1);
  // Kept only now that the profile is on the device, so a failed download leaves no password.
  if (typed) secure::SavedPassword(store, sealer()).write(typed->text);
  // The restart comes last because the new scene's onCreate reads the keys written above; that
  // start's automatic login is what sets IsLogIn.
  if (MenuScript) {
    MenuScript->SaveAll(true);
    MenuScript->RestartScene();
  } else {
    scene().engine().loadScene(0);
  }
  return true;
}

}  // namespace cs
