/*
 * Sends two independent requests to the time server on creation, through one request group, and
 * routes each reply to its own handler. The date reply is parsed, compared with the time kept in
 * the preferences, logged as an absence, and then stored as the start of the next comparison. The
 * version reply is only logged. Without an HTTP client there is no group, and neither request goes
 * out.
 */
#include "online/daily_rewards_net.h"

#include "online/online_services.h"
#include "online/reply_text.h"
#include "online/session_time.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"

namespace cs {

DailyRewardsNet* DailyRewardsNet::Instance = nullptr;

DailyRewardsNet::DailyRewardsNet() = default;

DailyRewardsNet::~DailyRewardsNet() {
  // Cleared only while it still points here, so a component destroyed late does not unset a newer
  // one that took its place.
  if (Instance == this) Instance = nullptr;
}

void DailyRewardsNet::onCreate() {
  Instance = this;
  if (net::HttpClient* http = scene().engine().service<net::HttpClient>()) {
    requests_ = std::make_unique<net::RequestGroup>(*http);
  }
  CheckOnline();
  CheckVersion();
}

void DailyRewardsNet::onDestroy() {
  requests_.reset();
  if (Instance == this) Instance = nullptr;
}

void DailyRewardsNet::CheckOnline() {
  if (!requests_) {
    log::info("Ошибка: ", online::kOffline);
    return;
  }
  std::string url = net::joinUrl(online::netSettings(scene().engine()).timeServer, "/date.php");
  requests_->get(url, [this](const net::Response& r) { onDate(r); });
}

void DailyRewardsNet::CheckVersion() {
  if (!requests_) return;
  std::string url = net::joinUrl(online::netSettings(scene().engine()).timeServer, "/version.php");
  requests_->get(url, [this](const net::Response& r) { onVersion(r); });
}

void DailyRewardsNet::onDate(const net::Response& r) {
  if (!r.ok) {
    log::warn("Ошибка: ", r.error);
    return;
  }
  store::PreferenceStore& store = scene().engine().store();
  const std::string& now = r.body;
  // Only a time that can be read again later is kept: an unreadable one would stop every later
  // check from storing.
  std::optional<int64_t> nowSeconds = online::parseSessionTime(now);
  if (!nowSeconds) {
    log::warn("Time server: the reply \"", online::loggable(now, 40),
              "\" is not a time; the last session time is kept");
    return;
  }
  if (store.hasKey(keys::LastSessionNet)) {
    std::string stored = store.getString(keys::LastSessionNet);
    // On a first run the key is absent, so nothing is logged and the server's time is simply
    // stored.
    if (std::optional<int64_t> before = online::parseSessionTime(stored)) {
      // Must run before the store below overwrites the earlier time: parsed values of 1000 and
      // 1600 give an absence of 600.
      log::info(online::absenceText(*nowSeconds - *before));
    } else {
      log::warn("Time server: the stored last session time \"", online::loggable(stored, 40),
                "\" is unreadable; replaced by the server's time");
    }
  }
  store.setString(keys::LastSessionNet, now);
}

void DailyRewardsNet::onVersion(const net::Response& r) {
  if (!r.ok) {
    log::warn("Ошибка: ", r.error);
    return;
  }
  std::optional<int32_t> status = online::parseIntReply(r.body);
  // A reply that is not a number says nothing about the version, so it is dropped without a log
  // line.
  if (!status) return;
  log::info(*status == 1 ? "newest version!!!!!!!" : " not newest version!!!!!!!");
}

}  // namespace cs
