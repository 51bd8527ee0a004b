#include "account_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "account_db.h"
#include "commands.h"
#include "platform/core/log.h"
#include "time_service.h"
#include "validation.h"

namespace cs::server {
namespace {

const std::string kProfile = R"({"Coins":500,"PlayerLevel":1,"Exp":0,"Bitcoins":0})";

Form form(std::initializer_list<std::pair<const std::string, std::string>> fields) {
  return Form(fields);
}

class Accounts : public ::testing::Test {
 protected:
  Accounts() : db(":memory:"), service(db, {false, HashCost::minimal()}) {}

  std::string registerAs(const std::string& name, const std::string& pass) {
    return service.registerAccount(
        form({{"Name", name}, {"Pass", pass}, {"Json", kProfile}, {"Mail", "p@example.org"}}));
  }
  std::string login(const std::string& name, const std::string& pass) {
    return service.login(form({{"Name", name}, {"Pass", pass}}));
  }

  AccountDb db;
  AccountService service;
};

TEST(Validation, LengthsCountSixteenBitUnits) {
  struct Case {
    std::string name;
    bool ok;
  };
  const Case names[] = {
      {"ab", false},
      {"abc", true},
      {"abcdefghi", true},
      {"abcdefghij", false},
      {"Дрф", true},
      {"😀😀😀😀", true},
      {"😀😀😀😀😀", false},  // 2 units each
      {" abc", false},
      {"ab\ncd", false},
      {"\xff\xfe\xfd", false},  // not UTF-8
      {"\xc0\xaf"
       "ab",
       false},  // overlong
  };
  for (const Case& c : names) EXPECT_EQ(checkName(c.name).empty(), c.ok) << c.name;
  for (auto [pass, ok] : {std::pair{"12345", false},
                          {"123456", true},
                          {"1234567890", true},
                          {"12345678901", false}}) {
    EXPECT_EQ(checkPassword(pass).empty(), ok) << pass;
  }
  for (auto [mail, ok] : {std::pair{"a@b", true},
                          {"", false},
                          {"ab", false},
                          {"@b", false},
                          {"a@", false},
                          {"a@b@c", false},
                          {"a b@c", false}}) {
    EXPECT_EQ(checkMail(mail).empty(), ok) << mail;
  }
  EXPECT_TRUE(checkProfile(kProfile).empty());
  EXPECT_FALSE(checkProfile("[1]").empty());
  EXPECT_FALSE(checkProfile("{").empty());
}

TEST_F(Accounts, RegistrationRefusalsAreReadable) {
  EXPECT_EQ(registerAs("bob", "secret1"), "101");
  EXPECT_EQ(registerAs("BOB", "secret2"), "This name is already taken");
  EXPECT_EQ(registerAs("bo", "secret1"), "The name must be 3 to 9 characters long");
  EXPECT_EQ(registerAs("carl", "short"), "The password must be 6 to 10 characters long");
  EXPECT_EQ(service.registerAccount(form({{"Name", "carl"}, {"Pass", "secret1"}})),
            "Missing field: Json");
  EXPECT_EQ(service.registerAccount(
                form({{"Name", "carl"}, {"Pass", "secret1"}, {"Json", "nope"}, {"Mail", "c@x"}})),
            "The profile is not valid");
  EXPECT_EQ(db.count(), 1);
  EXPECT_EQ(db.find("bob")->passHash.rfind("$argon2id$", 0), 0u);
}

TEST_F(Accounts, LoginReplies) {
  registerAs("bob", "secret1");
  EXPECT_EQ(login("bob", "secret1"), "Please confirm your e-mail first");
  EXPECT_EQ(service.confirm("bob"), "confirmed bob");
  EXPECT_EQ(login("bob", "secret1"), "1");
  EXPECT_EQ(login("bob", "secret2"), "Wrong name or password");
  EXPECT_EQ(login("nobody", "secret1"), "Wrong name or password");
  EXPECT_EQ(service.login(form({{"Name", "bob"}})), "Missing field: Pass");
  service.ban("bob");
  EXPECT_EQ(login("bob", "secret1"), "0");
  EXPECT_EQ(login("bob", "wrongpass"), "Wrong name or password") << "a ban shows only to its owner";
  service.ban("bob", false);
  EXPECT_EQ(login("bob", "secret1"), "1");
}

TEST_F(Accounts, ConfirmationLinkAndAutoConfirm) {
  log::Capture logged;
  registerAs("bob", "secret1");
  std::string line;
  for (const std::string& l : logged.lines()) {
    if (l.find("confirm.php?token=") != std::string::npos) line = l;
  }
  ASSERT_FALSE(line.empty());
  size_t at = line.find("token=") + 6;
  std::string token = line.substr(at, line.find(' ', at) - at);
  EXPECT_EQ(service.confirmLink("0000"), "This confirmation link is not valid.");
  EXPECT_EQ(service.confirmLink(token), "Your e-mail is confirmed. You can log in now.");
  EXPECT_EQ(login("bob", "secret1"), "1");
  EXPECT_EQ(service.confirmLink(token), "This confirmation link is not valid.") << "used once";

  AccountDb other(":memory:");
  AccountService open(other, {true, HashCost::minimal()});
  open.registerAccount(
      form({{"Name", "eve"}, {"Pass", "secret1"}, {"Json", kProfile}, {"Mail", "e@x"}}));
  EXPECT_EQ(open.login(form({{"Name", "eve"}, {"Pass", "secret1"}})), "1");
}

TEST_F(Accounts, ProfileTravelsUnchangedAndNeedsTheRightPassword) {
  registerAs("bob", "secret1");
  service.confirm("bob");
  // Member order as the game's record declares it; the password member is always empty.
  EXPECT_EQ(
      service.loadData(form({{"Name", "bob"}, {"Pass", "secret1"}})),
      nlohmann::ordered_json({{"id", 1}, {"name", "bob"}, {"password", ""}, {"json", kProfile}})
          .dump());
  EXPECT_EQ(service.loadData(form({{"Name", "bob"}, {"Pass", "secret2"}})),
            "Wrong name or password");

  const std::string next = R"({"Coins":9000})";
  EXPECT_EQ(service.saveProfile(form({{"Name", "bob"}, {"Pass", "secret2"}, {"Json", next}})),
            "Wrong name or password");
  EXPECT_EQ(service.saveProfile(form({{"Name", "bob"}, {"Pass", "secret1"}, {"Json", "[]"}})),
            "The profile is not valid");
  EXPECT_EQ(service.saveProfile(form({{"Name", "bob"}, {"Pass", "secret1"}, {"Json", next}})),
            "Saved");
  EXPECT_EQ(db.find("bob")->profile, next);
}

TEST_F(Accounts, SqlInNamesIsJustText) {
  registerAs("bob", "secret1");
  service.confirm("bob");
  const std::string tricky[] = {"';DROP--", "a' OR 1=1", "x\"--", "%;*?"};
  for (const std::string& name : tricky) {
    EXPECT_EQ(registerAs(name, "secret9"), "101") << name;
    EXPECT_EQ(service.confirm(name), "confirmed " + name);
    EXPECT_EQ(login(name, "secret9"), "1") << name;
    EXPECT_EQ(nlohmann::json::parse(
                  service.loadData(form({{"Name", name}, {"Pass", "secret9"}})))["name"],
              name);
  }
  EXPECT_EQ(login("' OR 1=1", "secret1"), "Wrong name or password");
  EXPECT_EQ(db.count(), 5);
  EXPECT_EQ(login("bob", "secret1"), "1");
}

TEST_F(Accounts, PasswordsAppearInNoReplyAndNoLogLine) {
  log::Capture logged;
  const std::string pass = "Pw-7731x";
  std::vector<std::string> replies;
  replies.push_back(registerAs("bob", pass));
  replies.push_back(login("bob", pass));
  replies.push_back(service.confirm("bob"));
  replies.push_back(login("bob", pass));
  replies.push_back(login("bob", pass + "!"));
  replies.push_back(service.loadData(form({{"Name", "bob"}, {"Pass", pass}})));
  replies.push_back(service.saveProfile(form({{"Name", "bob"}, {"Pass", pass}, {"Json", "{}"}})));
  replies.push_back(service.ban("bob"));
  replies.push_back(login("bob", pass));
  for (const std::string& r : replies) EXPECT_EQ(r.find("Pw-7731"), std::string::npos) << r;
  EXPECT_FALSE(logged.contains("Pw-7731"));
  EXPECT_FALSE(logged.lines().empty());
}

TEST_F(Accounts, OperatorCommands) {
  registerAs("bob", "secret1");
  struct Case {
    const char* line;
    const char* output;
    bool quit;
  };
  const Case cases[] = {
      {"confirm bob", "confirmed bob", false},
      {"  ban   bob  ", "banned bob", false},
      {"unban bob", "unbanned bob", false},
      {"ban nobody", "no account named nobody", false},
      {"confirm", "usage: confirm NAME", false},
      {"launch", "unknown command: launch (try help)", false},
      {"", "", false},
      {"quit", "stopping", true},
  };
  for (const Case& c : cases) {
    CommandResult r = runCommand(c.line, service);
    EXPECT_EQ(r.output, c.output) << c.line;
    EXPECT_EQ(r.quit, c.quit) << c.line;
  }
}

TEST(AccountStore, AccountsOutliveTheProcessInTheFile) {
  auto file = std::filesystem::temp_directory_path() /
              ("cs-accounts-" + std::to_string(::getpid()) + ".db");
  {
    AccountDb db(file.string());
    AccountService service(db, {true, HashCost::minimal()});
    service.registerAccount(
        form({{"Name", "bob"}, {"Pass", "secret1"}, {"Json", kProfile}, {"Mail", "b@x"}}));
  }
  {
    AccountDb db(file.string());
    AccountService service(db, {true, HashCost::minimal()});
    EXPECT_EQ(service.login(form({{"Name", "bob"}, {"Pass", "secret1"}})), "1");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  EXPECT_THROW(AccountDb("/nonexistent-dir/x/accounts.db"), std::runtime_error);
}

TEST(TimeReply, FormatsUtcWithHyphens) {
  using namespace std::chrono;
  auto t = sys_days{year{2024} / 3 / 9} + hours{7} + minutes{5} + seconds{4};
  EXPECT_EQ(dateReply(t), "2024-03-09-07-05-04");
}

}  // namespace
}  // namespace cs::server
