#pragma once
// The local advertising service: with no advertising network, an advert is a full-screen panel
// of the game's own, counted down in real time, with a skip button after a few seconds. It
// finishes when the countdown ends, is skipped with the button, and fails when it cannot show.

#include "platform/ads/ad_service.h"

namespace cs::engine {
class SceneObject;
}

namespace cs::ads {

class HouseAdPanel;

struct HouseAdOptions {
  float durationS = 5;   // the countdown
  float skipAfterS = 2;  // when the skip button appears
};

class HouseAdService final : public AdService {
 public:
  explicit HouseAdService(engine::Engine& engine, HouseAdOptions options = {});
  ~HouseAdService() override;
  HouseAdService(const HouseAdService&) = delete;
  HouseAdService& operator=(const HouseAdService&) = delete;

  void initialize(std::string gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  // Ready once initialised, with a scene to show in and no advert on screen.
  bool isReady(std::string_view placement) const override;
  void show(std::string_view placement, AdCallback callback, const void* owner = nullptr) override;
  void cancelOwner(const void* owner) override;
  void cancelAll() override;
  void deliver() override { results_.deliver(); }

  bool showing() const { return panel_ != nullptr; }

 private:
  friend class HouseAdPanel;
  void end(AdResult result);  // from the panel: countdown over or skipped
  void panelGone();           // the panel's scene went away under it
  void close();               // removes the panel without a result

  engine::Engine& engine_;
  HouseAdOptions options_;
  bool initialized_ = false;
  HouseAdPanel* panel_ = nullptr;
  AdCallback callback_;
  const void* owner_ = nullptr;
  AdResultQueue results_;
};

}  // namespace cs::ads
