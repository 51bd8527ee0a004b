/*
 * Turns preference entries into text: the dump walks the store's entries and builds one
 * tab-separated line from each, taking the type word and the value text from the two helpers.
 */
#include "app/pref_format.h"

#include <cstdio>

namespace cs::app {

std::string formatFloat(float v) {
  char buf[64];
  // Nine significant digits: 0.1f comes out as 0.100000001, and 0.5f stays 0.5.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string formatEntryValue(const store::Entry& e) {
  switch (e.type) {
    case store::ValueType::Int:
      return std::to_string(e.intValue);
    case store::ValueType::Float:
      return formatFloat(e.floatValue);
    case store::ValueType::String:
      return e.stringValue;
  }
  // Reached only when the type is none of the three cases.
  return {};
}

const char* typeName(store::ValueType t) {
  switch (t) {
    case store::ValueType::Int:
      return "int";
    case store::ValueType::Float:
      return "float";
    case store::ValueType::String:
      return "string";
  }
  return "?";
}

std::string dumpPreferences(const store::PreferenceStore& store) {
  std::string out;
  for (const store::Entry& e : store.entries()) {
    out += e.key;
    out += '\t';
    out += typeName(e.type);
    out += '\t';
    out += formatEntryValue(e);
    out += '\n';
  }
  return out;
}

}  // namespace cs::app
