#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <limits>

#include "platform/core/log.h"

namespace cs::store {
namespace {

// Type codes of the value column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

int typeCode(ValueType t) {
  switch (t) {
    case ValueType::Int:
      return kTypeInt;
    case ValueType::Float:
      return kTypeFloat;
    case ValueType::String:
      return kTypeString;
  }
  return kTypeInt;
}

// Runs a statement that may return rows, keeping the first column of the first row.
bool execFirst(sqlite3* db, const char* sql, std::string* firstValue, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW && firstValue) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    *firstValue = text ? reinterpret_cast<const char*>(text) : "";
  }
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (!ok) *error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return ok;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* error) {
  std::string reason;
  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = path;
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot open the preference store " + path + ": " + why;
    return nullptr;
  };
  int rc =
      sqlite3_open_v2(path.c_str(), &store->db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    return fail(store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc));
  }
  if (sqlite3_db_readonly(store->db_, "main") == 1) return fail("the file is read-only");
  sqlite3_busy_timeout(store->db_, 2000);
  // Read the header before anything writes: a file that is no database must stay untouched.
  if (!execFirst(store->db_, "SELECT count(*) FROM sqlite_master", nullptr, &reason)) {
    return fail(reason);
  }
  std::string mode;
  if (!execFirst(store->db_, "PRAGMA journal_mode=WAL", &mode, &reason)) return fail(reason);
  if (mode != "wal") return fail("cannot switch to write-ahead logging (" + mode + ")");
  if (!execFirst(store->db_, "PRAGMA synchronous=NORMAL", nullptr, &reason) ||
      !execFirst(store->db_,
                 "CREATE TABLE IF NOT EXISTS prefs("
                 "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, &reason)) {
    return fail(reason);
  }
  if (!store->prepare()) return fail(sqlite3_errmsg(store->db_));
  if (!store->load(&reason)) return fail(reason);
  return store;
}

SqliteStore::~SqliteStore() {
  if (!db_) return;
  commit();
  for (sqlite3_stmt* s : {begin_, commit_, upsert_, delete_, deleteAll_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool SqliteStore::prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("BEGIN", &begin_) && prep("COMMIT", &commit_) &&
         prep(
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_) &&
         prep("DELETE FROM prefs", &deleteAll_);
}

bool SqliteStore::load(std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    int type = sqlite3_column_int(stmt, 1);
    if (type == kTypeInt) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        log::warn("Preference ", key, " holds an integer out of range; skipped");
        continue;
      }
      cache_.setInt(key, static_cast<int32_t>(v));
    } else if (type == kTypeFloat) {
      cache_.setFloat(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
    } else if (type == kTypeString) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      cache_.setString(key, std::string_view(text ? text : "",
                                             static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
    } else {
      log::warn("Preference ", key, " has an unknown type ", type, "; skipped");
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void SqliteStore::reportFailure(const char* what) {
  // One line per frame is enough: a full disk would otherwise log every write.
  if (failureLogged_) return;
  failureLogged_ = true;
  log::error("Preference store ", path_, ": ", what, " failed: ", sqlite3_errmsg(db_));
}

void SqliteStore::step(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    reportFailure(what);
    // A failed statement may have ended the transaction; the next frame rebuilds the file.
    if (sqlite3_get_autocommit(db_)) {
      inFrame_ = false;
      needsRewrite_ = true;
    }
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

bool SqliteStore::beginFrame() {
  if (inFrame_) return true;
  int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) {
    reportFailure("starting a transaction");
    return false;
  }
  inFrame_ = true;
  if (needsRewrite_) rewriteAll();
  return true;
}

void SqliteStore::rewriteAll() {
  needsRewrite_ = false;
  step(deleteAll_, "clearing the file");
  for (const Entry& e : cache_.entries()) writeEntry(e);
}

void SqliteStore::writeEntry(const Entry& e) {
  sqlite3_bind_text(upsert_, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, typeCode(e.type));
  switch (e.type) {
    case ValueType::Int:
      sqlite3_bind_int(upsert_, 3, e.intValue);
      break;
    case ValueType::Float:
      sqlite3_bind_double(upsert_, 3, e.floatValue);
      break;
    case ValueType::String:
      sqlite3_bind_text(upsert_, 3, e.stringValue.data(), static_cast<int>(e.stringValue.size()),
                        SQLITE_STATIC);
      break;
  }
  step(upsert_, "writing");
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
  cache_.setInt(key, value);
  if (beginFrame()) writeEntry(*cache_.find(key));
}

void SqliteStore::setFloat(std::string_view key, float value) {
  cache_.setFloat(key, value);
  if (beginFrame()) writeEntry(*cache_.find(key));
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  cache_.setString(key, value);
  if (beginFrame()) writeEntry(*cache_.find(key));
}

void SqliteStore::deleteKey(std::string_view key) {
  if (!cache_.hasKey(key)) return;
  cache_.deleteKey(key);
  if (!beginFrame()) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  step(delete_, "deleting");
}

void SqliteStore::deleteAll() {
  cache_.deleteAll();
  if (beginFrame()) step(deleteAll_, "deleting every key");
}

void SqliteStore::commit() {
  if (!inFrame_) {
    // A lost transaction is rebuilt even in a frame that writes nothing.
    if (!needsRewrite_ || !beginFrame()) return;
  }
  int rc = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (rc != SQLITE_DONE) {
    reportFailure("committing");
    // Still open (busy): the next frame commits it. Rolled back: rebuild from the cache.
    if (sqlite3_get_autocommit(db_)) {
      inFrame_ = false;
      needsRewrite_ = true;
    }
    failureLogged_ = false;
    return;
  }
  inFrame_ = false;
  failureLogged_ = false;
}

bool SqliteStore::integrityOk() {
  std::string result, error;
  return execFirst(db_, "PRAGMA integrity_check", &result, &error) && result == "ok";
}

}  // namespace cs::store
