/*
 * Keeps typed preferences in a map ordered by key, one value for each key. Reads go through find
 * and return the default when the key is absent or holds another type. Writes go through slot,
 * which finds or makes the entry and empties it before the setter fills in type and value.
 */
#include "platform/store/memory_store.h"

namespace cs::store {

const Entry* MemoryStore::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

int32_t MemoryStore::getInt(std::string_view key, int32_t def) const {
  const Entry* e = find(key);
  // Nothing is converted: a key set with setFloat gives def here, even if it holds a whole number.
  return e && e->type == ValueType::Int ? e->intValue : def;
}

float MemoryStore::getFloat(std::string_view key, float def) const {
  const Entry* e = find(key);
  return e && e->type == ValueType::Float ? e->floatValue : def;
}

std::string MemoryStore::getString(std::string_view key, std::string_view def) const {
  const Entry* e = find(key);
  return e && e->type == ValueType::String ? e->stringValue : std::string(def);
}

// Leaves the type as it was, so the caller must set it along with the value.
Entry& MemoryStore::slot(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{}).first;
    // The entry carries its own key, so the copies from entries() make sense without the map.
    it->second.key = it->first;
  }
  Entry& e = it->second;
  // A key holds one value: clear what another type left behind.
  e.intValue = 0;
  e.floatValue = 0;
  e.stringValue.clear();
  return e;
}

void MemoryStore::setInt(std::string_view key, int32_t value) {
  Entry& e = slot(key);
  e.type = ValueType::Int;
  e.intValue = value;
}

void MemoryStore::setFloat(std::string_view key, float value) {
  Entry& e = slot(key);
  e.type = ValueType::Float;
  e.floatValue = value;
}

// The value must not view this key's own stored text, which slot clears before it is copied.
void MemoryStore::setString(std::string_view key, std::string_view value) {
  Entry& e = slot(key);
  e.type = ValueType::String;
  e.stringValue.assign(value);
}

bool MemoryStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

// Does nothing for an absent key. Pointers from find to the erased entry become invalid.
void MemoryStore::deleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void MemoryStore::deleteAll() {
  entries_.clear();
}

// Returns copies in key order, unaffected by later writes.
std::vector<Entry> MemoryStore::entries() const {
  std::vector<Entry> out;
  out.reserve(entries_.size());
  for (const auto& [key, e] : entries_) out.push_back(e);
  return out;
}

}  // namespace cs::store
