#pragma once
// A fresh PostgreSQL database for one test, on the cluster tests/server/with_postgres.sh started
// (its address in COUNTERSTEER_TEST_PG). Without one, freshPgDatabase() is empty and the test
// says why it skipped.

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace cs::test {

inline constexpr const char* kNoPostgres =
    "no PostgreSQL: COUNTERSTEER_TEST_PG is unset (ctest runs these through with_postgres.sh)";

// The URI of a new, empty database, or "" when there is no cluster or it refuses.
inline std::string freshPgDatabase() {
  const char* base = std::getenv("COUNTERSTEER_TEST_PG");
  if (!base || !*base) return {};
  static std::atomic<int> serial{0};
  std::string name = "cs_t_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
  PGconn* c = PQconnectdb(base);
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
  }
  PQfinish(c);
  if (!ok) return {};
  // The base names the database "postgres": postgresql:///postgres?host=…
  std::string uri = base;
  size_t at = uri.find("/postgres?");
  if (at == std::string::npos) return {};
  return uri.replace(at + 1, 8, name);
}

}  // namespace cs::test
