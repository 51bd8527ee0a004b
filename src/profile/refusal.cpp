/*
 * Builds the texts that explain a refused purchase and puts the given one on DonatePanel, writing
 * it before the panel opens.
 */
#include "profile/refusal.h"

#include "platform/engine/scene_object.h"
#include "profile/catalog.h"
#include "profile/stage.h"

namespace cs::refusal {

std::string tooFewCoins(long long price, int coins) {
  return "This costs $" + std::to_string(price) + " and you have $" + std::to_string(coins) +
         ".\nWin races to earn more.";
}

std::string tooFewBitcoins(long long price, int bitcoins) {
  return "This costs " + std::to_string(price) + " bitcoins and you have " +
         std::to_string(bitcoins) + ".\nEach level up pays one.";
}

void show(MenuGUI& gui, const std::string& why) {
  // Without a panel the refusal is dropped silently; the find call below needs a non-null panel.
  if (!gui.DonatePanel) return;
  stage::setText(gui.DonatePanel->find("DonateText"), why);
  stage::show(gui.DonatePanel, true);
}

}  // namespace cs::refusal
