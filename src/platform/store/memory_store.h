#pragma once
// The preference store held only in memory: the store of tests, and the cache of the SQLite store.

#include <functional>
#include <map>
#include <string>

#include "platform/store/preference_store.h"

namespace cs::store {

class MemoryStore : public PreferenceStore {
 public:
  int32_t getInt(std::string_view key, int32_t def = 0) const override;
  float getFloat(std::string_view key, float def = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view def = {}) const override;
  void setInt(std::string_view key, int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  std::vector<Entry> entries() const override;

  // The stored entry, or nullptr; valid until the key is next written.
  const Entry* find(std::string_view key) const;
  size_t size() const { return entries_.size(); }

 private:
  Entry& slot(std::string_view key);
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace cs::store
