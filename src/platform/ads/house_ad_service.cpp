/*
 * Builds an advert as a panel in the current scene and turns its end into a queued result. show
 * creates the objects and keeps the callback and owner; the panel then counts frames and calls end
 * when time runs out or skip is pressed, which queues the result and closes the panel. Service and
 * panel point at each other, so whichever goes first must break the link: close detaches the
 * panel, and panelGone clears the service's side.
 */
#include "platform/ads/house_ad_service.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"

namespace cs::ads {

// The panel's root component: counts down in unscaled time, so a paused race (time scale 0)
// does not stop the advert.
class HouseAdPanel : public engine::Component {
 public:
  HouseAdPanel(HouseAdService* service, HouseAdOptions options, engine::Text* countdown,
               std::string countdownWords, engine::UiRect* progress, float progressWidth,
               engine::SceneObject* skip)
      : service_(service),
        options_(options),
        countdown_(countdown),
        words_(std::move(countdownWords)),
        progress_(progress),
        progressWidth_(progressWidth),
        skip_(skip) {}

  void onFrame() override {
    // Null after detach: the service has let go of this panel and must not be called through it.
    if (!service_) return;
    elapsed_ += scene().engine().time().unscaledDeltaTime;
    if (elapsed_ >= options_.durationS) {
      // end detaches this panel and destroys its object, so the frame must stop here.
      service_->end(AdResult::Finished);
      return;
    }
    // Rounded up, so the count never shows 0: of 5 seconds, 0.3 elapsed leaves 4.7 and shows 5,
    // and 4.2 elapsed leaves 0.8 and shows 1.
    countdown_->text =
        words_ + std::to_string(static_cast<int>(std::ceil(options_.durationS - elapsed_)));
    // At 2 of 5 seconds a width of 800 gives 320. A duration of 0 has already returned above, so
    // it never divides here.
    progress_->setWidth(progressWidth_ * elapsed_ / options_.durationS);
    // The activeSelf check switches the button on just once. If skipAfterS is not below durationS,
    // the advert ends before the button appears.
    if (elapsed_ >= options_.skipAfterS && !skip_->activeSelf()) skip_->setActive(true);
  }
  void onDestroy() override {
    // close detaches before destroying, so a service is still set here only when the object goes
    // away some other way.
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
  std::string words_;
  engine::UiRect* progress_;
  float progressWidth_;
  engine::SceneObject* skip_;
  float elapsed_ = 0;
};

HouseAdService::HouseAdService(engine::Engine& engine, HouseAdOptions options)
    : engine_(engine), options_(options) {}

HouseAdService::~HouseAdService() {
  // Queued results go first, then the callback and the panel, so the panel keeps no pointer to a
  // service that is gone.
  results_.cancelAll();
  callback_ = nullptr;
  close();
}

void HouseAdService::initialize(std::string gameId, bool testMode) {
  // The game id and test flag are only logged, and only on the first call.
  if (!initialized_) log::info("house adverts ready (game ", gameId, testMode ? ", test)" : ")");
  initialized_ = true;
}

bool HouseAdService::isReady(std::string_view) const {
  return initialized_ && !panel_ && engine_.scene() != nullptr;
}

void HouseAdService::show(std::string_view placement, AdCallback callback, const void* owner) {
  engine::Scene* scene = engine_.scene();
  if (!isReady(placement) || !scene) {
    // The failure takes the same queue as other results. An advert already on screen keeps its own
    // callback and owner.
    results_.push(std::move(callback), AdResult::Failed, owner);
    return;
  }
  using namespace engine;
  constexpr Color kInk{0.02f, 0.025f, 0.04f, 1};
  constexpr Color kOrange{1.0f, 0.52f, 0.08f, 1};
  constexpr Color kMuted{0.7f, 0.73f, 0.78f, 1};
  constexpr Color kTrack{0.12f, 0.13f, 0.16f, 1};
  auto box = [scene](const char* name, SceneObject& parent, Vec2 at, Vec2 size) -> SceneObject& {
    SceneObject& o = scene->create(name, &parent);
    o.addComponent<UiRect>().place(at, {0, 0}, size);
    return o;
  };
  auto panel = [&](const char* name, SceneObject& parent, Vec2 at, Vec2 size, Color color,
                   float corner) -> SceneObject& {
    SceneObject& o = box(name, parent, at, size);
    RectPanel& face = o.addComponent<RectPanel>();
    face.color = color;
    face.cornerRadius = corner;
    return o;
  };
  auto text = [&](const char* name, SceneObject& parent, Vec2 at, Vec2 size,
                  const std::string& content, float fontSize, Color color) -> Text& {
    Text& t = box(name, parent, at, size).addComponent<Text>(content);
    t.fontSize = fontSize;
    t.color = color;
    return t;
  };

  // Opaque and above every screen of the game: nothing behind it shows or takes a click.
  SceneObject& root = scene->create("HouseAd");
  root.addComponent<Canvas>().sortOrder = 1000;
  root.addComponent<UiRect>().stretch();
  root.addComponent<RectPanel>().color = kInk;

  panel("Badge", root, {0.06f, 0.07f}, {110, 50}, kMuted, 8);
  text("BadgeText", root, {0.06f, 0.07f}, {110, 50}, "AD", 32, kInk).bold = true;
  panel("StripeTop", root, {0.5f, 0.24f}, {1920, 10}, kOrange, 0);
  Text& titleText =
      text("Title", root, {0.5f, 0.36f}, {1600, 170}, "COUNTERSTEER", 140, Color::white());
  titleText.bold = true;
  text("Tagline", root, {0.5f, 0.5f}, {1600, 80}, "Tune it. Drift it. Own the night.", 60, kOrange);
  text("Pitch", root, {0.5f, 0.59f}, {1600, 60},
       "Body kits, wheels, paint and stance for every car in your garage", 38, kMuted);
  panel("StripeBottom", root, {0.5f, 0.67f}, {1920, 10}, kOrange, 0);

  // Any named placement other than the default is worded as a reward. Only the text differs; the
  // results are the same.
  const bool rewarded = !placement.empty() && placement != defaultPlacement();
  const std::string words = rewarded ? "Reward in " : "Ends in ";
  // Rounded as in onFrame, so the text is right before the first frame runs.
  const int seconds = static_cast<int>(std::ceil(options_.durationS));
  Text& countText = text("Countdown", root, {0.5f, 0.79f}, {800, 70},
                         words + std::to_string(seconds), 48, Color::white());
  constexpr float kBarWidth = 800;
  // The track is 8 wider than the full bar, and the fill starts 4 in, which leaves 4 at each end:
  // 4 + 800 + 4 = 808.
  SceneObject& bar = panel("Progress", root, {0.5f, 0.86f}, {kBarWidth + 8, 22}, kTrack, 8);
  SceneObject& fill = panel("Fill", bar, {0, 0.5f}, {0, 14}, kOrange, 6);
  UiRect& fillRect = *fill.getComponent<UiRect>();
  // With the pivot at x 0 the fill's starting edge stays put while setWidth lengthens it.
  fillRect.pivot = {0, 0.5f};
  fillRect.position = {4, 0};

  SceneObject& skip =
      panel("SkipButton", root, {0.92f, 0.08f}, {260, 90}, {0.2f, 0.22f, 0.27f, 1}, 14);
  Button& skipButton = skip.addComponent<Button>();
  text("Label", skip, {0.5f, 0.5f}, {260, 90}, "SKIP AD", 36, Color::white()).bold = true;
  // Hidden until onFrame reaches skipAfterS.
  skip.setActive(false);

  callback_ = std::move(callback);
  owner_ = owner;
  panel_ = &root.addComponent<HouseAdPanel>(this, options_, &countText, words, &fillRect, kBarWidth,
                                            &skip);
  HouseAdPanel* adPanel = panel_;
  // The binding goes through the panel, whose skip checks for a service, so a press after detach
  // does nothing.
  skipButton.addBinding("HouseAd.Skip", [adPanel] { adPanel->skip(); });

  SceneObject& count = countText.object();
  Registry& reg = scene->registry();
  reg.addObject("HouseAd.Panel", root);
  reg.addObject("HouseAd.Countdown", count);
  reg.addObject("HouseAd.SkipButton", skip);
  log::info("house advert shown (", placement.empty() ? defaultPlacement() : placement, ")");
}

void HouseAdService::end(AdResult result) {
  // The owner is passed on before close clears it, so cancelOwner can still find the queued
  // result.
  results_.push(std::move(callback_), result, owner_);
  // A moved-from callback need not be empty, so it is cleared explicitly.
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
  // Both links are cut before destroy; otherwise onDestroy would call back into panelGone in the
  // middle of closing.
  panel_ = nullptr;
  panel->detach();
  panel->object().destroy();
  owner_ = nullptr;
}

void HouseAdService::cancelOwner(const void* owner) {
  results_.cancelOwner(owner);
  // Covers the advert still on screen, which has no queued result yet. Without the null check, a
  // null owner would match an advert shown without one and close it.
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
