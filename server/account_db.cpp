#include "account_db.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/log.h"

namespace cs::server {

namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      log::error("account store: cannot prepare a statement: ", sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }
  int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema = R"sql(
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
);
CREATE INDEX IF NOT EXISTS accounts_token ON accounts(confirm_token);
)sql";

}  // namespace

AccountDb::AccountDb(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the account store " + file + ": " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=NORMAL;") || !exec(kSchema)) {
    std::string why = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot prepare the account store " + file + ": " + why);
  }
}

AccountDb::~AccountDb() {
  sqlite3_close(db_);
}

bool AccountDb::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

AccountDb::Insert AccountDb::insert(const Account& a, const std::string& confirmToken) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT INTO accounts (name, mail, pass_hash, profile, confirmed, confirm_token) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!s) return Insert::Failed;
  s.bind(1, a.name).bind(2, a.mail).bind(3, a.passHash).bind(4, a.profile);
  s.bind(5, int64_t{a.confirmed ? 1 : 0}).bind(6, confirmToken);
  int rc = s.step();
  if (rc == SQLITE_DONE) return Insert::Created;
  if (rc == SQLITE_CONSTRAINT) return Insert::NameTaken;
  log::error("account store: insert failed: ", sqlite3_errmsg(db_));
  return Insert::Failed;
}

std::optional<Account> AccountDb::find(const std::string& name) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT id, name, mail, pass_hash, profile, confirmed, banned FROM accounts "
              "WHERE name = ?1");
  if (!s) return std::nullopt;
  s.bind(1, name);
  if (s.step() != SQLITE_ROW) return std::nullopt;
  Account a;
  a.id = static_cast<int32_t>(s.integer(0));
  a.name = s.text(1);
  a.mail = s.text(2);
  a.passHash = s.text(3);
  a.profile = s.text(4);
  a.confirmed = s.integer(5) != 0;
  a.banned = s.integer(6) != 0;
  return a;
}

bool AccountDb::saveProfile(int32_t id, const std::string& profile) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE accounts SET profile = ?1 WHERE id = ?2");
  s.bind(1, profile).bind(2, int64_t{id});
  return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool AccountDb::setConfirmed(const std::string& name) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE accounts SET confirmed = 1, confirm_token = NULL WHERE name = ?1");
  s.bind(1, name);
  return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::optional<std::string> AccountDb::confirmByToken(const std::string& token) {
  if (token.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "UPDATE accounts SET confirmed = 1, confirm_token = NULL WHERE confirm_token = ?1 "
              "RETURNING name");
  s.bind(1, token);
  if (s.step() != SQLITE_ROW) return std::nullopt;
  std::string name = s.text(0);
  s.step();
  return name;
}

bool AccountDb::setBanned(const std::string& name, bool banned) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE accounts SET banned = ?1 WHERE name = ?2");
  s.bind(1, int64_t{banned ? 1 : 0}).bind(2, name);
  return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

int AccountDb::count() {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT count(*) FROM accounts");
  return s.step() == SQLITE_ROW ? static_cast<int>(s.integer(0)) : 0;
}

}  // namespace cs::server
