#pragma once
// Reading back what a script printed: `text`, `field`, `visible` and `pref` lines are
// "NAME=value", one a line.

#include <map>
#include <string>

namespace cs::app {

// Every "NAME=value" line, by name, in the order printed.
std::multimap<std::string, std::string> printedValues(const std::string& out);
// The last value printed under each name.
std::map<std::string, std::string> lastPrintedValues(const std::string& out);

}  // namespace cs::app
