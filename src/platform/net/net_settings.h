#pragma once
// Where the online pieces go and how long they wait: read from settings.json in the data folder.
// No file means offline defaults; the application may override any field from its command line.

#include <string>

namespace cs::net {

struct NetSettings {
  std::string accountServer;  // "https://host:port"; empty = offline
  std::string timeServer;     // serves /date.php and /version.php; empty = offline
  std::string caFile;         // trusted certificates for a self-signed server; empty = system
  double connectTimeoutS = 5;
  double totalTimeoutS = 15;
  std::string adGameId;
};

// Reads `dataDir`/settings.json. A missing file gives the defaults silently; a malformed file or
// a member of the wrong type gives the defaults for what could not be read, with a log line. A
// relative caFile is taken relative to the data folder.
NetSettings loadNetSettings(const std::string& dataDir);
// The same from JSON text; `dataDir` resolves a relative caFile.
NetSettings parseNetSettings(const std::string& json, const std::string& dataDir);

}  // namespace cs::net
