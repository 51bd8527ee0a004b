#pragma once
// The accounts and the shared rate-limit counters, in SQLite (one machine) or PostgreSQL (several
// server instances behind a load balancer, none of them keeping state of its own). Every
// statement binds its values; migrations run when the store is opened.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sql_backend.h"

namespace cs::server {

struct Account {
  int32_t id = 0;
  std::string name;  // as registered
  std::string mail;
  std::string passHash;
  std::string profile;  // the player's save record as JSON text
  bool confirmed = false;
  bool banned = false;
};

// A key's failed-password state (per account name).
struct FailureState {
  int failures = 0;
  int64_t lockedUntil = 0;  // seconds since the epoch
};

class AccountDb {
 public:
  // A SQLite file (":memory:" keeps everything in memory) or a "postgresql://…" URI. Throws
  // std::runtime_error when the store cannot be opened or migrated: the server must not start
  // on a broken store.
  explicit AccountDb(const std::string& target);
  ~AccountDb();
  AccountDb(const AccountDb&) = delete;
  AccountDb& operator=(const AccountDb&) = delete;

  // The schema version the store is at after opening.
  static constexpr int kSchemaVersion = 2;
  int schemaVersion();

  enum class Insert { Created, NameTaken, Failed };
  // Names are one account when their nameKey() is equal ("Bob", "bob", "Ｂｏｂ").
  Insert insert(const Account& account, const std::string& confirmToken);
  std::optional<Account> find(const std::string& name);
  bool saveProfile(int32_t id, const std::string& profile);
  // Return false when no such account exists.
  bool setConfirmed(const std::string& name);
  std::optional<std::string> confirmByToken(const std::string& token);  // the account's name
  bool setBanned(const std::string& name, bool banned);
  int count();

  // Rate limits, shared by every instance on the store. Adds one hit to `key`'s fixed window
  // that began at or after `windowStart` (else starts a new one at `now`); the hits so far.
  int hit(const std::string& key, int64_t now, int64_t windowStart);
  FailureState failures(const std::string& key);
  // One more failed password; failures (and a lock) that ended before `forgetBefore` no longer
  // count. The count.
  int addFailure(const std::string& key, int64_t now, int64_t forgetBefore);
  void undoFailure(const std::string& key);
  // Raises the lock to `until`.
  void lockUntil(const std::string& key, int64_t until);
  // Renews a lock that has ended by `now` to last until `until`; false when a lock still lasts
  // or none has been set yet (the request that reached the budget is about to set it).
  bool claimLock(const std::string& key, int64_t now, int64_t until);
  void clearFailures(const std::string& key);
  // Forgets counters untouched since `before` whose locks are over by `now`.
  void pruneLimits(int64_t before, int64_t now);

 private:
  void migrate();
  std::unique_ptr<SqlBackend> sql_;
};

}  // namespace cs::server
