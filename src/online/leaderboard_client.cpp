/*
 * Posts a finished run to the account server and fetches a board from it as text lines for a
 * panel. Both requests take the server address and HTTP client from the engine and return false at
 * once when either is missing; otherwise the outcome comes through the callback. A board reply
 * goes through parseBoard first, and the caller formats the result with boardLines. Submitting
 * also needs a saved login; reading a board does not.
 */
#include "online/leaderboard_client.h"

#include <nlohmann/json.hpp>

#include "online/online_services.h"
#include "platform/codec/base64.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/secure/saved_password.h"
#include "platform/secure/sealer.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"

namespace cs::online {

// Parsing runs with exceptions off: malformed text gives a discarded value, which fails the
// is_object test and ends as nullopt like any other wrong shape.
std::optional<BoardView> parseBoard(const std::string& json) {
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object() || !j.contains("top") || !j["top"].is_array()) return std::nullopt;
  BoardView b;
  for (const auto& row : j["top"]) {
    // The null default makes a missing key fail the type test just as a wrong type does. One bad
    // row rejects the whole board, so later rows never move up a place.
    if (!row.is_object() || !row.value("name", nlohmann::json()).is_string() ||
        !row.value("score", nlohmann::json()).is_number_integer())
      return std::nullopt;
    b.top.push_back({row["name"].get<std::string>(), row["score"].get<int32_t>()});
  }
  // Absent or non-integer values leave rank and score at 0, and boardLines reads rank 0 as no
  // score.
  if (j.value("rank", nlohmann::json()).is_number_integer()) b.rank = j["rank"].get<int>();
  if (j.value("score", nlohmann::json()).is_number_integer()) b.score = j["score"].get<int32_t>();
  return b;
}

std::vector<std::string> boardLines(const BoardView& board, const std::string& player,
                                    size_t rows) {
  std::vector<std::string> lines;
  if (board.top.empty()) lines.push_back("NO SCORES YET: BE THE FIRST");
  for (size_t i = 0; i < board.top.size() && i < rows; ++i)
    lines.push_back(std::to_string(i + 1) + ". " + board.top[i].name + "  " +
                    std::to_string(board.top[i].score));
  // The player gets a separate line only when their place lies beyond the rows shown: with rows at
  // 9, rank 12 adds one and rank 9 does not.
  if (board.rank > 0 && static_cast<size_t>(board.rank) > rows)
    lines.push_back("YOU: " + std::to_string(board.rank) + ". " + player + "  " +
                    std::to_string(board.score));
  else if (board.rank == 0 && !player.empty())
    lines.push_back("YOU: NO VERIFIED SCORE HERE YET");
  return lines;
}

bool submitRun(engine::Engine& engine, const cs::runs::GhostRun& run,
               std::function<void(bool, const std::string&)> done) {
  const std::string& server = netSettings(engine).accountServer;
  auto* http = engine.service<net::HttpClient>();
  store::PreferenceStore& store = engine.store();
  if (server.empty() || !http || !store.hasKey(keys::NickNameAcc)) return false;
  std::optional<std::string> pass =
      secure::SavedPassword(store, engine.service<secure::Sealer>()).read();
  if (!pass) return false;
  const auto bytes = cs::runs::encodeGhostRun(run);
  net::FormFields fields = {
      {"Name", store.getString(keys::NickNameAcc)},
      {"Pass", *pass},
      {"Run", codec::base64Encode({reinterpret_cast<const char*>(bytes.data()), bytes.size()})}};
  secure::wipe(*pass);
  // No owner: the reply may come after the race scene is gone, and it only reports.
  http->postForm(net::joinUrl(server, kSubmitRunPath), fields,
                 [done = std::move(done)](const net::Response& r) {
                   if (r.ok)
                     log::info("leaderboard: ", r.body);
                   else
                     log::warn("leaderboard: the run was not sent: ", r.error);
                   if (done) done(r.ok, r.ok ? r.body : r.error);
                 });
  // Index 1 is the Pass entry, so this wipe depends on the order of the list above.
  secure::wipe(fields[1].second);
  return true;
}

// Unlike in submitRun, done is called without a check, so it must not be empty. The owner tags the
// request, which lets the caller cancel it before anything the callback captured is gone.
bool fetchBoard(engine::Engine& engine, int level, int map, int mode, const void* owner,
                std::function<void(std::optional<BoardView>, const std::string&)> done) {
  const std::string& server = netSettings(engine).accountServer;
  auto* http = engine.service<net::HttpClient>();
  if (server.empty() || !http) return false;
  net::FormFields fields = {{"Level", std::to_string(level)},
                            {"Map", std::to_string(map)},
                            {"Mode", std::to_string(mode)}};
  if (engine.store().hasKey(keys::NickNameAcc))
    fields.emplace_back("Name", engine.store().getString(keys::NickNameAcc));
  http->postForm(
      net::joinUrl(server, kBoardPath), fields,
      [done = std::move(done)](const net::Response& r) {
        if (!r.ok) return done(std::nullopt, r.error);
        auto board = parseBoard(r.body);
        if (!board) log::warn("leaderboard: the board reply is not a board");
        done(board, board ? "" : "the server's reply was not a board");
      },
      owner);
  return true;
}

}  // namespace cs::online
