#pragma once
// How the automation mode writes preference values: ints in decimal, floats as %.9g (enough
// digits to read the same float back), strings as they are.

#include <string>

#include "platform/store/preference_store.h"

namespace cs::app {

std::string formatFloat(float v);
std::string formatEntryValue(const store::Entry& e);
const char* typeName(store::ValueType t);
// Every entry, sorted: key, tab, type, tab, value, one a line.
std::string dumpPreferences(const store::PreferenceStore& store);

}  // namespace cs::app
