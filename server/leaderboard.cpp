/*
 * Keeps each player's best score per board in an SQL store and answers score submissions and
 * ranking queries. submit() passes a form through the password check, the rate limit, decoding and
 * run verification, in that order, and only then stores a score. The board and the score come from
 * the verifier's verdict, not from the form. board() reads the same rows without asking for a
 * password. A failed SQL statement surfaces as an exception from ScoreDb, which submit() and
 * board() let through to their caller.
 */
#include "leaderboard.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "log_field.h"
#include "platform/core/log.h"
#include "sql_backend.h"

namespace cs::server {
namespace {

// The primary key gives a player one row per board, and the upsert in keep() depends on it. IF NOT
// EXISTS lets the statements run at every start.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS leaderboard_scores (board TEXT NOT NULL, name TEXT NOT NULL, "
    "score INTEGER NOT NULL, at BIGINT NOT NULL, PRIMARY KEY (board, name))",
    "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard_scores (board, score)",
    "CREATE TABLE IF NOT EXISTS leaderboard_submissions (name TEXT NOT NULL, at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS leaderboard_recent ON leaderboard_submissions (name, at)",
};

// The pointer leads into the form and is valid only as long as the form is. Null means the field
// is missing, which differs from an empty value.
const std::string* fieldOf(const Form& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? nullptr : &it->second;
}

// Accepts 0 to 99: "7" and "07" both give 7, while "", "-1" and "100" give nothing. The length
// limit also keeps stoi() from overflowing.
std::optional<int> smallNumber(const Form& form, const char* name) {
  const std::string* v = fieldOf(form, name);
  if (!v || v->empty() || v->size() > 2) return std::nullopt;
  for (char c : *v)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(*v);
}

std::optional<std::vector<uint8_t>> fromBase64(const std::string& text, size_t maxBytes) {
  // Four characters make three bytes, so the size is bounded before anything is allocated. Padding
  // counts here: eight characters count as 6 bytes even if they end in "==".
  if (text.empty() || text.size() % 4 != 0 || text.size() / 4 * 3 > maxBytes) return std::nullopt;
  std::vector<uint8_t> out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock() counts padding as decoded zero bytes: "QQ==" returns 3, and taking off the 2
  // pad characters leaves 1 byte. The length test above makes reading the last two characters
  // valid.
  size_t pad = (text.end()[-1] == '=') + (text.end()[-2] == '=');
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

SqlResult checked(SqlResult r) {
  if (!r.ok) throw std::runtime_error("leaderboard store: " + r.error);
  return r;
}

}  // namespace

// Level 3, map 1, mode 2 gives "level3-map1-mode2". The name is the stored key, so changing its
// form would cut existing scores off from their boards.
std::string boardName(int level, int map, int mode) {
  return "level" + std::to_string(level) + "-map" + std::to_string(map) + "-mode" +
         std::to_string(mode);
}

ScoreDb::ScoreDb(const std::string& target) : sql_(openSqlBackend(target)) {
  SqlResult r = sql_->runExclusive([](SqlBackend& db, std::string& error) {
    // Stops at the first statement that fails; its error ends up in the exception below.
    for (const char* statement : kSchema) {
      SqlResult s = db.run(statement);
      if (!s.ok) {
        error = s.error;
        return false;
      }
    }
    return true;
  });
  if (!r.ok) throw std::runtime_error("cannot prepare the leaderboard store: " + r.error);
}

ScoreDb::~ScoreDb() = default;

// Returns the rank of the player's best score, which need not be the one just sent. With 500
// stored, a 400 changes nothing, and another 500 keeps the earlier time and with it the place
// among equals.
int ScoreDb::keep(const std::string& board, const std::string& name, int32_t score, int64_t now) {
  checked(
      sql_->run("INSERT INTO leaderboard_scores (board, name, score, at) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT (board, name) DO UPDATE SET score = excluded.score, at = excluded.at "
                "WHERE excluded.score > leaderboard_scores.score",
                {board, name, int64_t{score}, now}));
  auto mine = own(board, name);
  return mine ? mine->second : 0;
}

// Equal scores are listed earliest first, the same order own() uses for ranks.
std::vector<BoardEntry> ScoreDb::top(const std::string& board, int limit) {
  SqlResult r = checked(sql_->run(
      "SELECT name, score FROM leaderboard_scores WHERE board = $1 ORDER BY score DESC, at ASC "
      "LIMIT $2",
      {board, int64_t{limit}}));
  std::vector<BoardEntry> out;
  for (const SqlRow& row : r.rows)
    out.push_back({row[0].value_or(""), static_cast<int32_t>(sqlInt(row[1]))});
  return out;
}

std::optional<std::pair<int32_t, int>> ScoreDb::own(const std::string& board,
                                                    const std::string& name) {
  SqlResult r = checked(sql_->run(
      "SELECT score, at FROM leaderboard_scores WHERE board = $1 AND name = $2", {board, name}));
  if (r.rows.empty()) return std::nullopt;
  const int64_t score = sqlInt(r.rows[0][0]), at = sqlInt(r.rows[0][1]);
  // The rank is one more than the number of rows ahead. With 900, 700 and a later 700, the last
  // has two ahead and ranks 3. Rows equal in both score and time share a rank.
  SqlResult ahead =
      checked(sql_->run("SELECT COUNT(*) FROM leaderboard_scores WHERE board = $1 AND "
                        "(score > $2 OR (score = $2 AND at < $3))",
                        {board, score, at}));
  return std::make_pair(static_cast<int32_t>(score),
                        static_cast<int>(sqlInt(ahead.rows[0][0])) + 1);
}

int ScoreDb::submission(const std::string& name, int64_t now, int64_t since) {
  // Clears old rows of every name, keeping an hour more than the window needs, so the table stays
  // small.
  checked(sql_->run("DELETE FROM leaderboard_submissions WHERE at < $1", {since - 3600}));
  checked(sql_->run("INSERT INTO leaderboard_submissions (name, at) VALUES ($1, $2)", {name, now}));
  // Counts after the insert, so the current attempt is included, and refused attempts use up the
  // allowance too.
  SqlResult r = checked(sql_->run(
      "SELECT COUNT(*) FROM leaderboard_submissions WHERE name = $1 AND at >= $2", {name, since}));
  return static_cast<int>(sqlInt(r.rows[0][0]));
}

Leaderboard::Leaderboard(ScoreDb& scores, AccountDb& accounts, AccountService& auth,
                         RunVerifier& verifier, LeaderboardOptions options)
    : scores_(scores),
      accounts_(accounts),
      auth_(auth),
      verifier_(verifier),
      options_(std::move(options)) {}

std::string Leaderboard::submit(const Form& form, const std::string& address) {
  if (!verifier_.enabled()) return reply::kNoVerifier;
  const std::string* run = fieldOf(form, "Run");
  if (!run) return "Missing field: Run";
  // The password check, its lockouts and per-address limits are the login's.
  std::string login = auth_.login(form, address);
  if (login != reply::kAccepted) return login;
  // Dereferencing the field relies on login() never accepting a form without a Name.
  auto account = accounts_.find(*fieldOf(form, "Name"));
  if (!account) return reply::kWrongPassword;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch()).count();
  // With a limit of 5, the sixth attempt within 60 seconds is refused. Testing here spares
  // decoding and verifying the run.
  if (scores_.submission(account->name, now, now - 60) > options_.submissionsPerMinute) {
    log::info("leaderboard ", logField(account->name, 40), ": too many submissions");
    return reply::kTooManyRuns;
  }
  auto bytes = fromBase64(*run, options_.maxRunBytes);
  if (!bytes) return reply::kRunMalformed;
  Verdict v = verifier_.verify(*bytes);
  // Only a reproduced run goes on to be stored. Failed means the check itself did not work, so the
  // player gets a server error rather than a refusal.
  switch (v.kind) {
    case Verdict::Kind::Unreadable:
      log::info("leaderboard ", logField(account->name, 40), ": a malformed run");
      return reply::kRunMalformed;
    case Verdict::Kind::Differs:
      log::info("leaderboard ", logField(account->name, 40), ": a run that does not reproduce (",
                logField(v.detail, 40), ")");
      return reply::kRunRefused;
    case Verdict::Kind::Failed:
      log::warn("leaderboard: a run could not be verified: ", logField(v.detail, 40));
      return reply::kServerError;
    case Verdict::Kind::Reproduced:
      break;
  }
  const std::string board = boardName(v.level, v.map, v.mode);
  // The name comes from the account, as it does in board(), so both address the same row.
  const int rank = scores_.keep(board, account->name, v.score, now);
  log::info("leaderboard ", logField(account->name, 40), ": ", v.score, " on ", board, ", rank ",
            rank);
  return "Accepted " + std::to_string(rank);
}

std::string Leaderboard::board(const Form& form, const std::string&) {
  auto level = smallNumber(form, "Level"), map = smallNumber(form, "Map"),
       mode = smallNumber(form, "Mode");
  if (!level || !map || !mode) return R"({"error":"Level, Map and Mode are needed"})";
  const std::string board = boardName(*level, *map, *mode);
  // Rank and score stay 0 when no name is given, the account is unknown or it has no score on this
  // board; real ranks start at 1.
  nlohmann::json out{{"board", board}, {"top", nlohmann::json::array()}, {"rank", 0}, {"score", 0}};
  for (const BoardEntry& e : scores_.top(board, options_.boardSize))
    out["top"].push_back({{"name", e.name}, {"score", e.score}});
  if (const std::string* name = fieldOf(form, "Name")) {
    if (auto account = accounts_.find(*name)) {
      if (auto mine = scores_.own(board, account->name)) {
        out["score"] = mine->first;
        out["rank"] = mine->second;
      }
    }
  }
  return out.dump();
}

}  // namespace cs::server
