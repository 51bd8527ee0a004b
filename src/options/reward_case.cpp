/*
 * Keeps the number of held cases in the store and turns each opening into a payout. The count is
 * loaded on the first frame and written back at once by AddCase and OpenCase, while the list of
 * types lives only in memory, so the count can be larger than the list. OpenCase takes one case
 * off, lets payOut draw and grant the reward, then has the menu save and shows the text.
 */
#include "options/reward_case.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "profile/wallet.h"

namespace cs {

const char* toString(Case::Type type) {
  switch (type) {
    case Case::Type::Free:
      return "Free";
    case Case::Type::allornothing:
      return "allornothing";
    case Case::Type::Wheels:
      return "Wheels";
    case Case::Type::Coins:
      return "Coins";
  }
  return "?";
}

void Case::onFirstFrame() {
  CasesNum = scene().engine().store().getInt(keys::CaseNum, 0);
  showCount();
}

void Case::showCount() {
  stage::setText(CaseNumText, std::to_string(CasesNum));
}

void Case::AddCase(Type type) {
  _Case c = CaseClass;
  c.Case_Type = type;
  Cases.push_back(c);
  CasesNum = saturatedSum(CasesNum, 1);  // a stored count at the top stays there
  scene().engine().store().setInt(keys::CaseNum, CasesNum);
  showCount();
}

void Case::AddAdminCase(int type) {
  // The bounds must follow Case::Type, whose values run from 0 (Free) to 3 (Coins), since the cast
  // below checks nothing.
  if (type < 0 || type > 3) return;
  AddCase(Type(type));
}

void Case::OpenCase(int /*CaseNum: the wheel case is the same for every button*/) {
  if (CasesNum < 1) {
    log::info("Cases: no case to open");
    stage::setText(RewardText, "NO CASES");
    stage::setText(NoCasesText, kNoCasesMessage);
    stage::show(NoCasesText, true);
    return;
  }
  stage::show(NoCasesText, false);
  stage::show(WheelCaseOBJ, true);
  // The newest case added in this run; the types of cases held from earlier runs were never
  // stored, so those open as the pattern's type.
  Type type = CaseClass.Case_Type;
  if (!Cases.empty()) {
    type = Cases.back().Case_Type;
    Cases.pop_back();
  }
  // The lower count is stored before the payout, so the case is spent even when the draw gives
  // nothing.
  --CasesNum;
  scene().engine().store().setInt(keys::CaseNum, CasesNum);
  showCount();

  lastReward_ = payOut(type);
  log::info("Cases: opened a ", toString(type), " case: ", lastReward_.text);
  // Saving comes after payOut so that the menu already holds the new coins or wheel set.
  if (MenuScript) {
    MenuScript->SaveAll();
  }
  stage::setText(RewardText, lastReward_.text);
}

Case::Reward Case::payOut(Type type) {
  Reward r;
  r.type = type;
  auto payCoins = [&](int coins) {
    r.coins = coins;
    r.text = keys::join("+$", coins);
    if (MenuScript) MenuScript->wallet.earnCoins(coins);
  };
  switch (type) {
    case Type::Free:
      payCoins(random_.range(kFreeMin, kFreeMax));
      break;
    case Type::Coins:
      payCoins(random_.range(kCoinsMin, kCoinsMax));
      break;
    case Type::allornothing:
      // One opening in three pays the prize; otherwise coins stays 0 and only the text is set.
      if (random_.chance(kAllOrNothingChance)) {
        payCoins(kAllOrNothingPrize);
      } else {
        r.text = "NOTHING";
      }
      break;
    case Type::Wheels: {
      // Every wheel set not owned yet, front and rear alike, has the same chance.
      store::PreferenceStore& store = scene().engine().store();
      // Front and rear sets sit in separate lists, so a candidate needs its axle as well as its
      // index. With three front and two rear sets unowned, each has one chance in five.
      struct Candidate {
        int axle;
        size_t index;
      };
      std::vector<Candidate> open;
      if (MenuScript) {
        for (size_t i = 0; i < MenuScript->Wheel_Sets.size(); ++i) {
          if (store.getInt(keys::boughtWheel(1, MenuScript->Wheel_Sets[i].WheelID)) == 0) {
            open.push_back({1, i});
          }
        }
        for (size_t i = 0; i < MenuScript->Wheel_Sets1.size(); ++i) {
          if (store.getInt(keys::boughtWheel(2, MenuScript->Wheel_Sets1[i].WheelID)) == 0) {
            open.push_back({2, i});
          }
        }
      }
      // Candidates are gathered only through MenuScript, so a null menu ends here too, and the
      // code below can use the pointer and a non-empty list.
      if (open.empty()) {
        payCoins(kWheelsOwnedCoins);
        break;
      }
      // Both ends of range can come out, hence the minus one: five candidates give 0 to 4.
      Candidate c = open[size_t(random_.range(0, int(open.size()) - 1))];
      std::string name;
      if (c.axle == 1) {
        WheelSetsFront& set = MenuScript->Wheel_Sets[c.index];
        set.Bought = true;
        r.wheelId = set.WheelID;
        name = set.name;
      } else {
        WheelSetsRear& set = MenuScript->Wheel_Sets1[c.index];
        set.Bought = true;
        r.wheelId = set.WheelID;
        name = set.name;
      }
      r.wheelAxle = c.axle;
      // The scan above reads this stored flag, not Bought, so writing it keeps the set out of
      // later draws.
      store.setInt(keys::boughtWheel(c.axle, r.wheelId), 1);
      r.text = (c.axle == 1 ? "FRONT WHEELS: " : "REAR WHEELS: ") + name;
      break;
    }
  }
  return r;
}

}  // namespace cs
