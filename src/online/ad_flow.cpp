/*
 * Resolves a button's zone to a placement and gives it to the advert service only if that service
 * reports it ready, so a false result means the handler was not passed on.
 */
#include "online/ad_flow.h"

#include "online/online_services.h"
#include "platform/engine/engine.h"

namespace cs::online {

std::string placementFor(const ads::AdService& service, std::string_view zone) {
  return zone.empty() ? service.defaultPlacement() : std::string(zone);
}

bool showAdIfReady(ads::AdService* service, std::string_view zone, ads::AdCallback handler,
                   const void* owner) {
  if (!service) return false;
  std::string placement = placementFor(*service, zone);
  if (!service->isReady(placement)) return false;
  // The service receives a callable handler even when the caller supplied none.
  if (!handler) handler = [](ads::AdResult) {};
  service->show(placement, std::move(handler), owner);
  return true;
}

std::string advertGameId(const engine::Engine& engine) {
  const std::string& id = netSettings(engine).adGameId;
  return id.empty() ? "countersteer" : id;
}

}  // namespace cs::online
