// Leaderboards over loopback HTTPS: a real run is accepted and ranked, an edited score or
// edited inputs are refused, a second player's better run ranks above, the board reads back the
// same for anyone, every other path keeps its body limit, and a flood of submissions is cut off.

#include "leaderboard.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "account_db.h"
#include "dev_cert.h"
#include "https_server.h"
#include "runs/ghost_run.h"
#include "scenes/run_replay.h"

namespace cs::server {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more address space than a practical limit would allow, so
// sanitizer builds give the verifier 0 here in place of the 1 GiB used otherwise.
constexpr uint64_t kMemory = 0;
#else
constexpr uint64_t kMemory = 1ull << 30;
#endif

// The length is four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) /
// 3) = 8. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
std::string base64(const std::vector<uint8_t>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// A real run of the time attack on level 0 map 2, driven with `steer` held, as its tape would
// keep it.
cs::runs::GhostRun realRun(float steer) {
  cs::runs::GhostRun run;
  run.mode = 1;
  run.map = 2;
  run.tuning = {{"LvlType", "i:1"}, {"MapNum", "i:2"}, {"TimeSave", "f:6"}};
  run.stepSeconds = 1.0f / 60;
  // 60 * 14 = 840 steps, 14 seconds at 60 steps a second, is an upper bound on the tape; the
  // replay below shows how much of it was driven.
  run.inputs.assign(60 * 14, cs::runs::GhostInput{1, 0, steer, 0});
  run.frameSeconds.assign(60 * 14, 1.0f / 60);
  scenes::ReplayOutcome driven = scenes::replayRun(run, {.keepPoses = true});
  // A fatal ASSERT needs a function returning void, so a failed replay is recorded here and the
  // run is still returned.
  EXPECT_TRUE(driven.ran) << driven.why;
  run.score = driven.score;
  run.finalPosition = driven.finalPosition;
  run.finalRotation = driven.finalRotation;
  // The tape is cut to the number of recorded poses, which is why the replay was asked to keep
  // them. The score and the final pose come from that same replay, so the server's own replay has
  // something exact to match.
  run.inputs.resize(driven.poses.size());
  return run;
}

class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's certificate
    // directory.
    dir = std::filesystem::temp_directory_path() / ("cs-board-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(makeSelfSignedCert(dir.string(), cert, error)) << error;
    ServerConfig config;
    config.certFile = cert.cert;
    config.keyFile = cert.key;
    server = std::make_unique<HttpsServer>(config, accounts);
    server->setLeaderboard(&board);
    ASSERT_TRUE(server->start(error)) << error;
    for (const char* name : {"ann", "ben"}) {
      auto r = client().Post(
          "/account/register.php",
          httplib::Params{{"Name", name}, {"Pass", "secret1"}, {"Json", "{}"}, {"Mail", "a@x"}});
      ASSERT_TRUE(r);
      ASSERT_EQ(r->body, "101");
    }
  }
  void TearDown() override {
    // The client goes before the server it is connected to, and the server before the accounts and
    // board it refers to, which are destroyed with the fixture.
    client_.reset();
    server.reset();
    std::filesystem::remove_all(dir);
  }
  // Built on first use because the port is read from the server, so SetUp must have started it.
  // The self-signed certificate doubles as the CA, which lets certificate verification stay on.
  httplib::SSLClient& client() {
    if (!client_) {
      client_ = std::make_unique<httplib::SSLClient>("127.0.0.1", server->port());
      client_->set_ca_cert_path(cert.cert.c_str());
      client_->enable_server_certificate_verification(true);
      // A submission is answered after its replay, so the client waits as long as the verifier's
      // own 30000 ms deadline.
      client_->set_read_timeout(30);
    }
    return *client_;
  }
  std::unique_ptr<httplib::SSLClient> client_;
  std::string submit(const std::string& name, const cs::runs::GhostRun& run) {
    auto r = client().Post(
        "/leaderboard/submit.php",
        httplib::Params{
            {"Name", name}, {"Pass", "secret1"}, {"Run", base64(cs::runs::encodeGhostRun(run))}});
    // A lost connection becomes a plain string, so the caller's comparison fails with a readable
    // message instead of dereferencing an empty result.
    return r ? r->body : "no reply";
  }
  nlohmann::json readBoard(const std::string& name) {
    // Level, map and mode have to name the board that realRun() drives for, or the accepted runs
    // would not show up.
    auto r =
        client().Post("/leaderboard/board.php",
                      httplib::Params{{"Level", "0"}, {"Map", "2"}, {"Mode", "1"}, {"Name", name}});
    return r ? nlohmann::json::parse(r->body) : nlohmann::json();
  }

  std::filesystem::path dir;
  CertFiles cert;
  AccountDb db{":memory:"};
  AccountService accounts{db, {true, HashCost::minimal()}};
  ScoreDb scores{":memory:"};
  RunVerifier verifier{{COUNTERSTEER_GAME_BIN, std::chrono::milliseconds(30000), kMemory, 30, 2}};
  // Members are built in declaration order, and the board holds on to the four above it, so they
  // must stay ahead of it. Four submissions a minute leave room for ann's three in the first test
  // and are used up in the second.
  Leaderboard board{scores, db, accounts, verifier, {.submissionsPerMinute = 4}};
  std::unique_ptr<HttpsServer> server;
};

TEST_F(LeaderboardTest, RealRunsAreRankedAndForgedOnesRefused) {
  const cs::runs::GhostRun gentle = realRun(0.1f), sharp = realRun(0.6f);
  ASSERT_NE(gentle.score, sharp.score) << "two runs that score apart";
  // Which steering scores better is measured, not assumed, so a change in the physics does not
  // turn the expected ranking around.
  const cs::runs::GhostRun& low = gentle.score < sharp.score ? gentle : sharp;
  const cs::runs::GhostRun& high = gentle.score < sharp.score ? sharp : gentle;

  EXPECT_EQ(submit("ann", low), "Accepted 1");
  cs::runs::GhostRun forged = low;
  // The claim beats both real scores, so if it were stored, ann would head the board and the
  // ranking checks below would fail too.
  forged.score = high.score + 1000;
  EXPECT_EQ(submit("ann", forged), reply::kRunRefused);
  cs::runs::GhostRun edited = low;
  // The score stays as it was while the steering is mirrored, so the replay has to notice that the
  // two no longer belong together.
  for (auto& in : edited.inputs) in.steer = -in.steer;
  EXPECT_EQ(submit("ann", edited), reply::kRunRefused) << "inputs that no longer give its score";
  EXPECT_EQ(submit("ben", high), "Accepted 1");
  auto wrong = client().Post(
      "/leaderboard/submit.php",
      httplib::Params{
          {"Name", "ben"}, {"Pass", "guess12"}, {"Run", base64(cs::runs::encodeGhostRun(high))}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->body, reply::kWrongPassword);

  nlohmann::json b = readBoard("ann");
  // Two rows after five submissions: the forged, edited and wrongly authenticated ones left
  // nothing behind. The rank and score beside the list belong to the name that was asked for.
  ASSERT_EQ(b["top"].size(), 2u);
  EXPECT_EQ(b["top"][0]["name"], "ben");
  EXPECT_EQ(b["top"][0]["score"], high.score);
  EXPECT_EQ(b["top"][1]["name"], "ann");
  EXPECT_EQ(b["rank"], 2);
  EXPECT_EQ(b["score"], low.score);
  // Rank 0 stands for a name without a run on this board, since real ranks start at 1.
  EXPECT_EQ(readBoard("nobody")["rank"], 0);
}

TEST_F(LeaderboardTest, MalformedRunsFloodsAndOversizedAccountBodiesAreRefused) {
  cs::runs::GhostRun run = realRun(0.2f);
  auto bytes = cs::runs::encodeGhostRun(run);
  bytes.resize(bytes.size() - 9);
  auto r =
      client().Post("/leaderboard/submit.php",
                    httplib::Params{{"Name", "ann"}, {"Pass", "secret1"}, {"Run", base64(bytes)}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, reply::kRunMalformed);
  r = client().Post("/leaderboard/submit.php",
                    httplib::Params{{"Name", "ann"}, {"Pass", "secret1"}, {"Run", "not base64!"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, reply::kRunMalformed);
  // Four a minute are allowed; the two above counted.
  EXPECT_EQ(submit("ann", run), "Accepted 1");
  // Sending the same run again is accepted at the same rank, but it uses up the fourth and last
  // place of the minute.
  EXPECT_EQ(submit("ann", run), "Accepted 1");
  EXPECT_EQ(submit("ann", run), reply::kTooManyRuns);
  // The larger body is for run submissions only.
  r = client().Post("/account/login.php", std::string(kMaxRequestBytes + 1, 'a'),
                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  // The body is one byte over kMaxRequestBytes, the smallest size that must be answered with 413.
  EXPECT_EQ(r->status, 413);
}

}  // namespace
}  // namespace cs::server
