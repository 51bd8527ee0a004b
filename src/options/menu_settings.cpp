/*
 * Runs the race setup panel: button handlers change a setting, write it to the preference store
 * and, for some, refresh a label or picture. The first frame restores the round time and avatar
 * but clears the sky and difficulty choices. Coins and bitcoins live in the main menu's wallet, so
 * the handlers that touch them do nothing without a menu. Adverts are requested with this panel as
 * owner and cancelled when it is destroyed.
 */
#include "options/menu_settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "online/ad_flow.h"
#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "profile/stored_value.h"

namespace cs {
namespace {

constexpr const char* kDifficultyNames[] = {"EASY", "MEDIUM", "HARD"};

// Colours whichever of the three components the object has; a null object is ignored.
void tintButton(SceneObject* object, Color color) {
  if (!object) return;
  if (auto* b = object->getComponent<engine::Button>()) b->color = color;
  if (auto* i = object->getComponent<engine::Image>()) i->color = color;
  if (auto* p = object->getComponent<engine::RectPanel>()) p->color = color;
}

}  // namespace

// A service set on the panel takes precedence over the engine's. Start-up, showing and cancelling
// all go through here, so they reach the same one as long as the member is not changed.
ads::AdService* Menu_Settings::adService() const {
  return AdService ? AdService : scene().engine().service<ads::AdService>();
}

void Menu_Settings::onFirstFrame() {
  store::PreferenceStore& store = scene().engine().store();

  if (gameID.empty()) gameID = online::advertGameId(scene().engine());
  if (ads::AdService* service = adService()) service->initialize(gameID, false);

  if (store.hasKey(keys::TimeSave)) {
    TimeFloat = checkedStoredFloat(store.getFloat(keys::TimeSave, TimeFloat), 0, kMaxRoundSeconds,
                                   TimeFloat, "round time");
  }
  showTime();
  // Written back even when nothing was stored, so the key exists from the first visit and holds
  // the value on the label.
  store.setFloat(keys::TimeSave, TimeFloat);

  if (AIgtMat) {
    AIgtMat->setColor(
        Color(random_.range(0.0f, 1.1f), random_.range(0.0f, 1.1f), random_.range(0.0f, 1.1f), 1));
    AIgtMat->setFloat("_Glossiness", random_.range(0.4f, 1.0f));
  }

  // Level time and difficulty are chosen anew for every visit; the race uses its own defaults
  // for the ones left untouched.
  store.deleteKey(keys::Sky);
  // Bounded by the label count as well, since the panel may have fewer labels than there are
  // tracks with scores.
  for (int n = 0; n < kTracksWithScores && n < int(HighScore.size()); ++n) {
    std::string key = keys::highScore(n);
    if (store.hasKey(key))
      stage::setText(HighScore[size_t(n)], keys::join("BEST SCORE: ", store.getInt(key)));
  }
  if (store.hasKey(keys::Difficult)) store.deleteKey(keys::Difficult);

  // A bad stored index is replaced only in memory; the preference keeps its old value until
  // SetAvatar writes a new one. With no avatars loaded the index is not checked, which is why
  // markAvatar checks its own.
  int avatar = store.getInt(keys::Avatar, 0);
  if (!avatars.empty() && (avatar < 0 || avatar >= int(avatars.size()))) {
    log::warn("Race setup: stored avatar ", avatar, " is outside 0..", avatars.size() - 1,
              "; reading 0");
    avatar = 0;
  }
  CurrentAvatar = avatar;
  if (!avatars.empty()) {
    if (AvatarIMG) {
      if (auto* image = AvatarIMG->getComponent<engine::Image>()) {
        image->texture = avatars[size_t(CurrentAvatar)].AvatarIMG;
      }
    }
    markAvatar(CurrentAvatar, true);
  }

  stage::setText(versiontxt, keys::join("VER.", COUNTERSTEER_VERSION));
}

void Menu_Settings::onDestroy() {
  // A result arriving after the garage has gone must not reach this panel.
  if (ads::AdService* service = adService()) service->cancelOwner(this);
}

void Menu_Settings::SetLevelType(int TypeNum) {
  scene().engine().store().setInt(keys::LvlType, TypeNum);
}

// The store is written only from here, after a button press, so an untouched difficulty stays
// absent once the first frame has deleted it.
void Menu_Settings::showDifficulty() {
  if (Difficult >= 0 && Difficult <= 2) stage::setText(DifficultText, kDifficultyNames[Difficult]);
  scene().engine().store().setInt(keys::Difficult, Difficult);
}

void Menu_Settings::PlusDifficult() {
  // The ends do not wrap round, and a press there does not write to the store either.
  if (Difficult == 2) return;
  ++Difficult;
  showDifficulty();
}

void Menu_Settings::MinusDifficult() {
  if (Difficult == 0) return;
  --Difficult;
  showDifficulty();
}

void Menu_Settings::SetMapNumber(int Num) {
  scene().engine().store().setInt(keys::MapNum, Num);
}

// Takes the track's name from the text of the object passed in, so the label repeats what that
// object displays.
void Menu_Settings::ShowMapName(SceneObject* Name) {
  if (!Name) return;
  if (auto* label = Name->getComponent<engine::Text>()) stage::setText(MapName, label->text);
}

void Menu_Settings::SetLevelTime(int ID) {
  scene().engine().store().setInt(keys::Sky, ID);
}

void Menu_Settings::showTime() {
  stage::setText(TimeText, fmt::general(TimeFloat));
}

void Menu_Settings::PlusTime() {
  // Steps up by 20: from 100 the time becomes 120, where the next press is refused.
  if (!(TimeFloat >= 20 && TimeFloat < 120)) return;
  TimeFloat += 20;
  scene().engine().store().setFloat(keys::TimeSave, TimeFloat);
  showTime();
}

void Menu_Settings::MinusTime() {
  // The lower end mirrors PlusTime: 40 goes to 20 and stops there, so the time does not reach
  // zero.
  if (!(TimeFloat > 20 && TimeFloat <= 120)) return;
  TimeFloat -= 20;
  scene().engine().store().setFloat(keys::TimeSave, TimeFloat);
  showTime();
}

void Menu_Settings::markAvatar(int index, bool chosen) {
  if (index < 0 || index >= int(avatars.size())) return;
  tintButton(avatars[size_t(index)].AvatarIMGselect, chosen ? Color(0, 1, 0, 1) : Color::white());
}

void Menu_Settings::SetAvatar(int Num) {
  if (Num < 0 || Num >= int(avatars.size())) {
    log::warn("Race setup: there is no avatar ", Num);
    return;
  }
  // The old mark must be cleared before CurrentAvatar changes, or its index is lost and two
  // avatars stay green.
  markAvatar(CurrentAvatar, false);
  CurrentAvatar = Num;
  scene().engine().store().setInt(keys::Avatar, Num);
  if (AvatarIMG) {
    if (auto* image = AvatarIMG->getComponent<engine::Image>()) {
      image->texture = avatars[size_t(Num)].AvatarIMG;
    }
  }
  markAvatar(Num, true);
}

void Menu_Settings::showCoins() {
  if (MainMenu_Script) MainMenu_Script->showCoins();
}

void Menu_Settings::BuyCoinsForBitcoins(int Price) {
  // A zero or negative price is refused here, before it can reach the wallet as a spend.
  if (!MainMenu_Script || Price <= 0) return;
  Menu& m = *MainMenu_Script;
  // Spending comes first and can fail, in which case no coins are added.
  if (!m.wallet.spendBitcoins(Price)) return;
  // In 64 bits, so a large exchange tops out at the largest balance instead of wrapping.
  m.wallet.earnCoins(int64_t(Price) * kCoinsPerBitcoin);
}

void Menu_Settings::AddCoinsAdmin() {
  if (!MainMenu_Script) return;
  MainMenu_Script->wallet.earnCoins(20000);
}

void Menu_Settings::MinusCoinsAdmin() {
  // Adds as well: both tools exist to top the balance up while testing.
  if (!MainMenu_Script) return;
  MainMenu_Script->wallet.earnCoins(10000);
}

void Menu_Settings::AddBitcoins() {
  if (!MainMenu_Script) return;
  MainMenu_Script->wallet.earnBitcoins(10);
  // This tool's label carries a "$", unlike the wallet's own refresh.
  stage::setText(MainMenu_Script->BitcoinsText,
                 keys::join("$", MainMenu_Script->wallet.bitcoins()));
}

void Menu_Settings::ShowAd(const std::string& zone) {
  online::showAdIfReady(
      adService(), zone, [this](ads::AdResult r) { AdCallbackhandler(r); }, this);
}

void Menu_Settings::AdCallbackhandler(ads::AdResult result) {
  // Only an advert watched to the end pays; skipped and failed ones leave the wallet alone.
  if (result != ads::AdResult::Finished || !MainMenu_Script) return;
  MainMenu_Script->wallet.earnCoins(kAdvertCoins);
}

}  // namespace cs
