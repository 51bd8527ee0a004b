#pragma once
// The race setup panel: mode, difficulty, map, level time and time limit of the next race, the
// avatar, the bitcoin exchange and the panel's rewarded advert. Every choice goes to the store
// at once; the race scene reads it when it loads.

#include <string>
#include <vector>

#include "options/random_source.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "platform/engine/texture.h"

namespace cs {

namespace engine {
class SceneObject;
}
namespace ads {
class AdService;
enum class AdResult;
}  // namespace ads
using engine::SceneObject;
class Menu;
class Case;

class Menu_Settings : public engine::Component {
 public:
  struct Avatars {
    engine::TextureHandle AvatarIMG;         // the avatar's picture
    SceneObject* AvatarIMGselect = nullptr;  // its choice button: green chosen, white not
  };

  // --- fields, in the order the scene configures them -----------------------------------------
  Menu* MainMenu_Script = nullptr;
  std::string gameID;  // the advertising game identifier; empty: the build's
  float TimeFloat = 60;
  SceneObject* TimeText = nullptr;       // text
  SceneObject* DifficultText = nullptr;  // text
  SceneObject* versiontxt = nullptr;     // text
  SceneObject* MapName = nullptr;        // text
  engine::MaterialPtr AIgtMat;           // gets a random colour on every start
  std::vector<SceneObject*> HighScore;   // texts, tracks 0 to 3
  SceneObject* AvatarIMG = nullptr;      // image
  int Difficult = 0;
  int CurrentAvatar = 0;
  Case* CaseScript = nullptr;
  std::vector<Avatars> avatars;
  // The advertising service; null: the one the engine offers, if any.
  ads::AdService* AdService = nullptr;

  static constexpr int kCoinsPerBitcoin = 5000;
  static constexpr int kAdvertCoins = 1000;
  static constexpr int kTracksWithScores = 4;

  void onFirstFrame() override;
  void onDestroy() override;

  void SetLevelType(int TypeNum);
  void PlusDifficult();
  void MinusDifficult();
  void SetMapNumber(int Num);
  void ShowMapName(SceneObject* Name);
  void SetLevelTime(int ID);
  void PlusTime();
  void MinusTime();
  void SetAvatar(int Num);
  void BuyCoinsForBitcoins(int Price);
  void AddCoinsAdmin();
  void MinusCoinsAdmin();
  void AddBitcoins();
  void ShowAd(const std::string& zone);

  RandomSource& random() { return random_; }
  ads::AdService* adService() const;

 private:
  void AdCallbackhandler(ads::AdResult result);
  void showDifficulty();
  void showTime();
  void markAvatar(int index, bool chosen);
  void showCoins();

  RandomSource random_;
};

}  // namespace cs
