#pragma once
// The garage room's look: floor texture, floor colour and wall texture. Floors and walls are
// bought with the garage controller's coins; the floor colour is free.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"
#include "profile/catalog.h"

namespace cs {

namespace store {
class PreferenceStore;
}
class Menu;

class Garage_Customize : public engine::Component {
 public:
  struct Floors {
    TextureRef _Texture;
    int Price = 0;
    bool BOUGHT = false;
  };
  struct Walls {
    TextureRef _Texture;
    int Price = 0;
    bool BOUGHT = false;
  };

  int CurrentFloor = 0;
  int CurrentWall = 0;
  std::vector<Floors> _Floors;
  std::vector<Walls> _Walls;
  MaterialRef FloorMaterial;
  MaterialRef WallMaterial;
  Menu* MenuScript = nullptr;
  SceneObject* Floor_Text = nullptr;  // text
  SceneObject* Wall_Text = nullptr;   // text

  // Set-up: the fitted floor and wall, what is owned, the floor colour.
  void onFirstFrame() override;

  void SetColor(SceneObject* activeImage);
  void SetFloor(int FloorlNum);
  void BuyNewFloor();
  void BackFloor();
  void SetWall(int WallNum);
  void BuyNewWall();
  void BackWall();

 private:
  store::PreferenceStore& prefs() const;
};

// "Garage_Customize.<operation>" and its fields for the automation mode.
void registerGarageCustomizeAutomation(Garage_Customize& decor, engine::Registry& registry);

}  // namespace cs
