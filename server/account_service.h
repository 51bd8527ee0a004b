#pragma once
// What the account paths do, apart from HTTP: register, log in, load and save the profile, and
// the operator's confirm and ban. Replies are the short texts the game reads.

#include <map>
#include <mutex>
#include <string>

#include "account_db.h"
#include "password_hash.h"

namespace cs::server {

// Replies the game acts on, and the readable ones it only shows.
namespace reply {
inline constexpr const char* kCreated = "101";
inline constexpr const char* kAccepted = "1";
inline constexpr const char* kBarred = "0";
inline constexpr const char* kWrongPassword = "Wrong name or password";
inline constexpr const char* kUnconfirmed = "Please confirm your e-mail first";
inline constexpr const char* kNameTaken = "This name is already taken";
inline constexpr const char* kSaved = "Saved";
inline constexpr const char* kServerError = "The server could not do that, please try later";
}  // namespace reply

// Form fields by name, as they arrived. Passwords inside are wiped by the caller.
using Form = std::multimap<std::string, std::string>;

struct AccountOptions {
  bool autoConfirm = false;
  HashCost hashCost = HashCost::interactive();
};

class AccountService {
 public:
  AccountService(AccountDb& db, AccountOptions options);

  // The address put in front of confirmation links ("https://127.0.0.1:8443").
  void setPublicUrl(std::string url);

  std::string registerAccount(const Form& form);  // Name, Pass, Json, Mail
  std::string login(const Form& form);            // Name, Pass
  std::string loadData(const Form& form);         // Name, Pass: PlayerInfo JSON
  std::string saveProfile(const Form& form);      // Name, Pass, Json
  std::string confirmLink(const std::string& token);

  // Operator commands; each returns the line to print.
  std::string confirm(const std::string& name);
  std::string ban(const std::string& name, bool banned = true);

 private:
  enum class Check { Accepted, Barred, WrongPassword, Unconfirmed };
  // Verifies name and password; a name without an account costs the same time as a wrong
  // password, so probing for names gains nothing.
  Check authenticate(const std::string& name, const std::string& password, Account* out);
  // The reply to a request whose name and password did not let it through; null when they did.
  static const char* refusal(Check check);

  AccountDb& db_;
  AccountOptions options_;
  std::string dummyHash_;
  std::string publicUrl_;
  std::mutex urlMutex_;
};

}  // namespace cs::server
