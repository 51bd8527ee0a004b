/*
 * Fills the leaderboard panel each time it is enabled. The course and mode come from the stored
 * preferences, and a board request is started for them: the panel shows a loading line until the
 * reply callback replaces it, or, when no request could be started, the best run kept on this
 * device. Disabling the panel cancels what is still pending.
 */
#include "online/leaderboard_view.h"

#include "online/leaderboard_client.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/net/http_client.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"
#include "runs/ghost_library.h"

namespace cs::online {
namespace {
// The stored race modes that have boards.
constexpr int kTimeAttack = 1, kKnocker = 2;
const char* modeName(int mode) {
  return mode == kKnocker ? "KNOCKER" : "TIME ATTACK";
}
}  // namespace

void LeaderboardView::show(const std::vector<std::string>& lines, const std::string& statusText) {
  // Rows past the end of `lines` are blanked, so text from an earlier, longer fill does not stay
  // behind; surplus lines are dropped.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]) rows[i]->text = i < lines.size() ? lines[i] : "";
  if (status) status->text = statusText;
}

void LeaderboardView::onEnable() {
  engine::Engine& engine = scene().engine();
  store::PreferenceStore& prefs = engine.store();
  const int lvl = level ? level() : 0;
  int map = prefs.getInt(keys::MapNum);
  // A stored course outside this level's range falls back to the first: with 4 courses, 4 becomes
  // 0.
  if (map < 0 || map >= coursesPerLevel) map = 0;
  int mode = prefs.getInt(keys::LvlType);
  if (mode != kKnocker) mode = kTimeAttack;
  if (title) title->text = (courseTitle ? courseTitle(lvl, map) + "  " : "") + modeName(mode);
  const std::string player = prefs.getString(keys::NickNameAcc);
  const bool asked =
      fetchBoard(engine, lvl, map, mode, this,
                 [this, player](std::optional<BoardView> board, const std::string& why) {
                   if (!board) return show({}, "THE BOARD COULD NOT BE READ: " + why);
                   // One row fewer than the panel has, which leaves room for the player's own
                   // line.
                   show(boardLines(*board, player, kRows - 1),
                        player.empty() ? "LOG IN (ACCOUNT) TO PUT YOUR RUNS ON THE BOARD"
                                       : "YOUR NEW BESTS ARE SENT AND CHECKED BY THE SERVER");
                 });
  if (asked) return show({"LOADING..."}, "");
  // Offline: the best kept on this device for the car in the garage.
  std::string best = "NO RUN KEPT HERE YET";
  if (auto run = cs::runs::GhostLibrary(engine.app().dataDir())
                     .best(lvl, map, mode, prefs.getInt(keys::CurrentCarID)))
    best = "YOUR BEST WITH THIS CAR: " + std::to_string(run->score);
  show({best}, "OFFLINE: SET \"accountServer\" IN settings.json TO SEE THE BOARD");
}

void LeaderboardView::onDisable() {
  // The view was passed to fetchBoard as the owner, and the reply callback captures it, so a
  // request must not outlast the enabled view.
  if (auto* http = scene().engine().service<net::HttpClient>()) http->cancelOwner(this);
}

}  // namespace cs::online
