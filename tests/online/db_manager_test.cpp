// The account client against scripted replies: input rules, what each reply does, and the safe
// forms around the password and the profile.

#include "online/db_manager.h"

#include <gtest/gtest.h>

#include "online/online_services.h"
#include "online/reply_text.h"
#include "online_fixture.h"
#include "platform/codec/json_record.h"
#include "platform/core/log.h"
#include "platform/secure/saved_password.h"
#include "profile/save_record.h"

namespace cs::test {
namespace {

using Fields = net::FormFields;

// A null request gives an empty list, so a registration that was not sent fails the size check
// instead of being dereferenced.
Fields fieldsOf(const net::FakeHttpClient::Request* r) {
  return r ? r->fields : Fields{};
}

// Each pair goes through both the registration and the login form, since both must apply the same
// limits: 3 to 9 units for the name and 6 to 10 for the password.
TEST(DBmanager, InputLengthsCountTextUnits) {
  struct Case {
    const char* name;
    const char* pass;
    bool accepted;
  };
  // The rows sit on both sides of each limit: 2 and 3, 9 and 10 for names; 5 and 6, 10 and 11 for
  // passwords. The cars tell units from code points: "a" plus one car is 3 units but two code
  // points, and five cars plus "x" are 11 units but six code points, so counting code points would
  // turn both results round.
  const Case cases[] = {
      {"ab", "secret1", false},
      {"abc", "secret1", true},
      {"abcdefghi", "secret1", true},
      {"abcdefghij", "secret1", false},
      {"drifter", "12345", false},
      {"drifter", "123456", true},
      {"drifter", "1234567890", true},
      {"drifter", "12345678901", false},
      {"ДрифтКинг", "пароль", true},     // 9 and 6 units in twice as many bytes
      {"ДрифтКингс", "пароль", false},   // 10 units
      {"a\U0001F697", "secret1", true},  // a car outside the basic plane counts two
      {"drifter", "\U0001F697\U0001F697\U0001F697\U0001F697\U0001F697x", false},
  };
  for (const Case& c : cases) {
    for (bool registration : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + " / " + c.pass + (registration ? " register" : " login"));
      OnlineFixture f;
      f.start();
      // Forgets whatever the start sent, so the counts below come from the button press alone.
      f.http.clearRequests();
      if (registration) {
        f.type("DBmanager.LoginText", c.name);
        f.type("DBmanager.PasswordText", c.pass);
        f.press("DBmanager.RegisterButton");
      } else {
        // The login panel is switched on directly, without pressing through the buttons that lead
        // to it.
        f.scene()->registry().object("DBmanager.LogInPanel")->setActive(true);
        f.type("DBmanager.LoginAccountText", c.name);
        f.type("DBmanager.PasswordAccountText", c.pass);
        f.press("DBmanager.LoginButton");
      }
      const char* path = registration ? "/account/register.php" : "/account/login.php";
      // No frame runs after the press, so the request must leave during the click itself; refused
      // input must send nothing at all.
      EXPECT_EQ(f.sent(path), c.accepted ? 1u : 0u);
      if (!c.accepted) {
        EXPECT_TRUE(f.visible("DBmanager.ErrorPrefabLog"));
        // Ties the screen to inputRules for the same pair; the wording itself is checked in the
        // next test.
        EXPECT_EQ(f.text("DBmanager.ErrorText"), DBmanager::inputRules(c.name, c.pass));
      } else {
        const auto* r = f.http.lastRequest(path);
        EXPECT_EQ(net::FakeHttpClient::field(*r, "Name"), c.name);
        EXPECT_EQ(net::FakeHttpClient::field(*r, "Pass"), c.pass);
      }
    }
  }
}

// A refusal names the rule each field breaks, and only those.
TEST(DBmanager, BadInputsSayWhichRuleEachFieldBreaks) {
  struct Case {
    const char* name;
    const char* pass;
    std::vector<std::string> said, unsaid;
  };
  // The first two rows break one rule each, so the sentence about the other field must be missing.
  // The empty pair has 0 units in both fields and must bring both sentences.
  const Case cases[] = {
      {"ab", "secret1", {"The name must be 3 to 9 characters (2 typed)."}, {"The password"}},
      {"drifter", "12345", {"The password must be 6 to 10 characters (5 typed)."}, {"The name"}},
      {"", "", {"The name must be 3 to 9", "The password must be 6 to 10"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.pass);
    const std::string text = DBmanager::inputRules(c.name, c.pass);
    // rfind from position 0 can match at the very start and nowhere else, so a result of 0 means
    // the text begins with kBadInput.
    EXPECT_EQ(text.rfind(DBmanager::kBadInput, 0), 0u) << text;
    for (const std::string& s : c.said) EXPECT_NE(text.find(s), std::string::npos) << text;
    for (const std::string& s : c.unsaid) EXPECT_EQ(text.find(s), std::string::npos) << text;
  }
  // Offline, the player learns how to set a server rather than a raw error.
  const std::string offline = DBmanager::transportMessage(online::kOffline);
  EXPECT_NE(offline.find("accountServer"), std::string::npos);
  EXPECT_NE(offline.find("--account-server"), std::string::npos);
  EXPECT_EQ(offline.find(online::kOffline), std::string::npos);
}

TEST(DBmanager, TheFirstStartOffersRegistrationOnlyWithAServer) {
  for (bool withServer : {true, false}) {
    SCOPED_TRACE(withServer ? "server set" : "offline");
    OnlineFixture f;
    // Cleared before start(), so the scene is built with the offline setting already in place.
    if (!withServer) f.settings.accountServer.clear();
    f.start();
    f.frame();
    EXPECT_EQ(f.visible("DBmanager.RegistrPanel"), withServer);
  }
}

TEST(DBmanager, RegistrationSendsTheCurrentProfileAndOnly101AsksForTheMail) {
  // The replies tell the code apart from its neighbours: 101 creates the account, 1 is the number
  // a login accepts but a registration does not, and the last is no number at all.
  for (const char* reply : {"101", "1", "This name is already taken"}) {
    SCOPED_TRACE(reply);
    OnlineFixture f;
    f.start();
    f.frame();
    f.menu().PlusCoins(500);  // not saved yet: the registration saves first
    f.http.replyOnce("/account/register.php", reply);
    f.type("DBmanager.LoginText", "drifter");
    f.type("DBmanager.PasswordText", "secret12");
    f.type("DBmanager.MailText", "d@example.test");
    f.press("DBmanager.RegisterButton");
    Fields sent = fieldsOf(f.http.lastRequest("/account/register.php"));
    // The checks below index by position, so a shorter list must end the test here. They also fix
    // the order of the fields: name, password, profile, mail.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"Name", "drifter"}));
    EXPECT_EQ(sent[1].first, "Pass");
    GarageSave profile;
    std::string error;
    ASSERT_TRUE(readProfileJson(sent[2].second, profile, error)) << sent[2].second;
    // The 6000 coins of a new profile plus the 500 just added; sending the last stored state would
    // give 6000.
    EXPECT_EQ(profile.Coins, 6500);
    EXPECT_EQ(sent[3], (std::pair<std::string, std::string>{"Mail", "d@example.test"}));
    EXPECT_EQ(f.db().password, "") << "wiped once sent";
    // Delivers the reply. What is checked above belongs to the sending, what follows to the
    // answer.
    f.frame();

    bool created = std::string(reply) == "101";
    EXPECT_EQ(f.visible("DBmanager.VerifyPanel"), created);
    EXPECT_EQ(f.store.hasKey("IsVerife"), created);
    EXPECT_EQ(f.visible("DBmanager.ErrorPrefabReg"), !created);
    // The reply is shown as received in all three cases, success included.
    EXPECT_EQ(f.text("DBmanager.ErrorText"), reply);
    if (created) {
      EXPECT_EQ(f.text("DBmanager.VerifyText"),
                " We sent you a message on d@example.test , please confirm your mail");
    }
  }
}

TEST(DBmanager, LoginAcceptedOnADeviceWithAnAccountOnlyShowsTheReply) {
  OnlineFixture f;
  // This flag marks the device as already bound to an account. Without it, as in the next test,
  // the same "1" goes on to fetch the profile.
  f.store.setInt("RegistYes", 1);
  f.start();
  f.frame();
  f.http.replyOnce("/account/login.php", "1");
  f.scene()->registry().object("DBmanager.LogInPanel")->setActive(true);
  f.type("DBmanager.LoginAccountText", "drifter");
  f.type("DBmanager.PasswordAccountText", "secret12");
  f.press("DBmanager.LoginButton");
  // Taken after the press and before the reply, so a change in the number of entries can come from
  // the reply alone.
  std::vector<store::Entry> before = f.store.entries();
  // The first frame delivers the login reply; the second would deliver a profile reply, had one
  // been requested.
  f.frame();
  f.frame();
  EXPECT_EQ(f.text("DBmanager.ErrorText"), "1");
  EXPECT_TRUE(f.visible("DBmanager.ErrorPrefabLog"));
  EXPECT_EQ(f.sent("/account/LoadData.php"), 0u);
  EXPECT_EQ(f.store.entries().size(), before.size());
  EXPECT_FALSE(f.store.hasKey("Password"));
  EXPECT_EQ(f.garagesBuilt, 1);
}

// Only a reply that holds a readable profile is stored, and only then is the password kept.
TEST(DBmanager, ProfileDownloadStoresOnlyAReadableProfileAndThenSealsThePassword) {
  // The profile is JSON text inside a JSON string, hence the escaped quotes: the reply is parsed
  // once for its members, and the text in "json" once more for the coins and the rest.
  const std::string good =
      R"({"id":42,"name":"drifter","password":"","json":"{\"Coins\":9100,\"PlayerLevel\":3,\"Exp\":20,\"Bitcoins\":2,\"GarageSlots\":5,\"BoughtCars\":[0]}"})";
  struct Case {
    const char* what;
    std::optional<std::string> reply;  // nullopt: the transport fails
    bool stored;
  };
  // The failing rows stop at successive stages: no reply, a body that does not parse, a missing
  // member, an id given as a string, and a sound reply whose inner profile has text for Coins.
  // Each must leave the device as it was.
  const Case cases[] = {
      {"transport error", std::nullopt, false},
      {"not JSON", "<html>busy</html>", false},
      {"no json member", R"({"id":42,"name":"drifter"})", false},
      {"id of the wrong type", R"({"id":"42","name":"drifter","json":"{}"})", false},
      {"unreadable profile", R"({"id":42,"name":"drifter","json":"{\"Coins\":\"lots\"}"})", false},
      {"a profile", good, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log::Capture logs;
    OnlineFixture f;
    // A local profile is already there, so a refused download has something it could wrongly
    // overwrite.
    f.store.setString("SVbytes", svBytesOf(GarageSave{10, 1, 0, 0, 4, {0}}));
    f.start();
    f.frame();
    // Replies are queued by path, so both can be scripted now although the profile request goes
    // out when the login reply is handled.
    f.http.replyOnce("/account/login.php", "1");
    if (c.reply) {
      f.http.replyOnce("/account/LoadData.php", *c.reply);
    } else {
      f.http.failOnce("/account/LoadData.php", "Connection refused");
    }
    f.scene()->registry().object("DBmanager.LogInPanel")->setActive(true);
    f.type("DBmanager.LoginAccountText", "drifter");
    f.type("DBmanager.PasswordAccountText", "Gr1p&slip");
    f.press("DBmanager.LoginButton");
    // Read after the press, so anything saved by the start or the press does not count as a change
    // made by the reply.
    std::string svBefore = f.store.getString("SVbytes");
    f.frame();  // the login reply
    EXPECT_EQ(net::FakeHttpClient::field(*f.http.lastRequest("/account/LoadData.php"), "Pass"),
              "Gr1p&slip");
    EXPECT_FALSE(f.store.hasKey("Password")) << "not before the profile is in";
    f.frame();  // the profile reply

    EXPECT_EQ(f.store.hasKey("Password"), c.stored);
    EXPECT_EQ(f.store.hasKey("RegistYes"), c.stored);
    // One build comes from the start; the second must happen within the same frame that delivers
    // the readable profile.
    EXPECT_EQ(f.garagesBuilt, c.stored ? 2 : 1) << "the garage restarts with the profile";
    if (!c.stored) {
      EXPECT_EQ(f.store.getString("SVbytes"), svBefore);
      continue;
    }
    GarageSave s;
    std::string error;
    ASSERT_TRUE(readSvBytes(f.store.getString("SVbytes"), s, error)) << error;
    EXPECT_EQ(s.Coins, 9100);
    EXPECT_EQ(s.GarageSlots, 5);
    EXPECT_EQ(f.store.getString("NickNameAcc"), "drifter");
    EXPECT_EQ(f.store.getInt("AccId"), 42);
    EXPECT_EQ(secure::SavedPassword(f.store, &f.sealer).read(), "Gr1p&slip");
    // The log gives the status and size of the body, which is enough to follow a download without
    // showing its contents.
    EXPECT_TRUE(logs.contains("Ответ status 200, " + std::to_string(good.size()) + " bytes"));
    // The capture began before the fixture was made, so this covers the start, the login and the
    // download. 9100 is the coin total inside the reply and stands for its contents.
    for (const std::string& line : logs.lines()) {
      EXPECT_EQ(line.find("Gr1p&slip"), std::string::npos) << line;
      EXPECT_EQ(line.find("9100"), std::string::npos) << "the reply is not logged: " << line;
    }
  }
}

// A bound device: the automatic login at its start decides whether pauses upload.
TEST(DBmanager, PauseUploadsTheCurrentProfileOnlyAfterAnAcceptedAutomaticLogin) {
  // "2" is a valid number but no acceptance, so a login that took any integer as success would
  // fail here.
  for (const char* reply : {"1", "2", "Wrong name or password"}) {
    SCOPED_TRACE(reply);
    OnlineFixture f;
    f.store.setInt("RegistYes", 1);
    f.store.setString("NickNameAcc", "drifter");
    f.store.setString("Password", "Gr1p&slip");  // plain, as an earlier install left it
    // Scripted before start(), because the automatic login is sent during that call: its request
    // is checked below before a frame has run.
    f.http.replyOnce("/account/login.php", reply);
    f.start();
    // The start replaces the plain password with its sealed form, yet the login it sends must
    // still carry the readable one.
    EXPECT_EQ(secure::storedForm(f.store.getString("Password")), secure::StoredForm::Sealed);
    EXPECT_EQ(net::FakeHttpClient::field(*f.http.lastRequest("/account/login.php"), "Pass"),
              "Gr1p&slip");
    EXPECT_TRUE(f.visible("DBmanager.AfterReg"));
    EXPECT_EQ(f.text("DBmanager.NameText"), "NAME: drifter");
    // No AccId was stored, so the label shows 0.
    EXPECT_EQ(f.text("DBmanager.IDtext"), "ID: 0");
    f.frame();

    bool accepted = std::string(reply) == "1";
    EXPECT_EQ(f.db().IsLogIn, accepted);
    f.menu().PlusCoins(321);
    f.http.replyAlways("/account/UserInfo.php", "Saved");
    // The upload must go out within this call, as the count is checked with no frame in between.
    f.engine.setPaused(true);
    ASSERT_EQ(f.sent("/account/UserInfo.php"), accepted ? 1u : 0u);
    if (!accepted) continue;
    const auto* upload = f.http.lastRequest("/account/UserInfo.php");
    EXPECT_EQ(net::FakeHttpClient::field(*upload, "Name"), "drifter");
    EXPECT_EQ(net::FakeHttpClient::field(*upload, "Pass"), "Gr1p&slip");
    GarageSave profile;
    std::string error;
    ASSERT_TRUE(readProfileJson(*net::FakeHttpClient::field(*upload, "Json"), profile, error));
    // 6000 coins at the start plus the 321 added after the login reply.
    EXPECT_EQ(profile.Coins, 6321) << "the profile as it is at the pause";
  }
}

TEST(DBmanager, RepliesAreReadAsWholeIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // White space around the number and one sign are accepted, but the whole text must be the
  // number: "1 ok" must not pass for the accepting reply 1. 2147483648 is one more than an int32_t
  // holds and is refused, not wrapped.
  const Case cases[] = {{"1", 1},
                        {" 101\n", 101},
                        {"-7", -7},
                        {"+1", 1},
                        {"", std::nullopt},
                        {"1 ok", std::nullopt},
                        {"0x1", std::nullopt},
                        {"2147483648", std::nullopt},
                        {"+-1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(online::parseIntReply(c.text), c.value) << c.text;
}

TEST(DBmanager, SecureIntKeepsOnlyAMaskedValue) {
  // The two ends of the range check that a value survives masking even where adding the offset
  // would leave the int range. The lowest is written as a subtraction because 2147483648 does not
  // fit an int, and a list of mixed types would not compile.
  for (int32_t v : {0, 1, -1, 101, 2147483647, -2147483647 - 1}) {
    SecureInt s(v);
    EXPECT_GE(s.offest, -1000);
    EXPECT_LT(s.offest, 1000);
    EXPECT_EQ(s.GetValue(), v);
    EXPECT_EQ(s.ToString(), std::to_string(v));
  }
  // The operands carry offsets of their own, so the results are right only if those are taken out:
  // 250 + 101 = 351 and 101 - 250 = -149.
  SecureInt a(250), b(101);
  EXPECT_EQ((a + b).GetValue(), 351);
  EXPECT_EQ((b - a).GetValue(), -149);
}

}  // namespace
}  // namespace cs::test
