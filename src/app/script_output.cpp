/*
 * Reads script output back into pairs, splitting each line at its first '=': a=b=c gives name a
 * and value b=c. Lines without '=' are skipped.
 */
#include "app/script_output.h"

#include <sstream>

namespace cs::app {

std::multimap<std::string, std::string> printedValues(const std::string& out) {
  std::multimap<std::string, std::string> values;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    auto eq = line.find('=');
    if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return values;
}

std::map<std::string, std::string> lastPrintedValues(const std::string& out) {
  std::map<std::string, std::string> values;
  // A multimap keeps equal names in insertion order, so the last one printed wins.
  for (auto& [name, value] : printedValues(out)) values[name] = value;
  return values;
}

}  // namespace cs::app
