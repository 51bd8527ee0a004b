#pragma once
// The preference store on disk: every entry cached in memory, so reads never touch the file;
// each write goes into the current frame's transaction, which commit() makes durable. A crash
// loses at most the frame in progress.

#include <chrono>
#include <memory>
#include <string>

#include "platform/store/memory_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cs::store {

class SqliteStore : public PreferenceStore {
 public:
  // Opens or creates the store file and checks it. On failure: nullptr and a reason in `error`; a
  // file that is there but is no store is left exactly as it was. `damaged` tells a file that is
  // no sound store (empty, truncated, malformed) from one that cannot be reached at all.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* error,
                                           bool* damaged = nullptr);
  // Whether the file at `path` is a sound store; opened read-only, nothing written.
  static bool fileIsSound(const std::string& path, std::string* why = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const override {
    return cache_.getInt(key, def);
  }
  float getFloat(std::string_view key, float def = 0.0f) const override {
    return cache_.getFloat(key, def);
  }
  std::string getString(std::string_view key, std::string_view def = {}) const override {
    return cache_.getString(key, def);
  }
  bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
  std::vector<Entry> entries() const override { return cache_.entries(); }

  void setInt(std::string_view key, int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  // Commits this frame's transaction; nothing to do when the frame wrote nothing. While writing
  // fails, at most one attempt per retry interval.
  void commit() override;
  // Commits now, whatever the retry interval. False while writing still fails.
  bool flush();
  // SQLite's own integrity check of the file.
  bool integrityOk();
  const std::string& path() const { return path_; }

  // Writes a checked copy of the committed store to `dest` (the backup API into a file beside
  // it, synced, then renamed over `dest`), so `dest` is always a whole, sound store.
  bool writeCopy(const std::string& dest, std::string* error = nullptr);
  // After a successful commit, refreshes the copy at `dest` when `every` has passed since the
  // last one.
  void keepCopy(std::string dest, std::chrono::seconds every);

  // Writing fails (a full disk, an I/O error): every change stays in memory and the whole store is
  // written again at the first commit a retry interval after the last attempt.
  bool writeFailing() const { return failing_; }
  const std::string& writeError() const { return failure_; }
  void setRetryInterval(std::chrono::milliseconds every) { retryEvery_ = every; }

 private:
  SqliteStore() = default;
  bool prepare();
  bool load(std::string* error);
  bool beginFrame();
  void writeEntry(const Entry& e);
  void step(sqlite3_stmt* stmt, const char* what);
  void rewriteAll();
  void noteFailure(const char* what);
  bool commitFrame();
  void commitNow();
  void rollback();

  MemoryStore cache_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool inFrame_ = false;
  // Set when a write of the frame failed: its transaction cannot be trusted and is dropped.
  bool frameFailed_ = false;
  // Set when a transaction was lost: the file is then rebuilt from the cache.
  bool needsRewrite_ = false;
  // A failing disk: the error, how often it came in a row, when to try again.
  bool failing_ = false;
  std::string failure_;
  long failures_ = 0;
  std::chrono::milliseconds retryEvery_{1000};
  std::chrono::steady_clock::time_point nextTry_{};
  std::string copyPath_;
  std::chrono::seconds copyEvery_{0};
  std::chrono::steady_clock::time_point nextCopy_{};
};

}  // namespace cs::store
