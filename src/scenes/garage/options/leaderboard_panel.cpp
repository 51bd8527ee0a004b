// The leaderboard panel over the race setup: the BOARD button in the setup's title row opens
// the board of the chosen level, track and mode.

#include "online/leaderboard_view.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "profile/menu.h"
#include "scenes/garage/options/options_panels.h"
#include "scenes/race/track_layout.h"

namespace cs::scenes::garage::options {

using engine::SceneObject;
using namespace anchor;

// Builds the opening button and the hidden panel, then gives the panel's LeaderboardView the texts
// to write into and the functions that tell it the level and the course titles.
void buildLeaderboardPanel(const UiBuilder& ui, SceneObject& setupPanel, Menu& menu) {
  SceneObject& open = ui.button("BoardButton", &setupPanel, kTopLeft, {30, 26}, {220, 70}, "BOARD",
                                theme::kButton, 30);
  ui.name("setup.board", open);

  SceneObject& p =
      titledPanel(ui, setupPanel, "LeaderboardPanel", {1240, 800}, "LEADERBOARD", "board");
  auto& view = p.addComponent<online::LeaderboardView>();
  // Asked through a function, so the view can follow a level chosen after the panel was built.
  view.level = [&menu] { return menu.levelnumber; };
  view.coursesPerLevel = race::kCoursesPerScene;
  view.courseTitle = race::courseTitle;
  auto textOf = [](SceneObject& o) { return o.getComponent<engine::Text>(); };
  view.title = textOf(ui.text("BoardCourse", &p, kTopLeft, {60, 110}, {1120, 50}, "", 32,
                              engine::TextAlign::MiddleLeft, theme::kGold));
  // Rows are 50 apart and 46 high: row 0 starts at 180, row 3 at 330. They are added from the top
  // down, so a row's index is its place on the board.
  for (size_t i = 0; i < online::LeaderboardView::kRows; ++i) {
    view.rows.push_back(
        textOf(ui.text("BoardRow" + std::to_string(i), &p, kTopLeft, {60, 180 + 50 * float(i)},
                       {1120, 46}, "", 30, engine::TextAlign::MiddleLeft)));
  }
  view.status = textOf(ui.text("BoardStatus", &p, kBottom, {0, -30}, {1160, 44}, "", 24,
                               engine::TextAlign::MiddleCenter, theme::kMuted));
  ui.name("board.course", view.title->object());
  ui.name("board.status", view.status->object());
  // Needs at least one row, since front() of an empty list is undefined.
  ui.name("board.row.0", view.rows.front()->object());
  // Only shows the panel; the close button comes with titledPanel.
  UiBuilder::onClick(open, "open the leaderboard", [&p] { p.setActive(true); });
}

}  // namespace cs::scenes::garage::options
