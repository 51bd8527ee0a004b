#pragma once
// What every advert button does when pressed: an empty zone means the service's default
// placement, and the advert is shown only when the service has it ready; otherwise nothing
// happens (no waiting, no retry, no message).

#include <string>
#include <string_view>

#include "platform/ads/ad_service.h"

namespace cs::engine {
class Engine;
}

namespace cs::online {

// The placement a button's zone names.
std::string placementFor(const ads::AdService& service, std::string_view zone);

// Shows `zone` with `handler` (may be empty: the result is dropped) when ready. True when shown.
bool showAdIfReady(ads::AdService* service, std::string_view zone, ads::AdCallback handler,
                   const void* owner);

// The build's advertising game identifier (settings.json "adGameId", else the game's own).
std::string advertGameId(const engine::Engine& engine);

}  // namespace cs::online
