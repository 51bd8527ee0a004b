#pragma once
// What the account paths do, apart from HTTP: register, log in, load and save the profile, and
// the operator's confirm and ban. Replies are the short texts the game reads.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "account_db.h"
#include "hash_pool.h"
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
inline constexpr const char* kTryLater = "Too many attempts, please try again later";
}  // namespace reply

// Form fields by name, as they arrived. Passwords inside are wiped by the caller.
using Form = std::multimap<std::string, std::string>;

// How much one address and one account may try. Counters live in the store, so every server
// instance on it shares them.
struct Limits {
  int registrationsPerMinute = 5;  // per address
  int authPerMinute = 60;          // password-checked requests per address
  // Per account: this many wrong passwords in a row are checked; then each further one locks the
  // account for lockSeconds × 2^(failures − freeFailures), at most maxLockSeconds. A lock ends by
  // itself; the right password is refused while it lasts. Failures older than forgetSeconds
  // start the count afresh.
  int freeFailures = 10;
  int64_t lockSeconds = 60;
  int64_t maxLockSeconds = 3600;
  int64_t forgetSeconds = 900;
};

struct AccountOptions {
  bool autoConfirm = false;
  HashCost hashCost = HashCost::interactive();
  Limits limits = {};
  int hashThreads = 4;           // Argon2id checks at once; each takes hashCost.memBytes
  int hashQueue = 64;            // waiting checks past which requests get 503
  bool logConfirmLinks = false;  // put the confirmation link (token, mail) into the log
  std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;
};

class AccountService {
 public:
  AccountService(AccountDb& db, AccountOptions options);

  // The address put in front of confirmation links ("https://127.0.0.1:8443").
  void setPublicUrl(std::string url);

  // `address` is the client's, for its per-address limits (none when empty). These throw
  // ServerBusy when the password checks are queued past their bound.
  std::string registerAccount(const Form& form,
                              const std::string& address = {});          // Name, Pass, Json, Mail
  std::string login(const Form& form, const std::string& address = {});  // Name, Pass
  std::string loadData(const Form& form, const std::string& address = {});     // PlayerInfo JSON
  std::string saveProfile(const Form& form, const std::string& address = {});  // Name, Pass, Json
  std::string confirmLink(const std::string& token);

  // Operator commands; each returns the line to print.
  std::string confirm(const std::string& name);
  std::string ban(const std::string& name, bool banned = true);

  // The password checks, for tests that count them.
  const HashPool& hashPool() const { return pool_; }

 private:
  enum class Check { Accepted, Barred, WrongPassword, Unconfirmed, TryLater };
  // Verifies name and password; a name without an account costs the same time as a wrong
  // password, so probing for names gains nothing. A locked account, or an address past its
  // limit, gets TryLater without a check.
  Check authenticate(const std::string& name, const std::string& password,
                     const std::string& address, Account* out);
  // One more request of `kind` from `address` this minute; false past `limit`.
  bool withinLimit(const char* kind, const std::string& address, int limit);
  int64_t now() const;
  // The reply to a request whose name and password did not let it through; null when they did.
  static const char* refusal(Check check);

  AccountDb& db_;
  AccountOptions options_;
  HashPool pool_;
  VerifiedCache verified_;
  std::atomic<uint32_t> hits_{0};
  std::string dummyHash_;
  std::string publicUrl_;
  std::mutex urlMutex_;
};

}  // namespace cs::server
