#pragma once
// The board of the course and mode the player has chosen, on its own panel over the race setup:
// read from the account server each time the panel opens, or, offline, the player's own best
// kept on this device and how to go online.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace cs::engine {
class Text;
}

namespace cs::online {

class LeaderboardView : public engine::Component {
 public:
  engine::Text* title = nullptr;
  engine::Text* status = nullptr;
  std::vector<engine::Text*> rows;
  std::function<int()> level;  // the level chosen in the garage
  int coursesPerLevel = 1;     // a stored map number outside them reads as the first, as in a race
  std::function<std::string(int level, int map)> courseTitle;  // heads the board
  static constexpr size_t kRows = 10;

  void onEnable() override;
  void onDisable() override;

 private:
  void show(const std::vector<std::string>& lines, const std::string& statusText);
};

}  // namespace cs::online
