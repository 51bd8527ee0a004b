#include "platform/ads/house_ad_service.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"

namespace cs::ads {

// The panel's root component: counts down in unscaled time, so a paused race (time scale 0)
// does not stop the advert.
class HouseAdPanel : public engine::Component {
 public:
  HouseAdPanel(HouseAdService* service, HouseAdOptions options, engine::Text* countdown,
               engine::SceneObject* skip)
      : service_(service), options_(options), countdown_(countdown), skip_(skip) {}

  void onFrame() override {
    if (!service_) return;
    elapsed_ += scene().engine().time().unscaledDeltaTime;
    if (elapsed_ >= options_.durationS) {
      service_->end(AdResult::Finished);
      return;
    }
    countdown_->text =
        "Reward in " + std::to_string(static_cast<int>(std::ceil(options_.durationS - elapsed_)));
    if (elapsed_ >= options_.skipAfterS && !skip_->activeSelf()) skip_->setActive(true);
  }
  void onDestroy() override {
    if (service_) service_->panelGone();
  }
  void skip() {
    if (service_) service_->end(AdResult::Skipped);
  }
  void detach() { service_ = nullptr; }

 private:
  HouseAdService* service_;
  HouseAdOptions options_;
  engine::Text* countdown_;
  engine::SceneObject* skip_;
  float elapsed_ = 0;
};

HouseAdService::HouseAdService(engine::Engine& engine, HouseAdOptions options)
    : engine_(engine), options_(options) {}

HouseAdService::~HouseAdService() {
  results_.cancelAll();
  callback_ = nullptr;
  close();
}

void HouseAdService::initialize(std::string gameId, bool testMode) {
  if (!initialized_) log::info("house adverts ready (game ", gameId, testMode ? ", test)" : ")");
  initialized_ = true;
}

bool HouseAdService::isReady(std::string_view) const {
  return initialized_ && !panel_ && engine_.scene() != nullptr;
}

void HouseAdService::show(std::string_view placement, AdCallback callback, const void* owner) {
  engine::Scene* scene = engine_.scene();
  if (!isReady(placement) || !scene) {
    results_.push(std::move(callback), AdResult::Failed, owner);
    return;
  }
  using namespace engine;
  SceneObject& root = scene->create("HouseAd");
  root.addComponent<Canvas>().sortOrder = 1000;  // above every screen of the game
  root.addComponent<UiRect>().stretch();
  root.addComponent<RectPanel>().color = Color{0.03f, 0.03f, 0.06f, 0.96f};

  SceneObject& title = scene->create("Title", &root);
  title.addComponent<UiRect>().place({0.5f, 0.35f}, {0, 0}, {1600, 160});
  Text& titleText = title.addComponent<Text>("COUNTERSTEER");
  titleText.fontSize = 120;
  titleText.bold = true;
  SceneObject& line = scene->create("Tagline", &root);
  line.addComponent<UiRect>().place({0.5f, 0.5f}, {0, 0}, {1600, 80});
  line.addComponent<Text>("Tune it. Drift it. Own the night.").fontSize = 56;

  SceneObject& count = scene->create("Countdown", &root);
  count.addComponent<UiRect>().place({0.5f, 0.7f}, {0, 0}, {800, 80});
  Text& countText = count.addComponent<Text>(
      "Reward in " + std::to_string(static_cast<int>(std::ceil(options_.durationS))));
  countText.fontSize = 48;

  SceneObject& skip = scene->create("SkipButton", &root);
  skip.addComponent<UiRect>().place({0.9f, 0.1f}, {0, 0}, {240, 90});
  skip.addComponent<Image>().color = Color{0.25f, 0.25f, 0.3f, 1};
  Button& skipButton = skip.addComponent<Button>();
  SceneObject& skipLabel = scene->create("Label", &skip);
  skipLabel.addComponent<UiRect>().stretch();
  skipLabel.addComponent<Text>("Skip");
  skip.setActive(false);

  callback_ = std::move(callback);
  owner_ = owner;
  panel_ = &root.addComponent<HouseAdPanel>(this, options_, &countText, &skip);
  HouseAdPanel* panel = panel_;
  skipButton.addBinding("HouseAd.Skip", [panel] { panel->skip(); });

  Registry& reg = scene->registry();
  reg.addObject("HouseAd.Panel", root);
  reg.addObject("HouseAd.Countdown", count);
  reg.addObject("HouseAd.SkipButton", skip);
  log::info("house advert shown (", placement.empty() ? defaultPlacement() : placement, ")");
}

void HouseAdService::end(AdResult result) {
  results_.push(std::move(callback_), result, owner_);
  callback_ = nullptr;
  close();
}

void HouseAdService::panelGone() {
  // The scene went away with its owner: nobody is left to hear the result.
  panel_ = nullptr;
  callback_ = nullptr;
  owner_ = nullptr;
}

void HouseAdService::close() {
  if (!panel_) return;
  HouseAdPanel* panel = panel_;
  panel_ = nullptr;
  panel->detach();
  panel->object().destroy();
  owner_ = nullptr;
}

void HouseAdService::cancelOwner(const void* owner) {
  results_.cancelOwner(owner);
  if (owner && panel_ && owner_ == owner) {
    callback_ = nullptr;
    close();
  }
}

void HouseAdService::cancelAll() {
  results_.cancelAll();
  callback_ = nullptr;
  close();
}

}  // namespace cs::ads
