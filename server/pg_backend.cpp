// PostgreSQL through libpq: a few connections shared by the request threads.

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/core/log.h"
#include "sql_backend.h"

namespace cs::server {

namespace {

// All of these are opened when the backend is built. A ninth statement at the same time waits
// until a connection is given back.
constexpr int kConnections = 8;
// Taken while migrations run, so instances starting together apply each step once.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(1919001)";

// Replaces libpq's default notice processor, which prints server notices to stderr.
void quiet(void*, const char*) {}

// Runs one statement on a connection that the caller holds alone, since a PGconn must not be used
// by two threads at once. Database errors come back in the result and are not thrown.
SqlResult runOn(PGconn* conn, const std::string& sql, const std::vector<SqlParam>& params) {
  SqlResult r;
  if (PQstatus(conn) != CONNECTION_OK) {
    // A connection already known to be broken gets one reconnect before the statement is sent. A
    // statement that fails midway is not repeated, because it may have taken effect.
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK) {
      r.error = PQerrorMessage(conn);
      return r;
    }
  }
  std::vector<std::string> text;
  text.reserve(params.size());
  for (const SqlParam& p : params) {
    if (const auto* n = std::get_if<int64_t>(&p)) {
      text.push_back(std::to_string(*n));
    } else {
      text.push_back(std::get<std::string>(p));
    }
  }
  // These pointers lead into `text`, so they are taken only once it is complete and must not
  // outlive it.
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& t : text) {
    values.push_back(t.c_str());
    lengths.push_back(static_cast<int>(t.size()));
  }
  // Values travel apart from the SQL, so they need no quoting. The null type list leaves the types
  // to the server, and the final 0 asks for results as text.
  PGresult* res = PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), lengths.data(), nullptr, 0);
  ExecStatusType status = PQresultStatus(res);
  r.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!r.ok) {
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    // 23505 is PostgreSQL's unique_violation, which lets callers tell a duplicate key from other
    // failures.
    r.constraint = state && std::string(state) == "23505";
    r.error = PQresultErrorMessage(res);
  } else {
    for (int i = 0; i < PQntuples(res); ++i) {
      SqlRow row;
      for (int c = 0; c < PQnfields(res); ++c) {
        if (PQgetisnull(res, i, c)) {
          row.emplace_back();
        } else {
          row.emplace_back(
              std::string(PQgetvalue(res, i, c), static_cast<size_t>(PQgetlength(res, i, c))));
        }
      }
      r.rows.push_back(std::move(row));
    }
    const char* tuples = PQcmdTuples(res);
    // The count is an empty string for commands such as BEGIN, which is read as 0; an INSERT of
    // three rows gives "3".
    r.changes = tuples && *tuples ? std::stoll(tuples) : 0;
  }
  PQclear(res);
  return r;
}

class PgBackend : public SqlBackend {
 public:
  explicit PgBackend(const std::string& uri) {
    for (int i = 0; i < kConnections; ++i) {
      PGconn* c = PQconnectdb(uri.c_str());
      if (PQstatus(c) != CONNECTION_OK) {
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        // The destructor does not run when a constructor throws, so the connections opened so far
        // are closed here.
        for (PGconn* open : idle_) PQfinish(open);
        throw std::runtime_error("cannot connect to the account store " + redactedTarget(uri) +
                                 ": " + why);
      }
      PQsetNoticeProcessor(c, quiet, nullptr);
      idle_.push_back(c);
    }
  }
  ~PgBackend() override {
    for (PGconn* c : idle_) PQfinish(c);
  }

  Kind kind() const override { return Kind::Postgres; }

  SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
    Lease lease(*this);
    return runOn(lease.conn, sql, params);
  }

  // Runs BEGIN, the lock, the body and COMMIT on one leased connection. The advisory lock belongs
  // to the transaction, so COMMIT or ROLLBACK releases it. A body that returns false rolls back,
  // and a failed COMMIT replaces the body's success.
  SqlResult runExclusive(const std::function<bool(SqlBackend&, std::string&)>& body) override {
    Lease lease(*this);
    // The body must use this object: the outer run() would lease another connection, outside the
    // transaction.
    struct Held : SqlBackend {
      PGconn* conn;
      explicit Held(PGconn* c) : conn(c) {}
      Kind kind() const override { return Kind::Postgres; }
      SqlResult run(const std::string& sql, const std::vector<SqlParam>& p) override {
        return runOn(conn, sql, p);
      }
      SqlResult runExclusive(const std::function<bool(SqlBackend&, std::string&)>&) override {
        return {false, false, {}, 0, "nested exclusive run"};
      }
    } held(lease.conn);
    SqlResult begin = runOn(lease.conn, "BEGIN", {});
    if (!begin.ok) return begin;
    SqlResult out = runOn(lease.conn, kMigrationLock, {});
    if (out.ok) out.ok = body(held, out.error);
    SqlResult end = runOn(lease.conn, out.ok ? "COMMIT" : "ROLLBACK", {});
    if (out.ok && !end.ok) out = end;
    return out;
  }

 private:
  // Holds one connection for the length of a scope, waiting while none is idle. The destructor
  // returns it, also when an exception leaves the scope.
  struct Lease {
    PgBackend& owner;
    PGconn* conn;
    explicit Lease(PgBackend& o) : owner(o) {
      std::unique_lock lock(owner.mutex_);
      owner.freed_.wait(lock, [&] { return !owner.idle_.empty(); });
      conn = owner.idle_.back();
      owner.idle_.pop_back();
    }
    ~Lease() {
      {
        std::lock_guard lock(owner.mutex_);
        owner.idle_.push_back(conn);
      }
      // Notified after the mutex is released, so the woken thread can take it at once.
      owner.freed_.notify_one();
    }
  };

  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<SqlBackend> openPostgres(const std::string& uri) {
  return std::make_unique<PgBackend>(uri);
}

}  // namespace cs::server
