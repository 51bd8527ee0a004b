#pragma once
// The online-time and version check: asks the time server for its clock and logs how long the
// player was away since the last check, and asks whether this build is the newest. Both go to
// the developer log only; the server's time of the last good check is kept in "LastSessionNet".

#include <memory>

#include "platform/engine/component.h"

namespace cs {

namespace net {
class RequestGroup;
struct Response;
}  // namespace net

class DailyRewardsNet : public engine::Component {
 public:
  static DailyRewardsNet* Instance;

  DailyRewardsNet();
  ~DailyRewardsNet() override;

  void onCreate() override;  // starts both checks
  void onDestroy() override;

 private:
  void CheckOnline();
  void CheckVersion();
  void onDate(const net::Response& r);
  void onVersion(const net::Response& r);

  std::unique_ptr<net::RequestGroup> requests_;
};

}  // namespace cs
