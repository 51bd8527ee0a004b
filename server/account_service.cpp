/*
 * Turns form fields into account operations and picks the reply text for each outcome. Login,
 * loading and saving share authenticate, which goes through the address limit, the account's lock,
 * the cache of verified passwords and last the hash pool, so the costly check comes after the
 * cheap refusals. Registration likewise checks its fields and the limit before it hashes. Accounts
 * and counters live in the store; this class keeps the cache, the pool and the public URL, which
 * has to be set before a registration whose logged link should carry it.
 */
#include "account_service.h"

#include <nlohmann/json.hpp>

#include "log_field.h"
#include "platform/core/log.h"
#include "secret.h"
#include "validation.h"

namespace cs::server {

namespace {

// Null means the field did not come, while an empty field gives a pointer to an empty string. The
// pointer lasts as long as the form.
const std::string* fieldOf(const Form& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? nullptr : &it->second;
}

// 9 units of UTF-16 take at most 36 bytes of UTF-8.
constexpr size_t kMaxNameBytes = 64;

std::string missing(const char* name) {
  return std::string("Missing field: ") + name;
}

// Names in log lines come from the network.
std::string shown(const std::string& name) {
  return logField(name, 20);
}

// Addresses of one IPv6 /64 are one client to the limits: anyone holding one holds them all.
std::string clientOf(const std::string& address) {
  if (address.find(':') == std::string::npos) return address;
  std::string out;
  int groups = 0;
  // Keeps the first four groups: a:b:c:d:e:f:g:h gives a:b:c:d:/64. At a double colon it stops
  // before adding it, so a:b::h gives a:b/64.
  for (size_t i = 0; i < address.size() && groups < 4; ++i) {
    if (address[i] == ':') {
      ++groups;
      if (i + 1 < address.size() && address[i + 1] == ':') break;  // "::" fills with zeros
    }
    out += address[i];
  }
  return out + "/64";
}

}  // namespace

// pool_ reads options_, not the moved-from parameter, and relies on options_ being declared before
// it.
AccountService::AccountService(AccountDb& db, AccountOptions options)
    : db_(db), options_(std::move(options)), pool_(options_.hashThreads, options_.hashQueue) {
  // Has the same cost as new accounts' hashes, so that checking against it takes as long.
  dummyHash_ = hashPassword("not-a-password", options_.hashCost).value_or("");
}

int64_t AccountService::now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch())
      .count();
}

bool AccountService::withinLimit(const char* kind, const std::string& address, int limit) {
  if (address.empty()) return true;
  int64_t t = now();
  // Every name guessed and address seen leaves a counter: the old ones go now and then.
  if (++hits_ % 4096 == 0)
    db_.pruneLimits(t - std::max<int64_t>(3600, options_.limits.forgetSeconds), t);
  int hits = db_.hit(std::string(kind) + ":" + clientOf(address), t, t - 59);
  if (hits <= limit) return true;
  // Logs once per window: with a limit of 60 the 61st request is logged, and later ones are
  // refused silently.
  if (hits == limit + 1)
    log::warn("limit: ", kind, " from ", logField(address), " past ", limit, " a minute");
  return false;
}

void AccountService::setPublicUrl(std::string url) {
  std::lock_guard lock(urlMutex_);
  publicUrl_ = std::move(url);
}

// A right password fills out even for Barred and Unconfirmed, so callers have to look at the
// result before using it.
AccountService::Check AccountService::authenticate(const std::string& name,
                                                   const std::string& password,
                                                   const std::string& address, Account* out) {
  if (!withinLimit("auth", address, options_.limits.authPerMinute)) return Check::TryLater;
  // No account has a name that long or that is not UTF-8: nothing to check or count.
  if (name.size() > kMaxNameBytes) return Check::WrongPassword;
  // Without the cast, UTF-8 bytes past 0x7F would be negative where char is signed, and names
  // holding them would be refused here.
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return Check::WrongPassword;
  }
  std::optional<std::string> key = nameKey(name);
  if (!key) return Check::WrongPassword;
  // Built from the folded key, so the spellings of one name share one budget. Names without an
  // account are counted the same way.
  const std::string lockKey = "acct:" + *key;
  const Limits& lim = options_.limits;
  int64_t t = now();
  FailureState state = db_.failures(lockKey);
  // A locked account is refused before any hash is checked, whatever the password.
  if (state.lockedUntil > t) return Check::TryLater;

  std::optional<Account> account = db_.find(name);
  // A cached password skips both the count and the hash, but the lock above still holds for it.
  bool ok = account && verified_.contains(account->id, account->passHash, password, t);
  if (!ok) {
    // Every check is counted as a failure before it runs, so requests racing each other cannot
    // check more passwords than the budget: the one that reaches it locks the account first,
    // and past it only the first request after a lock has ended may check (and re-locks).
    int n = db_.addFailure(lockKey, t, t - lim.forgetSeconds);
    if (n >= lim.freeFailures) {
      // With the default limits, failure 10 locks for 60 s, 11 for 120 s and 15 for 1920 s; 16
      // would give 3840 s and is cut to 3600. The shift stops at 20 places, so a long run of
      // failures cannot overflow it.
      int64_t lock =
          std::min(lim.lockSeconds << std::min(n - lim.freeFailures, 20), lim.maxLockSeconds);
      if (n == lim.freeFailures) {
        // This request still gets its check. If the password is right, clearFailures below lifts
        // the lock again.
        db_.lockUntil(lockKey, t + lock);
      } else if (!db_.claimLock(lockKey, t, t + lock)) {
        // A refused request checked no password, so it must not make the next lock longer.
        db_.undoFailure(lockKey);
        return Check::TryLater;
      }
    }
    try {
      // The verification stands first so that it runs without an account too; the account test
      // after it then makes the result false.
      ok = pool_.verify(account ? account->passHash : dummyHash_, password) && account;
    } catch (const ServerBusy&) {
      db_.undoFailure(lockKey);
      throw;
    }
    if (!ok) {
      if (n == lim.freeFailures)
        log::warn("login ", shown(name), ": ", n, " wrong passwords in a row, locked for ",
                  lim.lockSeconds, " s");
      return Check::WrongPassword;
    }
    verified_.add(account->id, account->passHash, password, t);
    // state was read before this request was counted. Without this line, a first try that succeeds
    // would leave its own failure behind.
    state.failures = n;
  }
  if (state.failures > 0) db_.clearFailures(lockKey);
  if (out) *out = *account;
  // Reached only with the right password, so a wrong guess learns nothing of a ban. Barred goes
  // first, also for an unconfirmed account.
  if (account->banned) return Check::Barred;
  if (!account->confirmed) return Check::Unconfirmed;
  return Check::Accepted;
}

std::string AccountService::registerAccount(const Form& form, const std::string& address) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  const std::string* json = fieldOf(form, "Json");
  const std::string* mail = fieldOf(form, "Mail");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  if (!json) return missing("Json");
  if (!mail) return missing("Mail");
  // The four checks all run, but the first complaint in this order is the reply. Bad input ends
  // here and uses up none of the address's registrations.
  for (std::string why :
       {checkName(*name), checkPassword(*pass), checkMail(*mail), checkProfile(*json)}) {
    if (!why.empty()) return why;
  }
  if (!withinLimit("register", address, options_.limits.registrationsPerMinute))
    return reply::kTryLater;

  Account a;
  a.name = *name;
  a.mail = *mail;
  a.profile = *json;
  a.confirmed = options_.autoConfirm;
  // Nothing is stored yet, so ServerBusy thrown here leaves no half-made account.
  std::optional<std::string> hash = pool_.hash(*pass, options_.hashCost);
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
    log::info("registered ", shown(a.name), " (confirmed at once)");
  } else if (options_.logConfirmLinks) {
    std::string base;
    {
      std::lock_guard lock(urlMutex_);
      base = publicUrl_;
    }
    // The stand-in for the confirmation mail: the link the mail would carry.
    log::info("registered ", shown(a.name), "; confirmation mail to ", logField(a.mail, 254), ": ",
              base, "/account/confirm.php?token=", token, "  (or type: confirm ", shown(a.name),
              ")");
  } else {
    log::info("registered ", shown(a.name), "; awaiting mail confirmation (type: confirm ",
              shown(a.name), ")");
  }
  return reply::kCreated;
}

std::string AccountService::login(const Form& form, const std::string& address) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  switch (authenticate(*name, *pass, address, nullptr)) {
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
    case Check::TryLater:
      log::info("login ", shown(*name), ": refused for now (too many attempts)");
      return reply::kTryLater;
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
    case Check::TryLater:
      return reply::kTryLater;
  }
  return reply::kServerError;
}

std::string AccountService::loadData(const Form& form, const std::string& address) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  Account a;
  if (const char* refused = refusal(authenticate(*name, *pass, address, &a))) return refused;
  // The record the game expects; the password member is there but always empty.
  nlohmann::ordered_json info;
  info["id"] = a.id;
  info["name"] = a.name;
  info["password"] = "";
  // The profile goes in as a string with its JSON escaped, not as a nested object.
  info["json"] = a.profile;
  log::info("profile of ", shown(a.name), " sent");
  return info.dump();
}

std::string AccountService::saveProfile(const Form& form, const std::string& address) {
  const std::string* name = fieldOf(form, "Name");
  const std::string* pass = fieldOf(form, "Pass");
  const std::string* json = fieldOf(form, "Json");
  if (!name) return missing("Name");
  if (!pass) return missing("Pass");
  if (!json) return missing("Json");
  Account a;
  if (const char* refused = refusal(authenticate(*name, *pass, address, &a))) return refused;
  if (std::string why = checkProfile(*json); !why.empty()) return why;
  if (!db_.saveProfile(a.id, *json)) return reply::kServerError;
  log::info("profile of ", shown(a.name), " saved");
  return reply::kSaved;
}

std::string AccountService::confirmLink(const std::string& token) {
  // The first use clears the token, so opening the link again gives the other text.
  if (std::optional<std::string> name = db_.confirmByToken(token)) {
    log::info("mail of ", shown(*name), " confirmed by link");
    return "Your e-mail is confirmed. You can log in now.";
  }
  return "This confirmation link is not valid.";
}

std::string AccountService::confirm(const std::string& name) {
  return db_.setConfirmed(name) ? "confirmed " + name : "no account named " + name;
}

std::string AccountService::ban(const std::string& name, bool banned) {
  // Works from the next request on, even for a cached password, since authenticate reads the
  // account from the store each time.
  if (!db_.setBanned(name, banned)) return "no account named " + name;
  return (banned ? "banned " : "unbanned ") + name;
}

}  // namespace cs::server
