#pragma once
// The preference store on disk: every entry cached in memory, so reads never touch the file;
// each write goes into the current frame's transaction, which commit() makes durable. A crash
// loses at most the frame in progress.

#include <memory>
#include <string>

#include "platform/store/memory_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cs::store {

class SqliteStore : public PreferenceStore {
 public:
  // Opens or creates the store file. On failure: nullptr and a reason in `error`; a file that is
  // there but is no store is left exactly as it was.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* error);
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

  // Commits this frame's transaction; nothing to do when the frame wrote nothing.
  void commit() override;
  // SQLite's own integrity check of the file.
  bool integrityOk();
  const std::string& path() const { return path_; }

 private:
  SqliteStore() = default;
  bool prepare();
  bool load(std::string* error);
  bool beginFrame();
  void writeEntry(const Entry& e);
  void step(sqlite3_stmt* stmt, const char* what);
  void rewriteAll();
  void reportFailure(const char* what);

  MemoryStore cache_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool inFrame_ = false;
  // Set when a transaction was lost: the file is then rebuilt from the cache.
  bool needsRewrite_ = false;
  bool failureLogged_ = false;
};

}  // namespace cs::store
