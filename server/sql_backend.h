#pragma once
// The two stores the account tables live in, behind one small interface: SQLite for one machine,
// PostgreSQL for several server instances sharing one database. Statements are written once, in
// the SQL both understand, with $1, $2… parameters that are always bound, never spliced in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cs::server {

using SqlParam = std::variant<int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
  bool ok = false;
  bool constraint = false;  // a unique constraint refused the row
  std::vector<SqlRow> rows;
  int64_t changes = 0;  // rows changed by an INSERT, UPDATE or DELETE
  std::string error;
};

class SqlBackend {
 public:
  enum class Kind { Sqlite, Postgres };
  virtual ~SqlBackend() = default;
  virtual Kind kind() const = 0;
  // Safe to call from many threads at once.
  virtual SqlResult run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
  // Statements that must run as one on a single connection (migrations), in a transaction that
  // other instances starting at the same moment wait for.
  virtual SqlResult runExclusive(
      const std::function<bool(SqlBackend& conn, std::string& error)>& body) = 0;
};

// "postgresql://…" or "postgres://…" (libpq's URI form) opens PostgreSQL, anything else is a
// SQLite file (":memory:" keeps nothing). Throws std::runtime_error when it cannot be opened.
std::unique_ptr<SqlBackend> openSqlBackend(const std::string& target);
std::unique_ptr<SqlBackend> openPostgres(const std::string& uri);
bool isPostgresTarget(const std::string& target);
// The target as it may be logged: a password in a URI is replaced by "***".
std::string redactedTarget(const std::string& target);

inline int64_t sqlInt(const std::optional<std::string>& v) {
  return v ? std::stoll(*v) : 0;
}

}  // namespace cs::server
