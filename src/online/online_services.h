#pragma once
// The platform services the online pieces use, made once by the application and offered to
// every scene through the engine: the HTTP client, the advertising service, the sealer of the
// saved password (with the device key of the data folder) and the network settings.

#include <memory>
#include <optional>
#include <string>

#include "platform/net/net_settings.h"

namespace cs::engine {
class Engine;
}
namespace cs::net {
class HttpClient;
}
namespace cs::ads {
class AdService;
}
namespace cs::secure {
class Sealer;
}

namespace cs::online {

// What the game's online pieces say when they cannot reach anything.
inline constexpr const char* kOffline = "offline: no server address is set";

// Command-line overrides of settings.json; empty leaves the file's value.
struct NetOverrides {
  std::string accountServer;
  std::string timeServer;
  std::string caFile;
};

// Outlives every scene that uses it: the owner declares it before the engine, so the scenes'
// components (which cancel their requests as they go) are gone before the services are.
class OnlineServices {
 public:
  OnlineServices();
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Reads `dataDir`/settings.json (none without a data folder), applies the overrides, makes
  // the services and registers them with `engine` (the client and the adverts also as frame
  // services). Without a data folder or device key no password is kept on the device.
  void attach(engine::Engine& engine, const std::string& dataDir, const NetOverrides& overrides);

  const net::NetSettings& settings() const { return settings_; }
  net::HttpClient* http() const { return http_.get(); }
  ads::AdService* adverts() const { return ads_.get(); }
  const secure::Sealer* sealer() const { return sealer_.get(); }

 private:
  net::NetSettings settings_;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<ads::AdService> ads_;
  std::unique_ptr<secure::Sealer> sealer_;
};

// The engine's network settings, or the offline defaults when none were registered.
const net::NetSettings& netSettings(const engine::Engine& engine);

}  // namespace cs::online
