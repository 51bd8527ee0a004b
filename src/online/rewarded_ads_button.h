#pragma once
// A stand-alone advert button: initialises the advertising service when created and only logs
// how the advert ended; it pays nothing.

#include <string>

#include "platform/engine/component.h"

namespace cs {

namespace ads {
class AdService;
enum class AdResult;
}  // namespace ads

class RewardedAdsButton : public engine::Component {
 public:
  std::string gameID;  // empty: the build's identifier

  void onCreate() override;
  void onDestroy() override;

  void ShowAd(const std::string& zone);

 private:
  ads::AdService* service() const;
  void AdCallbackhandler(ads::AdResult result);
};

}  // namespace cs
