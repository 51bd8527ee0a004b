#include "account_service.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "secret.h"
#include "validation.h"

namespace cs::server {

namespace {

const std::string* fieldOf(const Form& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? nullptr : &it->second;
}

std::string missing(const char* name) {
  return std::string("Missing field: ") + name;
}

// Names in log lines come from the network: no control characters, bounded length.
std::string shown(const std::string& name) {
  std::string out = name.substr(0, 40);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

AccountService::AccountService(AccountDb& db, AccountOptions options) : db_(db), options_(options) {
  dummyHash_ = hashPassword("not-a-password", options_.hashCost).value_or("");
}

void AccountService::setPublicUrl(std::string url) {
  std::lock_guard lock(urlMutex_);
  publicUrl_ = std::move(url);
}

AccountService::Check AccountService::authenticate(const std::string& name,
                                                   const std::string& password, Account* out) {
  std::optional<Account> account = db_.find(name);
  if (!account) {
    if (!dummyHash_.empty()) verifyPassword(dummyHash_, password);
    return Check::WrongPassword;
  }
  if (!verifyPassword(account->passHash, password)) return Check::WrongPassword;
  if (out) *out = *account;
  if (account->banned) return Check::Barred;
  if (!account->confirmed) return Check::Unconfirmed;
  return Check::Accepted;
}

std::string AccountService::registerAccount(const Form& form) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  const std::string* json = fieldOf(form, "Json");
  const std::string* mail = fieldOf(form, "Mail");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  if (!json) return missing("Json");
  if (!mail) return missing("Mail");
  for (std::string why :
       {checkName(*name), checkPassword(*pass), checkMail(*mail), checkProfile(*json)}) {
    if (!why.empty()) return why;
  }

  Account a;
  a.name = *name;
  a.mail = *mail;
  a.profile = *json;
  a.confirmed = options_.autoConfirm;
  std::optional<std::string> hash = hashPassword(*pass, options_.hashCost);
  if (!hash) return reply::kServerError;
  a.passHash = std::move(*hash);
  std::string token = a.confirmed ? std::string() : randomToken();

  switch (db_.insert(a, token)) {
    case AccountDb::Insert::NameTaken:
      return reply::kNameTaken;
    case AccountDb::Insert::Failed:
      return reply::kServerError;
    case AccountDb::Insert::Created:
      break;
  }
  if (a.confirmed) {
    log::info("registered ", a.name, " (confirmed at once)");
  } else {
    std::string base;
    {
      std::lock_guard lock(urlMutex_);
      base = publicUrl_;
    }
    // The stand-in for the confirmation mail: the link the mail would carry.
    log::info("registered ", a.name, "; confirmation mail to ", a.mail, ": ", base,
              "/account/confirm.php?token=", token, "  (or type: confirm ", a.name, ")");
  }
  return reply::kCreated;
}

std::string AccountService::login(const Form& form) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  switch (authenticate(*name, *pass, nullptr)) {
    case Check::Accepted:
      log::info("login ", shown(*name), ": accepted");
      return reply::kAccepted;
    case Check::Barred:
      log::info("login ", shown(*name), ": barred");
      return reply::kBarred;
    case Check::Unconfirmed:
      log::info("login ", shown(*name), ": mail not confirmed");
      return reply::kUnconfirmed;
    case Check::WrongPassword:
      log::info("login ", shown(*name), ": wrong name or password");
      return reply::kWrongPassword;
  }
  return reply::kServerError;
}

const char* AccountService::refusal(Check check) {
  switch (check) {
    case Check::Accepted:
      return nullptr;
    case Check::Barred:
      return reply::kBarred;
    case Check::Unconfirmed:
      return reply::kUnconfirmed;
    case Check::WrongPassword:
      return reply::kWrongPassword;
  }
  return reply::kServerError;
}

std::string AccountService::loadData(const Form& form) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  Account a;
  if (const char* refused = refusal(authenticate(*name, *pass, &a))) return refused;
  // The record the game expects; the password member is there but always empty.
  nlohmann::ordered_json info;
  info["id"] = a.id;
  info["name"] = a.name;
  info["password"] = "";
  info["json"] = a.profile;
  log::info("profile of ", a.name, " sent");
  return info.dump();
}

std::string AccountService::saveProfile(const Form& form) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  const std::string* json = fieldOf(form, "Json");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  if (!json) return missing("Json");
  Account a;
  if (const char* refused = refusal(authenticate(*name, *pass, &a))) return refused;
  if (std::string why = checkProfile(*json); !why.empty()) return why;
  if (!db_.saveProfile(a.id, *json)) return reply::kServerError;
  log::info("profile of ", a.name, " saved");
  return reply::kSaved;
}

std::string AccountService::confirmLink(const std::string& token) {
  if (std::optional<std::string> name = db_.confirmByToken(token)) {
    log::info("mail of ", *name, " confirmed by link");
    return "Your e-mail is confirmed. You can log in now.";
  }
  return "This confirmation link is not valid.";
}

std::string AccountService::confirm(const std::string& name) {
  return db_.setConfirmed(name) ? "confirmed " + name : "no account named " + name;
}

std::string AccountService::ban(const std::string& name, bool banned) {
  if (!db_.setBanned(name, banned)) return "no account named " + name;
  return (banned ? "banned " : "unbanned ") + name;
}

}  // namespace cs::server
