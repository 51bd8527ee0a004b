#pragma once
// The race scene's advert flow, kept by LevelManager: "rewardedVideo" on the results doubles the
// run's coin reward, "video" on leaving loads the next scene once the advert ends. LevelManager
// holds one RaceAdverts as a member, points it at its own fields, and forwards ShowAd(zone) to
// it; the result handlers here are the ones the service calls.

#include <functional>
#include <string>

namespace cs::engine {
class Engine;
class Text;
}  // namespace cs::engine
namespace cs::ads {
class AdService;
enum class AdResult;
}  // namespace cs::ads

namespace cs {

struct RaceAdvertTarget {
  int* CoinsPlus = nullptr;                  // the run's coin reward
  int* CoinsMultiply = nullptr;              // the reward formulas' factor
  engine::Text* const* CoinsText = nullptr;  // the results' coin label (a field, read late)
  const int* SceneNum = nullptr;             // loaded after the plain advert
  // What RestartLevel does before it loads a scene (save the run, store the fuel).
  std::function<void()> storeRun;
};

class RaceAdverts {
 public:
  RaceAdverts() = default;
  ~RaceAdverts();
  RaceAdverts(const RaceAdverts&) = delete;
  RaceAdverts& operator=(const RaceAdverts&) = delete;

  // The first step of the race controller's creation: initialise the service with gameID.
  void initialize(engine::Engine& engine, const std::string& gameID, RaceAdvertTarget target);

  // "rewardedVideo" gets AdCallbackhandler, "video" AdCallbackhandler2, any other placement
  // no handler. Not ready: nothing happens.
  void ShowAd(const std::string& zone);

  // Finished: CoinsMultiply = 2, CoinsPlus doubled, the label "+$" and the new reward. Only once
  // per results: a second finished advert on the same results leaves the reward as it is.
  void AdCallbackhandler(ads::AdResult result);
  // Finished or skipped: the run is stored as RestartLevel stores it, then SceneNum is loaded.
  void AdCallbackhandler2(ads::AdResult result);

  // New results were computed (the doubling may be earned again).
  void newResults() { doubled_ = false; }
  bool doubled() const { return doubled_; }

 private:
  ads::AdService* service() const;

  engine::Engine* engine_ = nullptr;
  RaceAdvertTarget target_;
  bool doubled_ = false;
};

}  // namespace cs
