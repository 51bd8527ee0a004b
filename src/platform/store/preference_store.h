#pragma once
// The game's persistent key-value store: 32-bit ints, 32-bit floats and strings by key.
// A key holds one type at a time; reading it as another type yields the default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cs::store {

enum class ValueType { Int, Float, String };

struct Entry {
  std::string key;
  ValueType type;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int32_t getInt(std::string_view key, int32_t def = 0) const = 0;
  virtual float getFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  // Every entry, sorted by key.
  virtual std::vector<Entry> entries() const = 0;
  // Makes this frame's writes durable. The engine calls it at the end of every frame,
  // and at once on pause, quit and scene load. A no-op for the in-memory store.
  virtual void commit() {}
};

}  // namespace cs::store
