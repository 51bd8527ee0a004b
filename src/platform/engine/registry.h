#pragma once
// Stable names for the automation mode: scene objects (widgets), operations and fields.
// Scene builders register what a player can reach, e.g. "Menu.CoinsText" or "Menu.NextVehicle".

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cs::engine {

class SceneObject;

// One argument of an operation call: a number, a flag, a text or a registered object.
using Arg = std::variant<double, bool, std::string, SceneObject*>;

class Args {
 public:
  Args() = default;
  explicit Args(std::vector<Arg> values) : values_(std::move(values)) {}
  size_t size() const { return values_.size(); }
  const Arg& operator[](size_t i) const { return values_.at(i); }
  // Typed reads; a missing or mismatched argument yields the fallback.
  int intAt(size_t i, int fallback = 0) const;
  float floatAt(size_t i, float fallback = 0) const;
  bool boolAt(size_t i, bool fallback = false) const;
  std::string textAt(size_t i, std::string fallback = {}) const;
  SceneObject* objectAt(size_t i) const;

 private:
  std::vector<Arg> values_;
};

using Operation = std::function<void(const Args&)>;

// The operation the vehicle code registers to hand the player car to the AI driver and back
// (one flag argument); the automation mode's "autopilot on|off" calls it.
inline constexpr const char* kAutopilotOperation = "Automation.Autopilot";
using FieldGetter = std::function<std::string()>;

class Registry {
 public:
  void addObject(const std::string& name, SceneObject& object);
  void addOperation(const std::string& name, Operation op);
  void addField(const std::string& name, FieldGetter getter);

  SceneObject* object(std::string_view name) const;
  const Operation* operation(std::string_view name) const;
  const FieldGetter* field(std::string_view name) const;

  // Registered names starting with `prefix`, sorted.
  std::vector<std::string> objectNames(std::string_view prefix = {}) const;
  std::vector<std::string> operationNames(std::string_view prefix = {}) const;
  std::vector<std::string> fieldNames(std::string_view prefix = {}) const;

  // Drops every entry that points at `object` (it is being destroyed).
  void forget(const SceneObject& object);
  void clear();

 private:
  std::map<std::string, SceneObject*, std::less<>> objects_;
  std::map<std::string, Operation, std::less<>> operations_;
  std::map<std::string, FieldGetter, std::less<>> fields_;
};

}  // namespace cs::engine
