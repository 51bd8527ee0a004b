#pragma once
// The game's side of the leaderboards: a finished run that beat the player's best goes to the
// account server (which drives it again before it counts), and the setup panel reads the board
// of the chosen course and mode. Offline, or without a saved login, nothing is sent and the
// board says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runs/ghost_run.h"

namespace cs::engine {
class Engine;
}

namespace cs::online {

inline constexpr const char* kSubmitRunPath = "/leaderboard/submit.php";
inline constexpr const char* kBoardPath = "/leaderboard/board.php";

struct BoardView {
  struct Row {
    std::string name;
    int32_t score = 0;
  };
  std::vector<Row> top;
  int rank = 0;  // the player's, 0 without a score there
  int32_t score = 0;
};

// The server's board reply; nullopt when it is not one (logged by the caller).
std::optional<BoardView> parseBoard(const std::string& json);
// The lines the setup panel shows for a board: the first `rows` places and the player's own.
std::vector<std::string> boardLines(const BoardView& board, const std::string& player, size_t rows);

// Sends the run under the saved login. False (and nothing sent) offline or without a login;
// `done` gets the server's reply text or the error.
bool submitRun(engine::Engine& engine, const cs::runs::GhostRun& run,
               std::function<void(bool ok, const std::string& reply)> done = {});
// Asks for a board. False offline; `done` gets the board, or nullopt and the reason.
bool fetchBoard(engine::Engine& engine, int level, int map, int mode, const void* owner,
                std::function<void(std::optional<BoardView>, const std::string& why)> done);

}  // namespace cs::online
