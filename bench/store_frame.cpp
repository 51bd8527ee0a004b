// The cost of a frame's preference writes against a bare SQLite prepared upsert doing the same
// writes in one transaction, and of a cached read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

// The -wal and -shm companions go too, since SQLite could otherwise apply a left-over log to the
// new database.
std::string freshPath(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("cs-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  return path.string();
}

// Gives distinct names in the shape of real preference keys: "0CurrentsTunInts0",
// "1CurrentsTunInts0" and so on.
std::vector<std::string> keys(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(std::to_string(i) + "CurrentsTunInts" + "0");
  return out;
}

// One iteration is one frame: as many setInt calls as the benchmark's argument says, then a
// commit, all of it timed.
void storeFrame(benchmark::State& state) {
  cs::log::setStderr(false);
  std::string error;
  auto store = cs::store::SqliteStore::open(freshPath("ours.sqlite"), &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto names = keys(static_cast<int>(state.range(0)));
  int32_t v = 0;
  for (auto _ : state) {
    // The value rises with every write, so no write repeats what its key already holds.
    for (const auto& k : names) store->setInt(k, ++v);
    store->commit();
  }
}

// Statements are finalized before the connection closes, because sqlite3_close refuses while any
// remain. Both calls accept null, so a partly opened Bare can be destroyed.
struct Bare {
  sqlite3* db = nullptr;
  sqlite3_stmt *begin = nullptr, *commit = nullptr, *upsert = nullptr;
  ~Bare() {
    for (auto* s : {begin, commit, upsert}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
};

// The path must be fresh, as CREATE TABLE fails on an existing table. In WAL mode,
// synchronous=NORMAL does not sync the log at each commit. The table is created before the upsert
// is prepared, because preparing checks it against the schema.
void openBare(Bare& b, const std::string& path) {
  sqlite3_open(path.c_str(), &b.db);
  sqlite3_exec(b.db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
               "WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(b.db, "BEGIN", -1, &b.begin, nullptr);
  sqlite3_prepare_v2(b.db, "COMMIT", -1, &b.commit, nullptr);
  sqlite3_prepare_v2(b.db,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO "
                     "UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &b.upsert, nullptr);
}

// One frame's writes in a single transaction, the counterpart of the setInt calls and commit on
// the store's side. v carries on from call to call, so the values keep changing.
void bareWrites(Bare& b, const std::vector<std::string>& names, int32_t& v) {
  sqlite3_step(b.begin);
  sqlite3_reset(b.begin);
  for (const auto& k : names) {
    // SQLITE_STATIC makes SQLite use the key's bytes without copying, so names must stay unchanged
    // until the step is done.
    sqlite3_bind_text(b.upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(b.upsert, 2, 0);
    sqlite3_bind_int(b.upsert, 3, ++v);
    sqlite3_step(b.upsert);
    // A stepped statement has to be reset before it can be bound again for the next key.
    sqlite3_reset(b.upsert);
  }
  sqlite3_step(b.commit);
  sqlite3_reset(b.commit);
}

void bareFrame(benchmark::State& state) {
  Bare b;
  openBare(b, freshPath("bare.sqlite"));
  auto names = keys(static_cast<int>(state.range(0)));
  int32_t v = 0;
  for (auto _ : state) bareWrites(b, names, v);
}

// Both kinds of frame in turn, so a busy machine slows both alike; "ratio" is ours / bare.
void versusBare(benchmark::State& state) {
  cs::log::setStderr(false);
  std::string error;
  auto store = cs::store::SqliteStore::open(freshPath("versus-ours.sqlite"), &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  Bare b;
  openBare(b, freshPath("versus-bare.sqlite"));
  auto names = keys(static_cast<int>(state.range(0)));
  // Separate counters that start alike and advance alike, so both databases receive the same
  // values in the same order.
  int32_t v = 0, w = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, bare{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& k : names) store->setInt(k, ++v);
    store->commit();
    // The end of our part is also the start of the bare part, so nothing goes untimed between
    // them.
    auto t1 = Clock::now();
    bareWrites(b, names, w);
    auto t2 = Clock::now();
    ours += t1 - t0;
    bare += t2 - t1;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_ns"] = std::chrono::duration<double, std::nano>(ours).count() / n;
  state.counters["bare_ns"] = std::chrono::duration<double, std::nano>(bare).count() / n;
  // Above 1 means the store is slower: 30 us against 20 us gives 1.5.
  state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(bare.count());
}

void cachedRead(benchmark::State& state) {
  cs::log::setStderr(false);
  std::string error;
  auto store = cs::store::SqliteStore::open(freshPath("read.sqlite"), &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  // About as many keys as a garage of several tuned cars holds.
  for (int slot = 0; slot < 6; ++slot) {
    // Six slots of 40 keys make 240 entries, distinct because the slot number is appended to each
    // name.
    for (const auto& k : keys(40)) store->setInt(k + std::to_string(slot), slot);
  }
  store->setInt("PlayerCars", 3);
  // Committed before the loop, so the timed part has no pending writes behind it and consists of
  // reads alone.
  store->commit();
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("PlayerCars"));
}

}  // namespace

// The argument is the number of writes per frame: a single one, where the transaction's own cost
// weighs most, and 30, which spread it out.
BENCHMARK(storeFrame)->Name("store/frame_writes")->Arg(1)->Arg(30);
BENCHMARK(bareFrame)->Name("store/bare_sqlite_frame_writes")->Arg(1)->Arg(30);
BENCHMARK(versusBare)->Name("store/versus_bare")->Arg(1)->Arg(30);
BENCHMARK(cachedRead)->Name("store/cached_read");
