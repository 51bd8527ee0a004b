#pragma once
// The player's reward cases: a stored count, cases added by buttons, and opening one, which
// pays out by the case's type (coins, an unowned wheel set, or all-or-nothing) and saves.

#include <string>
#include <vector>

#include "options/random_source.h"
#include "platform/engine/component.h"

namespace cs {

namespace engine {
class SceneObject;
}
using engine::SceneObject;
class Menu;

class Case : public engine::Component {
 public:
  enum class Type { Free = 0, allornothing = 1, Wheels = 2, Coins = 3 };
  struct _Case {
    Type Case_Type = Type::Free;
  };

  // What the last opened case gave, for the panel and the tests.
  struct Reward {
    Type type = Type::Free;
    int coins = 0;
    int wheelAxle = 0;  // 1 front, 2 rear, 0 no wheel set
    int wheelId = 0;
    std::string text;
  };

  // --- fields, in the order the scene configures them -----------------------------------------
  std::vector<_Case> Cases;  // added during this run of the scene; not stored
  _Case CaseClass;           // pattern of a new case; also the type of cases held from before
  SceneObject* CaseImg = nullptr;
  SceneObject* MainMenu = nullptr;
  SceneObject* CasePanel = nullptr;  // rectangle
  int CasesNum = 0;
  SceneObject* WheelCaseOBJ = nullptr;
  Menu* MenuScript = nullptr;
  // The case panel's labels: how many are held, and what came out.
  SceneObject* CaseNumText = nullptr;
  SceneObject* RewardText = nullptr;
  // Says why nothing opens when no case is held.
  SceneObject* NoCasesText = nullptr;
  static constexpr const char* kNoCasesMessage =
      "You have no cases to open.\nWin races and level up to earn them.";

  // Payouts.
  static constexpr int kFreeMin = 500, kFreeMax = 1500;
  static constexpr int kCoinsMin = 3000, kCoinsMax = 10000;
  static constexpr int kAllOrNothingPrize = 30000;
  static constexpr float kAllOrNothingChance = 1.0f / 3.0f;
  // A wheel case when every wheel set is owned already.
  static constexpr int kWheelsOwnedCoins = 5000;

  void onFirstFrame() override;

  void OpenCase(int CaseNum);
  void AddCase(Type type);
  void AddAdminCase(int type);

  const Reward& lastReward() const { return lastReward_; }
  RandomSource& random() { return random_; }

 private:
  Reward payOut(Type type);
  void showCount();

  Reward lastReward_;
  RandomSource random_;
};

const char* toString(Case::Type type);

}  // namespace cs
