/*
 * Builds the network, advert and password-sealing services from the settings and registers them
 * with the engine, where other code looks them up by type. The engine receives raw pointers while
 * this object keeps ownership, so it has to outlive their use.
 */
#include "online/online_services.h"

#include "platform/ads/house_ad_service.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/net/curl_http_client.h"
#include "platform/secure/device_key.h"
#include "platform/secure/sealer.h"

namespace cs::online {

// Defined here rather than in the header, which only forward-declares the types its unique_ptr
// members must be able to delete.
OnlineServices::OnlineServices() = default;

OnlineServices::~OnlineServices() = default;

void OnlineServices::attach(engine::Engine& engine, const std::string& dataDir,
                            const NetOverrides& overrides) {
  // File first, then overrides: a non-empty override wins, and an empty one cannot erase the
  // file's value.
  if (!dataDir.empty()) settings_ = net::loadNetSettings(dataDir);
  if (!overrides.accountServer.empty()) settings_.accountServer = overrides.accountServer;
  if (!overrides.timeServer.empty()) settings_.timeServer = overrides.timeServer;
  if (!overrides.caFile.empty()) settings_.caFile = overrides.caFile;
  if (settings_.accountServer.empty() && settings_.timeServer.empty()) {
    log::info("No account or time server is set: playing offline");
  }

  net::CurlOptions curl;
  curl.caFile = settings_.caFile;
  curl.connectTimeoutS = settings_.connectTimeoutS;
  curl.totalTimeoutS = settings_.totalTimeoutS;
  http_ = std::make_unique<net::CurlHttpClient>(curl);
  ads_ = std::make_unique<ads::HouseAdService>(engine);

  if (dataDir.empty()) {
    log::info("No data folder: an account password is not kept on this device");
  } else if (std::optional<secure::DeviceKey> key = secure::DeviceKey::openOrCreate(dataDir)) {
    sealer_ = std::make_unique<secure::Sealer>(*key);
  } else {
    log::warn("No device key: an account password is not kept on this device");
  }

  engine.addFrameService(http_.get());
  engine.addFrameService(ads_.get());
  engine.setService<net::HttpClient>(http_.get());
  engine.setService<ads::AdService>(ads_.get());
  // The sealer is null when there is no data folder or device key, so users of this service must
  // allow for that.
  engine.setService<secure::Sealer>(sealer_.get());
  engine.setService<net::NetSettings>(&settings_);
}

// The fallback is static, so the returned reference stays valid even when nothing was registered.
const net::NetSettings& netSettings(const engine::Engine& engine) {
  static const net::NetSettings offline;
  const net::NetSettings* s = engine.service<net::NetSettings>();
  return s ? *s : offline;
}

}  // namespace cs::online
