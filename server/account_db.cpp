/*
 * Keeps accounts and rate counters in one SQL store, reached through a backend that is either
 * SQLite or PostgreSQL. Opening it runs the migration first, so the other methods can rely on the
 * version 2 tables. Accounts are looked up by a folded key, not by the name as typed, and a ban or
 * an operator's confirmation first goes through find to get the id. The counter methods do their
 * work in single statements, so instances sharing the store don't overwrite each other's counts,
 * and they take the time from the caller.
 */
#include "account_db.h"

#include <set>
#include <stdexcept>

#include "log_field.h"
#include "platform/core/log.h"
#include "validation.h"

namespace cs::server {

namespace {

// Version 1: the accounts table as the first release made it (SQLite) and its PostgreSQL twin.
constexpr const char* kSqliteV1 = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  mail TEXT NOT NULL,
  pass_hash TEXT NOT NULL,
  profile TEXT NOT NULL,
  confirmed INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  confirm_token TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
))sql";
// Has no UNIQUE on name, unlike the SQLite table: here only the name_key index of version 2 keeps
// names apart.
constexpr const char* kPostgresV1 = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id SERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  mail TEXT NOT NULL,
  pass_hash TEXT NOT NULL,
  profile TEXT NOT NULL,
  confirmed INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  confirm_token TEXT,
  created_at TIMESTAMPTZ NOT NULL DEFAULT now()
))sql";
constexpr const char* kTokenIndex =
    "CREATE INDEX IF NOT EXISTS accounts_token ON accounts(confirm_token)";

// Version 2: the normalised name every lookup goes by, and the shared rate-limit counters.
constexpr const char* kAddNameKey = "ALTER TABLE accounts ADD COLUMN name_key TEXT";
constexpr const char* kNameKeyIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS accounts_name_key ON accounts(name_key)";
constexpr const char* kLimits = R"sql(
CREATE TABLE IF NOT EXISTS limits (
  lkey TEXT PRIMARY KEY,
  window_start BIGINT NOT NULL DEFAULT 0,
  hits INTEGER NOT NULL DEFAULT 0,
  failures INTEGER NOT NULL DEFAULT 0,
  last_failure BIGINT NOT NULL DEFAULT 0,
  locked_until BIGINT NOT NULL DEFAULT 0
))sql";

// Starts the key of an old account whose name now folds onto another's; no new name has it.
const std::string kLegacyMark = "\x01";

// accountOf reads these by position, 0 to 6, so a column added or moved here has to change there
// too.
constexpr const char* kColumns = "id, name, mail, pass_hash, profile, confirmed, banned";

std::optional<Account> accountOf(const SqlResult& r) {
  if (!r.ok || r.rows.empty()) return std::nullopt;
  const SqlRow& row = r.rows.front();
  Account a;
  a.id = static_cast<int32_t>(sqlInt(row[0]));
  a.name = row[1].value_or("");
  a.mail = row[2].value_or("");
  a.passHash = row[3].value_or("");
  a.profile = row[4].value_or("");
  a.confirmed = sqlInt(row[5]) != 0;
  a.banned = sqlInt(row[6]) != 0;
  return a;
}

// The key a name is looked up by. Names the store already holds keep working even where the
// registration rules have since grown stricter.
std::string keyOf(const std::string& name) {
  return nameKey(name).value_or(name);
}

bool step(SqlBackend& db, const char* sql, std::string& error) {
  SqlResult r = db.run(sql);
  if (!r.ok) error = r.error;
  return r.ok;
}

}  // namespace

AccountDb::AccountDb(const std::string& target) : sql_(openSqlBackend(target)) {
  migrate();
}

AccountDb::~AccountDb() = default;

void AccountDb::migrate() {
  const bool pg = sql_->kind() == SqlBackend::Kind::Postgres;
  SqlResult r = sql_->runExclusive([&](SqlBackend& db, std::string& error) {
    if (!step(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", error))
      return false;
    SqlResult v = db.run("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    if (!v.ok) {
      error = v.error;
      return false;
    }
    int version = static_cast<int>(sqlInt(v.rows.at(0).at(0)));
    // A store that has an accounts table but no recorded version reads as 0 and comes through here
    // too; IF NOT EXISTS leaves its table as it is.
    if (version < 1) {
      if (!step(db, pg ? kPostgresV1 : kSqliteV1, error) || !step(db, kTokenIndex, error))
        return false;
    }
    if (version < 2) {
      if (!step(db, kAddNameKey, error) || !step(db, kLimits, error)) return false;
      // Accounts from before get their key; two old names that now fold together keep both
      // accounts, the later one under a key no new name can take.
      SqlResult all = db.run("SELECT id, name FROM accounts ORDER BY id");
      if (!all.ok) {
        error = all.error;
        return false;
      }
      std::set<std::string> taken;
      for (const SqlRow& row : all.rows) {
        std::string key = keyOf(row[1].value_or(""));
        // Ids come in rising order, so the oldest account keeps the shared key. If account 1 is
        // "Bob" and account 5 is "Ｂｏｂ", the insert fails for 5 and its key becomes the mark
        // followed by "Ｂｏｂ".
        if (!taken.insert(key).second) {
          log::warn("account store: account ", sqlInt(row[0]),
                    " has a name that folds to another's; it keeps working by its exact name");
          key = kLegacyMark + row[1].value_or("");
        }
        SqlResult u =
            db.run("UPDATE accounts SET name_key = $1 WHERE id = $2", {key, sqlInt(row[0])});
        if (!u.ok) {
          error = u.error;
          return false;
        }
      }
      if (!step(db, kNameKeyIndex, error)) return false;
    }
    if (version < kSchemaVersion) {
      // Adds a row instead of changing one, which is why readers take MAX(version). An empty store
      // passes both blocks above and gets a single row holding 2.
      SqlResult w =
          db.run("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{kSchemaVersion}});
      if (!w.ok) {
        error = w.error;
        return false;
      }
      log::info("account store: schema migrated from version ", version, " to ", kSchemaVersion);
    }
    return true;
  });
  if (!r.ok) throw std::runtime_error("cannot prepare the account store: " + r.error);
}

int AccountDb::schemaVersion() {
  SqlResult r = sql_->run("SELECT COALESCE(MAX(version), 0) FROM schema_version");
  return r.ok && !r.rows.empty() ? static_cast<int>(sqlInt(r.rows[0][0])) : 0;
}

AccountDb::Insert AccountDb::insert(const Account& a, const std::string& confirmToken) {
  SqlResult r = sql_->run(
      "INSERT INTO accounts (name, name_key, mail, pass_hash, profile, confirmed, confirm_token) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7)",
      {a.name, keyOf(a.name), a.mail, a.passHash, a.profile, int64_t{a.confirmed ? 1 : 0},
       confirmToken});
  if (r.ok) return Insert::Created;
  // No lookup comes first: the unique index on name_key decides, so of two registrations racing
  // for one name, one gets Created and the other NameTaken.
  if (r.constraint) return Insert::NameTaken;
  log::error("account store: insert failed: ", logField(r.error, 300));
  return Insert::Failed;
}

// Asks for both keys a name may be stored under. For "Ｂｏｂ" in the migration's example both rows
// match, and the descending sort puts the marked one first, since true sorts above false. For
// "bob" only the shared key matches, which gives the older account.
std::optional<Account> AccountDb::find(const std::string& name) {
  // An old account whose name folds onto an older one's is found by its exact name.
  SqlResult r = sql_->run(std::string("SELECT ") + kColumns +
                              " FROM accounts WHERE name_key IN ($1, $2) ORDER BY name_key = $2 "
                              "DESC LIMIT 1",
                          {keyOf(name), kLegacyMark + name});
  if (!r.ok) log::error("account store: lookup failed: ", logField(r.error, 300));
  return accountOf(r);
}

bool AccountDb::saveProfile(int32_t id, const std::string& profile) {
  SqlResult r = sql_->run("UPDATE accounts SET profile = $1 WHERE id = $2", {profile, int64_t{id}});
  return r.ok && r.changes == 1;
}

bool AccountDb::setConfirmed(const std::string& name) {
  std::optional<Account> a = find(name);
  if (!a) return false;
  // Dropping the token makes a link sent earlier useless. Confirming an account twice still
  // returns true.
  SqlResult r = sql_->run("UPDATE accounts SET confirmed = 1, confirm_token = NULL WHERE id = $1",
                          {int64_t{a->id}});
  return r.ok && r.changes == 1;
}

std::optional<std::string> AccountDb::confirmByToken(const std::string& token) {
  // Accounts registered as already confirmed are stored with an empty token, so an empty one from
  // a link would otherwise match them.
  if (token.empty()) return std::nullopt;
  SqlResult r = sql_->run(
      "UPDATE accounts SET confirmed = 1, confirm_token = NULL WHERE confirm_token = $1 "
      "RETURNING name",
      {token});
  if (!r.ok || r.rows.empty()) return std::nullopt;
  return r.rows[0][0];
}

bool AccountDb::setBanned(const std::string& name, bool banned) {
  std::optional<Account> a = find(name);
  if (!a) return false;
  SqlResult r = sql_->run("UPDATE accounts SET banned = $1 WHERE id = $2",
                          {int64_t{banned ? 1 : 0}, int64_t{a->id}});
  return r.ok && r.changes == 1;
}

int AccountDb::count() {
  SqlResult r = sql_->run("SELECT count(*) FROM accounts");
  return r.ok && !r.rows.empty() ? static_cast<int>(sqlInt(r.rows[0][0])) : 0;
}

int AccountDb::hit(const std::string& key, int64_t now, int64_t windowStart) {
  // Both CASE expressions see the row as it was before the update, so they agree on whether the
  // window is over. With windowStart at now - 59 and a window begun at 1000, a hit at 1059 adds
  // one, as 1000 < 1000 is false, while a hit at 1060 starts a new window there with a count of 1.
  SqlResult r = sql_->run(
      "INSERT INTO limits (lkey, window_start, hits) VALUES ($1, $2, 1) "
      "ON CONFLICT (lkey) DO UPDATE SET "
      "hits = CASE WHEN limits.window_start < $3 THEN 1 ELSE limits.hits + 1 END, "
      "window_start = CASE WHEN limits.window_start < $3 THEN $2 ELSE limits.window_start END "
      "RETURNING hits",
      {key, now, windowStart});
  if (!r.ok || r.rows.empty()) {
    log::error("account store: rate counter failed: ", logField(r.error, 300));
    return 0;
  }
  return static_cast<int>(sqlInt(r.rows[0][0]));
}

FailureState AccountDb::failures(const std::string& key) {
  SqlResult r = sql_->run("SELECT failures, locked_until FROM limits WHERE lkey = $1", {key});
  if (!r.ok || r.rows.empty()) return {};
  return {static_cast<int>(sqlInt(r.rows[0][0])), sqlInt(r.rows[0][1])};
}

int AccountDb::addFailure(const std::string& key, int64_t now, int64_t forgetBefore) {
  // The count restarts only when the last failure and the lock both lie before forgetBefore. Take
  // 900 seconds to forget, a failure at 1000 and a lock until 4600: at 5000 the bound is 4100, the
  // lock is newer and the count goes on; at 5501 the bound is 4601 and the count is 1 again.
  SqlResult r = sql_->run(
      "INSERT INTO limits (lkey, failures, last_failure) VALUES ($1, 1, $2) "
      "ON CONFLICT (lkey) DO UPDATE SET "
      "failures = CASE WHEN limits.last_failure < $3 AND limits.locked_until < $3 THEN 1 "
      "ELSE limits.failures + 1 END, "
      "last_failure = $2 "
      "RETURNING failures",
      {key, now, forgetBefore});
  if (!r.ok || r.rows.empty()) {
    log::error("account store: failure counter failed: ", logField(r.error, 300));
    return 0;
  }
  return static_cast<int>(sqlInt(r.rows[0][0]));
}

void AccountDb::lockUntil(const std::string& key, int64_t until) {
  // The last condition keeps a longer lock from being cut short. Without a row from addFailure,
  // nothing happens.
  sql_->run("UPDATE limits SET locked_until = $2 WHERE lkey = $1 AND locked_until < $2",
            {key, until});
}

void AccountDb::undoFailure(const std::string& key) {
  // The guard keeps the count from going below 0 when clearFailures ran in between.
  sql_->run("UPDATE limits SET failures = failures - 1 WHERE lkey = $1 AND failures > 0", {key});
}

bool AccountDb::claimLock(const std::string& key, int64_t now, int64_t until) {
  // Of several requests arriving after a lock ended at 2000, the first to update sets, say, 2120.
  // For the others locked_until <= now no longer holds, so they change no row and get false.
  SqlResult r = sql_->run(
      "UPDATE limits SET locked_until = $3 WHERE lkey = $1 AND locked_until > 0 AND "
      "locked_until <= $2",
      {key, now, until});
  return r.ok && r.changes == 1;
}

void AccountDb::clearFailures(const std::string& key) {
  sql_->run("UPDATE limits SET failures = 0, locked_until = 0 WHERE lkey = $1", {key});
}

void AccountDb::pruneLimits(int64_t before, int64_t now) {
  // All three must be old, so a running lock or a recent hit keeps the row. Columns a key never
  // used are 0 and don't hold it back.
  sql_->run(
      "DELETE FROM limits WHERE window_start < $1 AND last_failure < $1 AND locked_until < $2",
      {before, now});
}

}  // namespace cs::server
