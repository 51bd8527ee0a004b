#pragma once
// The garage's client of the account server: registration, login, the automatic login of later
// starts, the profile download after a login, the upload on pause, and logging out. The profile
// travels as the JSON of the garage's save record; Menu hands it over through LoadSave, SaveAll
// and RestartScene.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "online/player_info.h"
#include "online/secure_int.h"
#include "platform/engine/component.h"

namespace cs {

namespace engine {
class SceneObject;
class AudioSource;
class Registry;
}  // namespace engine
namespace net {
class HttpClient;
class RequestGroup;
struct Response;
}  // namespace net
namespace secure {
class Sealer;
}
using engine::SceneObject;
class Menu;

class DBmanager : public engine::Component {
 public:
  using PlayerInfo = cs::PlayerInfo;
  using SecureInt = cs::SecureInt;

  static DBmanager* Instance;

  // --- fields, in the order the scene configures them -----------------------------------------
  std::string userName;
  std::string password;                     // typed at registration; wiped once the request is sent
  SceneObject* NameText = nullptr;          // text
  SceneObject* IDtext = nullptr;            // text
  SceneObject* VerifyText = nullptr;        // text
  SceneObject* LoginText = nullptr;         // input
  SceneObject* PasswordText = nullptr;      // input
  SceneObject* LoginAccountText = nullptr;  // input
  SceneObject* PasswordAccountText = nullptr;  // input
  SceneObject* MailText = nullptr;             // input
  SceneObject* ErrorPrefabReg = nullptr;       // message panel of the registration screen
  SceneObject* ErrorPrefabLog = nullptr;       // message panel of the login screen
  SceneObject* RegistrPanel = nullptr;
  SceneObject* AfterReg = nullptr;
  SceneObject* BeforeReg = nullptr;
  SceneObject* VerifyPanel = nullptr;
  SceneObject* LogInPanel = nullptr;
  SceneObject* ErrorText = nullptr;  // text, shown in whichever message panel is up
  Menu* MenuScript = nullptr;
  PlayerInfo PlInfo;
  bool IsLogIn = false;
  engine::AudioSource* DriftSource = nullptr;
  engine::AudioSource* MusicSource = nullptr;

  static constexpr const char* kBadInput = "Your data does not meet the requirements!";
  static constexpr int kNameMin = 3, kNameMax = 9, kPasswordMin = 6, kPasswordMax = 10;

  DBmanager();
  ~DBmanager() override;

  void onCreate() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  // --- screen operations --------------------------------------------------------------------
  void SetLogin();
  void Login();
  void LogOut();
  void Save();
  void ShowError(const std::string& Error, SceneObject* ErrorPrefab);
  void AllSoundsOff();
  void AllSoundsOn();
  // Applies a received PlayerInfo JSON text (the profile download calls it).
  void LoadUser(const std::string& InfoString);

  // Whether a name and a password of the registration and login screens may be sent.
  static bool validInputs(const std::string& name, const std::string& pass);
  // The refusal shown for bad inputs: the general line, then the rule of each field that breaks
  // its own.
  static std::string inputRules(const std::string& name, const std::string& pass);
  // A transport error as the player reads it: offline says how to set a server.
  static std::string transportMessage(const std::string& error);

 private:
  class Secret;  // a plain password that is wiped when the last task holding it ends

  void RegisterUser(const std::string& mail);
  void LoginUser(std::shared_ptr<Secret> typed);
  void AutoLogIn();
  void LoadUserData(std::shared_ptr<Secret> typed);
  void SaveUserData();
  // Applies the download; with `typed`, the password is sealed only once the profile is stored.
  bool applyUser(const std::string& InfoString, const Secret* typed);

  // Starts a post to `path` of the account server, or reports offline through `callback`.
  void post(const char* path, const std::vector<std::pair<std::string, std::string>>& fields,
            std::function<void(const net::Response&)> callback);
  // Save-all first, so what travels is the profile as it is now.
  std::string currentProfileJson();
  const secure::Sealer* sealer() const;

  std::unique_ptr<net::RequestGroup> requests_;
};

// Registers the account client's widgets, operations and fields for the automation mode.
void registerDBmanagerAutomation(DBmanager& db, engine::Registry& registry);

}  // namespace cs
