/*
 * Builds the settings by starting from the defaults and overwriting one member at a time, so a bad
 * value costs that member alone. loadNetSettings() checks and reads the file, then leaves the text
 * to parseNetSettings().
 */
#include "platform/net/net_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace cs::net {

namespace {

template <typename T>
void readMember(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end()) return;
  try {
    // A wrong type throws before the assignment, so out keeps its default.
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    log::warn("settings.json: \"", name, "\" has the wrong type, using the default");
  }
}

void readTimeout(const nlohmann::json& j, const char* name, double& out) {
  // Works on a copy, so a missing member passes unnoticed. With a default of 15, a value of 0
  // fails the range test, differs from 15 and is logged, while 600 is accepted.
  double v = out;
  readMember(j, name, v);
  if (v > 0 && v <= 600) {
    out = v;
  } else if (v != out) {
    log::warn("settings.json: \"", name, "\" must be between 0 and 600 seconds, using ", out);
  }
}

}  // namespace

NetSettings parseNetSettings(const std::string& text, const std::string& dataDir) {
  NetSettings s;
  // The false turns parse exceptions off; bad text gives a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::warn("settings.json is not a JSON object, playing offline with default settings");
    return s;
  }
  readMember(j, "accountServer", s.accountServer);
  readMember(j, "timeServer", s.timeServer);
  readMember(j, "caFile", s.caFile);
  readMember(j, "adGameId", s.adGameId);
  readTimeout(j, "connectTimeoutS", s.connectTimeoutS);
  readTimeout(j, "totalTimeoutS", s.totalTimeoutS);
  // "ca.pem" with the folder "data" becomes "data/ca.pem". An empty caFile must stay empty, or it
  // would turn into the folder's own path.
  if (!s.caFile.empty() && std::filesystem::path(s.caFile).is_relative() && !dataDir.empty()) {
    s.caFile = (std::filesystem::path(dataDir) / s.caFile).string();
  }
  return s;
}

NetSettings loadNetSettings(const std::string& dataDir) {
  std::filesystem::path file = std::filesystem::path(dataDir) / "settings.json";
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return {};
  // Opening a FIFO or a device would block start-up.
  if (!std::filesystem::is_regular_file(status)) {
    log::warn("settings.json is not a regular file, playing offline with default settings: ", file);
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::warn("settings.json cannot be read: ", file);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseNetSettings(text.str(), dataDir);
}

}  // namespace cs::net
