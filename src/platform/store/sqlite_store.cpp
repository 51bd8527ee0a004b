/*
 * Holds the preferences in cache_ and mirrors each change into an SQLite file. open() checks the
 * file, prepares the statements and loads the rows; after that a setter changes the cache first,
 * and beginFrame() opens a transaction if none is open before the row is written. A failed write
 * is not returned to the setter's caller: it sets frameFailed_ and needsRewrite_, and a later
 * commit drops the transaction and writes the table again from the cache. The cache is therefore
 * the authority once loading has succeeded.
 */
#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"

namespace cs::store {
namespace {

// Type codes of the value column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// The file holds these codes, not the enum's own values, so reordering ValueType leaves existing
// rows readable.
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

// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
// 11, SQLITE_CORRUPT.
bool isDamageCode(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Runs a statement that may return rows, keeping the first column of the first row.
bool execFirst(sqlite3* db, const char* sql, std::string* firstValue, std::string* error,
               bool* damaged = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    // Preparing already reads the schema, so damage can show before any step.
    if (damaged && isDamageCode(sqlite3_extended_errcode(db))) *damaged = true;
    return false;
  }
  int rc = sqlite3_step(stmt);
  if (damaged && isDamageCode(rc)) *damaged = true;
  if (rc == SQLITE_ROW && firstValue) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    *firstValue = text ? reinterpret_cast<const char*>(text) : "";
  }
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  // The message belongs to the connection's latest call, so it is taken before the statement is
  // finalized.
  if (!ok) *error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return ok;
}

// SQLite's quick check: "ok", or what is wrong first.
bool quickCheck(sqlite3* db, std::string* why, bool* damaged) {
  std::string result;
  // If the check cannot run, for instance on a locked file, `damaged` is set only when the error
  // code itself means damage.
  if (!execFirst(db, "PRAGMA quick_check", &result, why, damaged)) return false;
  if (result == "ok") return true;
  std::replace(result.begin(), result.end(), '\n', ' ');
  *why = "the file is damaged (" + result.substr(0, 160) + ")";
  *damaged = true;
  return false;
}

bool syncPath(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// The empty suffix stands for the file itself; names that do not exist are passed over.
void removeWithSidecars(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

}  // namespace

// Beyond the page check, the count query fails to prepare if the prefs table or one of its three
// columns is absent, so a sound database of another kind is refused too.
bool SqliteStore::fileIsSound(const std::string& path, std::string* why) {
  std::string reason;
  bool damaged = false;
  sqlite3* db = nullptr;
  // Immutable: nothing is locked, recovered or written beside the file.
  std::string uri = "file:" + path + "?immutable=1";
  bool ok =
      sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
          SQLITE_OK &&
      quickCheck(db, &reason, &damaged) &&
      execFirst(db, "SELECT count(key), count(type), count(value) FROM prefs", nullptr, &reason);
  // The reason is still empty when the open itself failed; the handle, if there is one, then has
  // the message.
  if (!ok && why) *why = reason.empty() && db ? sqlite3_errmsg(db) : reason;
  sqlite3_close(db);
  return ok;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* error,
                                               bool* damaged) {
  std::string reason;
  bool broken = false;
  if (damaged) *damaged = false;
  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = path;
  // Failures leave through here, so `broken` must be set before the call. Returning null also
  // destroys `store`, whose destructor closes the handle.
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot open the preference store " + path + ": " + why;
    if (damaged) *damaged = broken;
    return nullptr;
  };
  int rc =
      sqlite3_open_v2(path.c_str(), &store->db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite gives no handle when it cannot allocate one; the text then comes from the code alone.
    return fail(store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc));
  }
  // SQLite may fall back to read-only access when the file cannot be opened for writing, and still
  // report success.
  if (sqlite3_db_readonly(store->db_, "main") == 1) return fail("the file is read-only");
  sqlite3_busy_timeout(store->db_, 2000);
  // Read the header before anything writes: a file that is no database must stay untouched.
  if (!execFirst(store->db_, "SELECT count(*) FROM sqlite_master", nullptr, &reason, &broken)) {
    return fail(reason);
  }
  // A file that opens may still be cut short or have damaged pages.
  if (!quickCheck(store->db_, &reason, &broken)) return fail(reason);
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
  // The statements compile against prefs, so the table must exist by now.
  if (!store->prepare()) return fail(sqlite3_errmsg(store->db_));
  if (!store->load(&reason)) {
    // load() returns only a message, so whether it was damage is read from the connection's last
    // error.
    broken = isDamageCode(sqlite3_extended_errcode(store->db_));
    return fail(reason);
  }
  return store;
}

// The order is fixed: flush() needs the statements, and sqlite3_close() refuses while any is
// unfinalized. Statements that were not prepared are null, which finalizing ignores.
SqliteStore::~SqliteStore() {
  if (!db_) return;
  flush();
  for (sqlite3_stmt* s : {begin_, commit_, upsert_, delete_, deleteAll_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool SqliteStore::prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  // The upsert replaces the type along with the value, so setInt() and then setString() on one key
  // leave a single row of type 2. The chain stops at the first failure and leaves the later
  // statements null.
  return prep("BEGIN", &begin_) && prep("COMMIT", &commit_) &&
         prep(
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_) &&
         prep("DELETE FROM prefs", &deleteAll_);
}

// Fills the cache directly and not through this class's setters, which would write each row back
// to the file.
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
      // 3000000000 is above 2147483647, so it is skipped. The row stays in the file but not in the
      // cache, and a later rewriteAll() drops it.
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
  // The loop also ends on an error. A half-filled cache must not be accepted, because rewriteAll()
  // would replace the file's contents with it.
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Keeps the first message of a run of failures, as later ones are often only its consequences;
// commitNow() clears it after a success.
void SqliteStore::noteFailure(const char* what) {
  frameFailed_ = true;
  needsRewrite_ = true;
  if (failure_.empty()) failure_ = std::string(what) + " failed: " + sqlite3_errmsg(db_);
}

void SqliteStore::step(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    noteFailure(what);
    // A failed statement may have ended the transaction.
    if (sqlite3_get_autocommit(db_)) inFrame_ = false;
  }
  // The bindings point at the caller's memory (SQLITE_STATIC), so they are cleared before that
  // memory can go away.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

// True means a transaction is open and the caller should write its change; false means the change
// stays in the cache alone for now.
bool SqliteStore::beginFrame() {
  if (inFrame_) return true;
  // While writing fails, changes wait in memory for the next retry.
  if (failing_) {
    needsRewrite_ = true;
    return false;
  }
  int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) {
    noteFailure("starting a transaction");
    return false;
  }
  inFrame_ = true;
  // The setters change the cache before calling this, so the rewrite already includes the new
  // value and the caller's own write merely repeats it.
  if (needsRewrite_) rewriteAll();
  return true;
}

void SqliteStore::rewriteAll() {
  // Cleared before the steps, because a failing step sets it again through noteFailure().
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
      // Widening a finite float to double loses nothing, so load() gets the same value back.
      break;
    case ValueType::String:
      sqlite3_bind_text(upsert_, 3, e.stringValue.data(), static_cast<int>(e.stringValue.size()),
                        SQLITE_STATIC);
      break;
  }
  step(upsert_, "writing");
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
  // Cache first: reads see the value at once, and it survives if the transaction is lost. It also
  // means find() below has an entry to return.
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
  // Deleting an absent key starts no transaction, so the frame stays empty.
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

void SqliteStore::rollback() {
  // Some errors make SQLite roll back by itself; autocommit is then on again and there is nothing
  // left to undo.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  inFrame_ = false;
  // The dropped changes now exist only in the cache.
  needsRewrite_ = true;
}

bool SqliteStore::commitFrame() {
  // A frame with a failed write cannot be trusted: it is written again whole.
  if (frameFailed_) {
    rollback();
    frameFailed_ = false;
  }
  // After the rollback above no frame is open, so this begins a new one and fills it from the
  // cache.
  if (!beginFrame()) return false;
  if (needsRewrite_) rewriteAll();
  // A rewrite reports a failed step only through this flag, so it is looked at before committing.
  if (frameFailed_) {
    rollback();
    return false;
  }
  int rc = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (rc != SQLITE_DONE) {
    noteFailure("committing");
    rollback();
    return false;
  }
  inFrame_ = false;
  return true;
}

void SqliteStore::commit() {
  // With the default of 1000 ms, a failed attempt makes the end-of-frame calls return here for the
  // next second, so a bad disk is not tried every frame.
  if (failing_ && std::chrono::steady_clock::now() < nextTry_) return;
  commitNow();
}

bool SqliteStore::flush() {
  commitNow();
  return !failing_;
}

void SqliteStore::commitNow() {
  // A failed attempt leaves needsRewrite_ set, so a failing run cannot slip out here and flush()
  // goes on reporting it.
  if (!inFrame_ && !needsRewrite_ && !frameFailed_) return;
  bool wasFailing = failing_;
  failing_ = false;  // this attempt may begin a transaction
  if (commitFrame()) {
    if (wasFailing) {
      log::warn("Preference store ", path_, ": written again after ", failures_,
                failures_ == 1 ? " failed attempt" : " failed attempts", " (", failure_, ")");
    }
    failures_ = 0;
    failure_.clear();
    frameFailed_ = false;
    auto now = std::chrono::steady_clock::now();
    // The copy is made only here, right after a commit, when no frame is open and no rewrite is
    // due, as writeCopy() demands. An interval of zero turns it off.
    if (copyEvery_.count() > 0 && now >= nextCopy_) {
      // Set before the attempt, so a copy that fails waits a full interval too.
      nextCopy_ = now + copyEvery_;
      std::string why;
      if (!writeCopy(copyPath_, &why)) log::warn("Preference store: no new good copy: ", why);
    }
    return;
  }
  // One line for a run of the same error; the count comes when it clears.
  if (!wasFailing) {
    log::error("Preference store ", path_, ": ", failure_,
               "; changes are kept in memory and written again every ", retryEvery_.count(), " ms");
  }
  ++failures_;
  failing_ = true;
  // The failed transaction is already gone; needsRewrite_ alone carries the work over to the next
  // attempt.
  frameFailed_ = false;
  nextTry_ = std::chrono::steady_clock::now() + retryEvery_;
}

void SqliteStore::keepCopy(std::string dest, std::chrono::seconds every) {
  copyPath_ = std::move(dest);
  copyEvery_ = every;
  // The first refresh is due one interval from now, not at the next commit.
  nextCopy_ = std::chrono::steady_clock::now() + every;
}

bool SqliteStore::writeCopy(const std::string& dest, std::string* error) {
  std::string why;
  bool damaged = false;
  auto fail = [&](const std::string& reason) {
    if (error) *error = "cannot write the copy " + dest + ": " + reason;
    return false;
  };
  if (inFrame_ || needsRewrite_) return fail("the store has writes not yet on disk");
  // Checking the source first keeps a store damaged while running from replacing the last good
  // copy.
  if (!quickCheck(db_, &why, &damaged)) return fail(why);
  const std::string tmp = dest + ".tmp";
  // A log left under the temporary name could be taken for the new file's own.
  removeWithSidecars(tmp);
  sqlite3* out = nullptr;
  bool ok = sqlite3_open_v2(tmp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main");
    // -1 copies all pages in a single step.
    ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    // Finishing stands on the left of && so that it runs, and frees the backup, even when the step
    // failed.
    ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    if (!ok) why = sqlite3_errmsg(out);
  } else {
    why = out ? sqlite3_errmsg(out) : "cannot create it";
  }
  if (ok) ok = quickCheck(out, &why, &damaged);
  // Closed before the sync and rename, so SQLite is done with the file when it takes its final
  // name.
  sqlite3_close(out);
  if (ok && !syncPath(tmp, O_RDONLY)) ok = (why = "cannot sync it", false);
  if (ok && std::rename(tmp.c_str(), dest.c_str()) != 0) ok = (why = "cannot rename it", false);
  if (!ok) {
    removeWithSidecars(tmp);
    return fail(why);
  }
  std::string folder = std::filesystem::path(dest).parent_path().string();
  // Syncing the folder makes the rename itself last through a power loss. The result is ignored:
  // `dest` is a whole store under either the old or the new contents.
  syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
  return true;
}

// Slower than the quick check, as it also compares indexes with their tables; a first row of "ok"
// means nothing was found.
bool SqliteStore::integrityOk() {
  std::string result, error;
  return execFirst(db_, "PRAGMA integrity_check", &result, &error) && result == "ok";
}

}  // namespace cs::store
