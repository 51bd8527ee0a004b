#pragma once
// The garage's fuel station: refuels the selected car one step a frame while the refuel button
// is held, for FuelCena coins a step, and draws the fuel gauge.

#include "platform/engine/component.h"

namespace cs::engine {
class AudioSource;
class Registry;
}  // namespace cs::engine

namespace cs {

class Menu;

class Fuel : public engine::Component {
 public:
  Menu* MenuScript = nullptr;
  bool Filld = false;
  int FuelCena = 1;
  engine::AudioSource* OilSource = nullptr;

  static constexpr float kStep = 0.08f;  // litres a frame

  void onFirstFrame() override;
  void onFrame() override;
  void FilldOn();
  void FilldOff();
};

// Draws the gauge of the selected car: the bar 6.8 units a litre, "MAX" from a full tank up.
void OilUpdate(Menu& menu);

// Puts the fuel station on the garage controller's object, hooks the gauge into the garage's
// car browsing and registers "Fuel.FilldOn", "Fuel.FilldOff" and "Menu.OilUpdate".
Fuel& attachFuelStation(Menu& menu, engine::Registry& registry);

}  // namespace cs
