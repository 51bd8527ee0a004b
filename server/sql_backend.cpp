#include "sql_backend.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "platform/core/log.h"

namespace cs::server {

namespace {

// SQLite numbers parameters by ?N; the shared statements write $N.
std::string sqliteParams(const std::string& sql) {
  std::string out = sql;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  }
  return out;
}

class SqliteBackend : public SqlBackend {
 public:
  explicit SqliteBackend(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open the account store " + file + ": " + why);
    }
    sqlite3_busy_timeout(db_, 2000);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
      if (!runLocked(pragma, {}).ok) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot prepare the account store " + file + ": " + why);
      }
    }
  }
  ~SqliteBackend() override { sqlite3_close(db_); }

  Kind kind() const override { return Kind::Sqlite; }

  SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
    std::lock_guard lock(mutex_);
    return runLocked(sql, params);
  }

  SqlResult runExclusive(const std::function<bool(SqlBackend&, std::string&)>& body) override {
    std::lock_guard lock(mutex_);
    // The statements of `body` run on this connection, already under the lock.
    struct Held : SqlBackend {
      SqliteBackend& owner;
      explicit Held(SqliteBackend& o) : owner(o) {}
      Kind kind() const override { return Kind::Sqlite; }
      SqlResult run(const std::string& sql, const std::vector<SqlParam>& p) override {
        return owner.runLocked(sql, p);
      }
      SqlResult runExclusive(const std::function<bool(SqlBackend&, std::string&)>&) override {
        return {false, false, {}, 0, "nested exclusive run"};
      }
    } held(*this);
    SqlResult begin = runLocked("BEGIN IMMEDIATE", {});
    if (!begin.ok) return begin;
    SqlResult out;
    out.ok = body(held, out.error);
    SqlResult end = runLocked(out.ok ? "COMMIT" : "ROLLBACK", {});
    if (out.ok && !end.ok) out = end;
    return out;
  }

 private:
  SqlResult runLocked(const std::string& sql, const std::vector<SqlParam>& params) {
    SqlResult r;
    sqlite3_stmt* stmt = nullptr;
    std::string text = sqliteParams(sql);
    if (sqlite3_prepare_v2(db_, text.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      r.error = sqlite3_errmsg(db_);
      return r;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      int at = static_cast<int>(i + 1);
      if (const auto* n = std::get_if<int64_t>(&params[i])) {
        sqlite3_bind_int64(stmt, at, *n);
      } else {
        const auto& s = std::get<std::string>(params[i]);
        sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      SqlRow row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      r.rows.push_back(std::move(row));
    }
    r.ok = rc == SQLITE_DONE;
    if (!r.ok) {
      r.constraint = (rc & 0xFF) == SQLITE_CONSTRAINT;
      r.error = sqlite3_errmsg(db_);
    }
    r.changes = sqlite3_changes(db_);
    sqlite3_finalize(stmt);
    return r;
  }

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace

bool isPostgresTarget(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::string redactedTarget(const std::string& target) {
  if (!isPostgresTarget(target)) return target;
  // scheme://user:password@host…
  size_t scheme = target.find("://") + 3;
  size_t at = target.find('@', scheme);
  size_t colon = target.find(':', scheme);
  std::string out = target;
  if (at != std::string::npos && colon != std::string::npos && colon < at) {
    out = target.substr(0, colon + 1) + "***" + target.substr(at);
  }
  // A password may also come as a parameter.
  size_t p = out.find("password=");
  if (p != std::string::npos) {
    size_t end = out.find('&', p);
    out = out.substr(0, p + 9) + "***" + (end == std::string::npos ? "" : out.substr(end));
  }
  return out;
}

std::unique_ptr<SqlBackend> openSqlBackend(const std::string& target) {
  if (isPostgresTarget(target)) return openPostgres(target);
  return std::make_unique<SqliteBackend>(target);
}

}  // namespace cs::server
