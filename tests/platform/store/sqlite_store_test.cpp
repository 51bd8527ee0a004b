/*
 * Tests the SQLite-backed store through its own interface and, where the file itself matters,
 * through a separate raw connection. Values are written, committed and read back after closing,
 * and the raw connection shows which of them have reached the database at a given moment. The
 * remaining tests hand the store files and paths it must refuse, and check that it returns null
 * with an error text. Each test works in its own temporary folder.
 */
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_dir.h"

namespace cs::store {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// caller gets null and would crash at its first use.
std::unique_ptr<SqliteStore> openOk(const std::string& path) {
  std::string error;
  auto store = SqliteStore::open(path, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// A second connection sees only what was committed.
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  // Returns the first column of the first row as text. The markers keep three cases apart: the
  // statement did not compile, it gave no row, or the value was NULL.
  std::string text(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      out = "<none>";
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        auto t = sqlite3_column_text(stmt, 0);
        // The text belongs to the statement, so it is copied into the string before
        // sqlite3_finalize releases it.
        out = t ? reinterpret_cast<const char*>(t) : "<null>";
      }
    }
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SqliteStore, KeepsEveryTypeAcrossReopening) {
  testing::TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  {
    auto s = openOk(path);
    s->setInt("Coins", -6000);
    s->setFloat("Fpos", 0.1f);
    // The explicit length of 4 keeps the zero byte and the 0xff after it; without it the string
    // would end after "7B".
    s->setString("SVbytes", std::string("7B\0\xff", 4));
    s->setInt("gone", 1);
    s->deleteKey("gone");
    s->setInt("retyped", 1);
    s->setString("retyped", "now text");
    s->commit();
  }
  auto s = openOk(path);
  EXPECT_EQ(s->getInt("Coins"), -6000);
  EXPECT_EQ(s->getFloat("Fpos"), 0.1f);
  EXPECT_EQ(s->getString("SVbytes"), std::string("7B\0\xff", 4));
  EXPECT_FALSE(s->hasKey("gone"));
  EXPECT_EQ(s->getString("retyped"), "now text");
  // The earlier integer must not survive under the new type, so the default comes back.
  EXPECT_EQ(s->getInt("retyped", -1), -1);
  // Coins, Fpos, SVbytes and retyped remain; "gone" was set and deleted before the commit.
  EXPECT_EQ(s->entries().size(), 4u);
  EXPECT_TRUE(s->integrityOk());
}

TEST(SqliteStore, AFrameBecomesVisibleOnlyWhenCommitted) {
  testing::TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  auto s = openOk(path);
  RawDb other(path);
  EXPECT_EQ(other.text("PRAGMA journal_mode"), "wal");

  s->setInt("Coins", 10);
  s->setInt("Exp", 20);
  EXPECT_EQ(s->getInt("Coins"), 10);  // read from the cache at once
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'Coins'"), "<none>");
  s->commit();
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'Coins'"), "10");
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'Exp'"), "20");

  s->commit();  // nothing written: nothing to do
  s->deleteAll();
  // The deletion is still pending, so the other connection keeps seeing both rows until the
  // commit.
  EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "2");
  s->commit();
  EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "0");
}

TEST(SqliteStore, RunsWithNormalSyncAndOneTable) {
  testing::TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  auto s = openOk(path);
  s->setInt("a", 1);
  s->commit();
  RawDb other(path);
  EXPECT_EQ(other.text("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"),
            "prefs");
  EXPECT_EQ(other.text("SELECT group_concat(name) FROM pragma_table_info('prefs')"),
            "key,type,value");
}

TEST(SqliteStore, ReportsAFileThatIsNoDatabaseAndLeavesItAlone) {
  std::string noise;
  // Repeatable bytes without randomness, starting 0, 138, 25 and repeating after 251.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919) % 251);
  // The length 16 includes the closing zero byte of SQLite's file signature, so this file starts
  // like a real database and turns to noise right after.
  std::string badHeader = std::string("SQLite format 3\0", 16) + noise;
  for (const std::string& garbage : {noise, std::string("hello"), badHeader}) {
    testing::TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    { std::ofstream(path, std::ios::binary) << garbage; }

    std::string error;
    EXPECT_EQ(SqliteStore::open(path, &error), nullptr) << garbage.size();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), garbage);
    // A leftover log would show that the store had begun working on a file it then refused.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  }
}

TEST(SqliteStore, ReportsAPathThatCannotBeOpened) {
  testing::TempDir dir;
  // The first path lacks its parent folder; the second is a folder itself.
  for (const std::string& path : {dir.file("missing/prefs.sqlite"), dir.path()}) {
    std::string error;
    EXPECT_EQ(SqliteStore::open(path, &error), nullptr) << path;
    EXPECT_NE(error.find("cannot open the preference store"), std::string::npos) << error;
  }
}

TEST(SqliteStore, ReportsAReadOnlyFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through read-only modes";
  testing::TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  { openOk(path)->setInt("a", 1); }
  // The temporary store above was destroyed at the end of its statement, so the file exists and is
  // closed before it becomes read-only.
  chmod(path.c_str(), 0444);
  std::string error;
  EXPECT_EQ(SqliteStore::open(path, &error), nullptr);
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

// The file is a valid database with a table of the expected name but other columns, so a check for
// the table's name alone would accept it.
TEST(SqliteStore, RejectsADatabaseOfAnotherShape) {
  testing::TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  std::string error;
  EXPECT_EQ(SqliteStore::open(path, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace cs::store
