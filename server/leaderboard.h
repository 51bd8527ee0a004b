#pragma once
// Leaderboards: per course and mode, the best verified score of each account, the top 100 and a
// player's own rank. A submission carries the run itself; the score counts only when the game's
// own simulation drives the run again to exactly that score. Boards live in the same store as
// the accounts, so every server instance on it serves the same boards.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account_service.h"
#include "run_verifier.h"

namespace cs::server {

class SqlBackend;

namespace reply {
inline constexpr const char* kRunRefused = "Refused: the run does not reproduce its score";
inline constexpr const char* kRunMalformed = "Refused: the run is malformed";
inline constexpr const char* kTooManyRuns = "Too many submissions, please try again later";
inline constexpr const char* kNoVerifier = "Leaderboards are not available on this server";
}  // namespace reply

struct BoardEntry {
  std::string name;
  int32_t score = 0;
};

class ScoreDb {
 public:
  // The same store target as the accounts ("postgresql://…" or a SQLite file).
  explicit ScoreDb(const std::string& target);
  ~ScoreDb();
  // Keeps `score` for `name` on `board` when it beats the one kept. The name's rank after it.
  int keep(const std::string& board, const std::string& name, int32_t score, int64_t now);
  std::vector<BoardEntry> top(const std::string& board, int limit);
  // The name's best on the board and its rank (1 = first); nullopt when it has none.
  std::optional<std::pair<int32_t, int>> own(const std::string& board, const std::string& name);
  // One more submission by `name`; how many it made since `since`.
  int submission(const std::string& name, int64_t now, int64_t since);

 private:
  std::unique_ptr<SqlBackend> sql_;
};

struct LeaderboardOptions {
  int submissionsPerMinute = 6;  // per account
  size_t maxRunBytes = 512 * 1024;
  int boardSize = 100;
  std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;
};

// "level2-map3-mode1"
std::string boardName(int level, int map, int mode);

class Leaderboard {
 public:
  Leaderboard(ScoreDb& scores, AccountDb& accounts, AccountService& auth, RunVerifier& verifier,
              LeaderboardOptions options = {});
  // Name, Pass, Run (the run file, Base64): "Accepted RANK" or a refusal.
  std::string submit(const Form& form, const std::string& address);
  // Level, Map, Mode and, optionally, Name: {"board":…,"top":[{"name":…,"score":…}…],
  // "rank":…,"score":…} (rank 0 when the name has no score there).
  std::string board(const Form& form, const std::string& address);

 private:
  ScoreDb& scores_;
  AccountDb& accounts_;
  AccountService& auth_;
  RunVerifier& verifier_;
  LeaderboardOptions options_;
};

// The largest submission body: a run of half an hour, Base64, with the form around it.
inline constexpr std::size_t kMaxRunRequestBytes = 768 * 1024;

}  // namespace cs::server
