/*
 * Reads loosely typed operation arguments and keeps three name tables, for objects, operations and
 * fields. The tables do not own the objects, so forget must be called before a registered object
 * dies. Looked-up operations and fields are returned as pointers into the maps, which last only
 * while their entry does.
 */
#include "platform/engine/registry.h"

#include <cmath>

namespace cs::engine {

int Args::intAt(size_t i, int fallback) const {
  if (i >= values_.size()) return fallback;
  // Rounds to the nearest whole number, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
  if (auto* d = std::get_if<double>(&values_[i])) return static_cast<int>(std::lround(*d));
  if (auto* b = std::get_if<bool>(&values_[i])) return *b ? 1 : 0;
  return fallback;
}

float Args::floatAt(size_t i, float fallback) const {
  if (i >= values_.size()) return fallback;
  if (auto* d = std::get_if<double>(&values_[i])) return static_cast<float>(*d);
  if (auto* b = std::get_if<bool>(&values_[i])) return *b ? 1.0f : 0.0f;
  return fallback;
}

bool Args::boolAt(size_t i, bool fallback) const {
  if (i >= values_.size()) return fallback;
  if (auto* b = std::get_if<bool>(&values_[i])) return *b;
  // Any number but zero is true, so 0.2 reads as true here although intAt gives 0.
  if (auto* d = std::get_if<double>(&values_[i])) return *d != 0;
  return fallback;
}

std::string Args::textAt(size_t i, std::string fallback) const {
  if (i >= values_.size()) return fallback;
  // Numbers and flags are not converted to text; they yield the fallback.
  if (auto* s = std::get_if<std::string>(&values_[i])) return *s;
  return fallback;
}

SceneObject* Args::objectAt(size_t i) const {
  if (i >= values_.size()) return nullptr;
  if (auto* o = std::get_if<SceneObject*>(&values_[i])) return *o;
  return nullptr;
}

void Registry::addObject(const std::string& name, SceneObject& object) {
  // Registering a name again replaces its earlier entry, as in the other two tables.
  objects_[name] = &object;
}
void Registry::addOperation(const std::string& name, Operation op) {
  operations_[name] = std::move(op);
}
void Registry::addField(const std::string& name, FieldGetter getter) {
  fields_[name] = std::move(getter);
}

SceneObject* Registry::object(std::string_view name) const {
  auto it = objects_.find(name);
  return it == objects_.end() ? nullptr : it->second;
}
const Operation* Registry::operation(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}
const FieldGetter* Registry::field(std::string_view name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

namespace {
template <typename Map>
std::vector<std::string> namesWithPrefix(const Map& m, std::string_view prefix) {
  std::vector<std::string> out;
  // The maps are sorted, so names sharing a prefix stand in a row: lower_bound finds the first and
  // the first mismatch ends the run. An empty prefix matches every name.
  for (auto it = m.lower_bound(prefix); it != m.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    out.push_back(it->first);
  }
  return out;
}
}  // namespace

std::vector<std::string> Registry::objectNames(std::string_view prefix) const {
  return namesWithPrefix(objects_, prefix);
}
std::vector<std::string> Registry::operationNames(std::string_view prefix) const {
  return namesWithPrefix(operations_, prefix);
}
std::vector<std::string> Registry::fieldNames(std::string_view prefix) const {
  return namesWithPrefix(fields_, prefix);
}

void Registry::forget(const SceneObject& object) {
  // The whole map is searched by address because one object may be registered under several names.
  // Operations and fields are left alone.
  std::erase_if(objects_, [&](const auto& kv) { return kv.second == &object; });
}

void Registry::clear() {
  objects_.clear();
  operations_.clear();
  fields_.clear();
}

}  // namespace cs::engine
