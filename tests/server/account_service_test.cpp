/*
 * Checks the account service from the form it receives to the reply text it returns, and looks at
 * the database, the log or the count of password checks for side effects. Accounts gives each test
 * an in-memory database and a service that demands confirmation before login. Limited repeats its
 * tests on SQLite and PostgreSQL with a clock that the test moves by changing `now`, and skips the
 * PostgreSQL half when no database is available. The store tests at the end share one database
 * between several services, or close and reopen a file, to show what survives outside a single
 * service. Hashing uses the minimal cost throughout, which keeps the many logins quick.
 */
#include "account_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "account_db.h"
#include "commands.h"
#include "pg_fixture.h"
#include "platform/core/log.h"
#include "time_service.h"
#include "validation.h"

namespace cs::server {
namespace {

// Tests compare this text with what the service gives back, so it has to come through byte for
// byte and not merely as equal JSON.
const std::string kProfile = R"({"Coins":500,"PlayerLevel":1,"Exp":0,"Bitcoins":0})";

// A field left out of the list is absent from the form, which is what the "Missing field" checks
// rely on.
Form form(std::initializer_list<std::pair<const std::string, std::string>> fields) {
  return Form(fields);
}

class Accounts : public ::testing::Test {
 protected:
  // The `false` turns automatic confirmation off: a new account cannot log in until confirm() or
  // confirmLink() has run.
  Accounts() : db(":memory:"), service(db, {false, HashCost::minimal()}) {}

  std::string registerAs(const std::string& name, const std::string& pass) {
    return registerWith(service, name, pass);
  }
  // Takes the service as a parameter so that a test can register through a second service on the
  // same database, as the confirmation link test does.
  static std::string registerWith(AccountService& service, const std::string& name,
                                  const std::string& pass) {
    return service.registerAccount(
        form({{"Name", name}, {"Pass", pass}, {"Json", kProfile}, {"Mail", "p@example.org"}}));
  }
  std::string login(const std::string& name, const std::string& pass) {
    return service.login(form({{"Name", name}, {"Pass", pass}}));
  }

  // Members are built in the order they are declared, so the database must stay above the service
  // that is built on it.
  AccountDb db;
  AccountService service;
};

TEST(Validation, LengthsCountSixteenBitUnits) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The bounds are 3 and 9 units of UTF-16, not bytes: four emoji make 8 units and pass, five make
  // 10 and fail, and three Cyrillic letters pass although they take 6 bytes. The overlong case
  // splits its literal because "a" and "b" are hex digits and would otherwise join the escape
  // before them.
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
  // Lengths 5, 6, 10 and 11 sit on both sides of the two bounds. Only the first element names
  // std::pair: the list's type is deduced from it and the others convert.
  for (auto [pass, ok] : {std::pair{"12345", false},
                          {"123456", true},
                          {"1234567890", true},
                          {"12345678901", false}}) {
    EXPECT_EQ(checkPassword(pass).empty(), ok) << pass;
  }
  // An accepted address has one "@", text on both sides and no space. A dot in the domain is not
  // required.
  for (auto [mail, ok] : {std::pair{"a@b", true},
                          {"", false},
                          {"ab", false},
                          {"@b", false},
                          {"a@", false},
                          {"a@b@c", false},
                          {"a b@c", false}}) {
    EXPECT_EQ(checkMail(mail).empty(), ok) << mail;
  }
  // An empty result means accepted. "[1]" is well-formed JSON but is refused all the same, because
  // a profile must be an object.
  EXPECT_TRUE(checkProfile(kProfile).empty());
  EXPECT_FALSE(checkProfile("[1]").empty());
  EXPECT_FALSE(checkProfile("{").empty());
}

TEST_F(Accounts, RegistrationRefusalsAreReadable) {
  EXPECT_EQ(registerAs("bob", "secret1"), "101");
  // Names are compared without regard to case, so this collides with "bob" although the spelling
  // differs.
  EXPECT_EQ(registerAs("BOB", "secret2"), "This name is already taken");
  EXPECT_EQ(registerAs("bo", "secret1"), "The name must be 3 to 9 characters long");
  EXPECT_EQ(registerAs("carl", "short"), "The password must be 6 to 10 characters long");
  // Json and Mail are both missing here, and the reply names Json, the first of the two to be
  // looked for.
  EXPECT_EQ(service.registerAccount(form({{"Name", "carl"}, {"Pass", "secret1"}})),
            "Missing field: Json");
  EXPECT_EQ(service.registerAccount(
                form({{"Name", "carl"}, {"Pass", "secret1"}, {"Json", "nope"}, {"Mail", "c@x"}})),
            "The profile is not valid");
  // Only the first registration may leave a row; each refusal has to come before anything is
  // stored.
  EXPECT_EQ(db.count(), 1);
  // The prefix is that of an encoded Argon2id hash, so the column holds a hash and not the
  // password.
  EXPECT_EQ(db.find("bob")->passHash.rfind("$argon2id$", 0), 0u);
}

TEST_F(Accounts, LoginReplies) {
  registerAs("bob", "secret1");
  // The password is right here, so the reply can say what is missing. The account exists but is
  // not confirmed yet.
  EXPECT_EQ(login("bob", "secret1"), "Please confirm your e-mail first");
  EXPECT_EQ(service.confirm("bob"), "confirmed bob");
  EXPECT_EQ(login("bob", "secret1"), "1");
  EXPECT_EQ(login("bob", "secret2"), "Wrong name or password");
  // The same words as for a wrong password, so the reply does not reveal whether a name is
  // registered.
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
  registerAs("ann", "secret1");
  EXPECT_FALSE(logged.contains("token=")) << "the link is logged only when asked for";
  EXPECT_FALSE(logged.contains("p@example.org"));
  EXPECT_TRUE(logged.contains("confirm ann"));

  AccountOptions linked{false, HashCost::minimal()};
  linked.logConfirmLinks = true;
  // A second service on the same database, differing only in that it logs the links. Its account
  // and token are therefore visible to `service` below.
  AccountService withLinks(db, linked);
  registerWith(withLinks, "bob", "secret1");
  std::string line;
  for (const std::string& l : logged.lines()) {
    if (l.find("confirm.php?token=") != std::string::npos) line = l;
  }
  ASSERT_FALSE(line.empty());
  // The 6 is the length of "token=". The token runs to the next space; if none follows, find()
  // gives npos, the count becomes huge and substr stops at the end of the line.
  size_t at = line.find("token=") + 6;
  std::string token = line.substr(at, line.find(' ', at) - at);
  EXPECT_EQ(service.confirmLink("0000"), "This confirmation link is not valid.");
  // The token was issued by `withLinks` but is redeemed through `service`: it lives in the
  // database, not in the service that made it.
  EXPECT_EQ(service.confirmLink(token), "Your e-mail is confirmed. You can log in now.");
  EXPECT_EQ(login("bob", "secret1"), "1");
  EXPECT_EQ(service.confirmLink(token), "This confirmation link is not valid.") << "used once";

  // With the first option `true` the account can log in straight after registration, with no
  // confirm step in between.
  AccountDb other(":memory:");
  AccountService open(other, {true, HashCost::minimal()});
  open.registerAccount(
      form({{"Name", "eve"}, {"Pass", "secret1"}, {"Json", kProfile}, {"Mail", "e@x"}}));
  EXPECT_EQ(open.login(form({{"Name", "eve"}, {"Pass", "secret1"}})), "1");
}

TEST_F(Accounts, ProfileTravelsUnchangedAndNeedsTheRightPassword) {
  // The first account in a fresh database, hence the id 1 expected below. The comparison is on
  // text, so ordered_json is needed: plain nlohmann::json would sort the members by name.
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
  // The password is right here, so this refusal comes from the profile check: an array is not an
  // object.
  EXPECT_EQ(service.saveProfile(form({{"Name", "bob"}, {"Pass", "secret1"}, {"Json", "[]"}})),
            "The profile is not valid");
  EXPECT_EQ(service.saveProfile(form({{"Name", "bob"}, {"Pass", "secret1"}, {"Json", next}})),
            "Saved");
  EXPECT_EQ(db.find("bob")->profile, next);
}

TEST_F(Accounts, SqlInNamesIsJustText) {
  registerAs("bob", "secret1");
  service.confirm("bob");
  // Each name is 3 to 9 characters long, so it passes the length rule and really reaches the SQL
  // statements. "a' OR 1=1" is exactly 9.
  const std::string tricky[] = {"';DROP--", "a' OR 1=1", "x\"--", "%;*?"};
  for (const std::string& name : tricky) {
    EXPECT_EQ(registerAs(name, "secret9"), "101") << name;
    EXPECT_EQ(service.confirm(name), "confirmed " + name);
    EXPECT_EQ(login(name, "secret9"), "1") << name;
    // Parsed instead of compared as text because a name with a double quote is escaped inside the
    // JSON reply.
    EXPECT_EQ(nlohmann::json::parse(
                  service.loadData(form({{"Name", name}, {"Pass", "secret9"}})))["name"],
              name);
  }
  EXPECT_EQ(login("' OR 1=1", "secret1"), "Wrong name or password");
  // Bob and the four names above. A statement altered by one of them would show up here as a lost
  // or extra row.
  EXPECT_EQ(db.count(), 5);
  EXPECT_EQ(login("bob", "secret1"), "1");
}

TEST_F(Accounts, PasswordsAppearInNoReplyAndNoLogLine) {
  log::Capture logged;
  // Eight characters, so that the wrong guess made by adding "!" still fits the limit of 10. The
  // checks look for the stem "Pw-7731", which finds both, and a version cut short after it.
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
  // Guards the check above, which would pass for no reason if nothing had been logged.
  EXPECT_FALSE(logged.lines().empty());
}

TEST_F(Accounts, OperatorCommands) {
  registerAs("bob", "secret1");
  struct Case {
    const char* line;
    const char* output;
    bool quit;
  };
  // The rows run in order on one account, so each ban or unban acts on the state the row before it
  // left. Extra spaces around words are ignored, and an empty line does nothing; only quit sets
  // the flag.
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

// A service on a clock the test moves, on SQLite and on PostgreSQL.
class Limited : public ::testing::TestWithParam<const char*> {
 protected:
  // The parameter is either a SQLite target used as it stands or the word "postgres", which is
  // exchanged for a new database per test. A skip here returns before the holders are filled, and
  // GoogleTest then leaves out the test body that would use them.
  void SetUp() override {
    std::string target = GetParam();
    if (target == "postgres") {
      target = test::freshPgDatabase();
      if (target.empty()) GTEST_SKIP() << test::kNoPostgres;
    }
    dbHolder = std::make_unique<AccountDb>(target);
    serviceHolder = std::make_unique<AccountService>(*dbHolder, options());
    // Bob exists before each test body. The empty address keeps his registration out of the
    // budgets that the tests measure for named addresses.
    registerFrom("bob", "secret1", "");
  }
  AccountOptions options() {
    AccountOptions o{true, HashCost::minimal()};
    // Reads `now` at each call through `this`, so adding to it moves the service's time without a
    // sleep.
    o.clock = [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); };
    return o;
  }
  std::string registerFrom(const std::string& name, const std::string& pass,
                           const std::string& address) {
    return serviceHolder->registerAccount(
        form({{"Name", name}, {"Pass", pass}, {"Json", kProfile}, {"Mail", "p@example.org"}}),
        address);
  }
  std::string login(const std::string& pass, const std::string& address = "10.0.0.1") {
    return serviceHolder->login(form({{"Name", "bob"}, {"Pass", pass}}), address);
  }

  int64_t now = 1'800'000'000;
  // Destruction runs in reverse, so the service goes before the database it was built on.
  std::unique_ptr<AccountDb> dbHolder;
  std::unique_ptr<AccountService> serviceHolder;
};

TEST_P(Limited, WrongPasswordsLockTheAccountWithGrowingBackOff) {
  // Ten wrong guesses are all still checked. The tenth falls at second 9 and starts the lock.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(login("guess" + std::to_string(i)), "Wrong name or password") << i;
    now += 1;
  }
  // Taken before the next guess, to show that a locked account is turned away before any hashing
  // is done.
  uint64_t checks = serviceHolder->hashPool().checksRun();
  EXPECT_EQ(login("guess10"), reply::kTryLater);
  EXPECT_EQ(serviceHolder->hashPool().checksRun(), checks) << "a refusal costs no Argon2id check";
  EXPECT_EQ(login("secret1"), reply::kTryLater) << "the right password cannot skip the lock";
  // Another spelling, another address and another method, yet the same lock, because it is kept
  // for the account that the name resolves to.
  EXPECT_EQ(serviceHolder->loadData(form({{"Name", "BOB"}, {"Pass", "secret1"}}), "10.0.0.2"),
            reply::kTryLater)
      << "the lock is the account's, on every path and from every address";

  now += 61;  // the first lock (60 s) is over: one more wrong guess locks for 120 s
  EXPECT_EQ(login("guess11"), "Wrong name or password");
  // Counting from the start, guess11 falls at second 71, after the first lock ended at 69. It
  // locks until 191, so second 171 is still refused and second 192 is let in.
  now += 100;
  EXPECT_EQ(login("secret1"), reply::kTryLater);
  now += 21;
  EXPECT_EQ(login("secret1"), "1") << "the lock ends by itself";
  EXPECT_EQ(login("guess12"), "Wrong name or password") << "a success starts the count afresh";
  EXPECT_EQ(login("secret1"), "1");
}

// The attempt has to be counted before the slow hash and not after it. Otherwise many threads
// could pass the limit together while none had failed yet. Thirty logins stay below the address's
// budget of 60 a minute, so the refusals come from the account's lock.
TEST_P(Limited, RacingGuessesCheckNoMoreThanTheBudget) {
  uint64_t before = serviceHolder->hashPool().checksRun();
  std::atomic<int> wrong{0}, later{0};
  std::vector<std::thread> guesses;
  for (int i = 0; i < 30; ++i) {
    guesses.emplace_back([&, i] {
      std::string r = login("guess" + std::to_string(i));
      (r == reply::kTryLater ? later : wrong) += 1;
    });
  }
  // All threads must be finished before the counters are compared, as the exact split of 10 and 20
  // holds only at the end.
  for (auto& t : guesses) t.join();
  EXPECT_LE(serviceHolder->hashPool().checksRun() - before, 10u);
  EXPECT_EQ(wrong, 10);
  EXPECT_EQ(later, 20);
  EXPECT_EQ(login("secret1"), reply::kTryLater);
}

TEST_P(Limited, AddressesHaveAMinuteBudget) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(registerFrom("p" + std::to_string(i) + "xx", "secret1", "10.0.0.9"), "101");
  // Five registrations a minute are allowed per address and this is the sixth. The same name
  // succeeds from another address right after, so the refusal stored nothing.
  EXPECT_EQ(registerFrom("p5xx", "secret1", "10.0.0.9"), reply::kTryLater);
  EXPECT_EQ(registerFrom("p5xx", "secret1", "10.0.0.8"), "101") << "another address";
  // One IPv6 /64 is one client.
  for (int i = 0; i < 5; ++i)
    registerFrom("q" + std::to_string(i) + "xx", "secret1",
                 "2001:db8:1:2::" + std::to_string(i + 1));
  // The addresses ending in 1 to 5 and this one share their first 64 bits, 2001:db8:1:2, so they
  // have used up one budget together.
  EXPECT_EQ(registerFrom("q5xx", "secret1", "2001:db8:1:2::99"), reply::kTryLater);
  now += 60;
  EXPECT_EQ(registerFrom("p6xx", "secret1", "10.0.0.9"), "101") << "a new minute";

  // Logins have a larger budget, 60 a minute. The password is right each time, so the refusal of
  // the 61st cannot come from the account's lock.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(login("secret1", "10.0.1.1"), "1") << i;
  EXPECT_EQ(login("secret1", "10.0.1.1"), reply::kTryLater);
  EXPECT_EQ(login("secret1", "10.0.1.2"), "1");
}

TEST_P(Limited, NamesAreUniqueAfterNormalisation) {
  struct Case {
    const char* name;
    const char* reply;
  };
  // Order matters: "İbo" and "Straße" must be registered before the spellings that fold onto them
  // are refused. Fullwidth letters become plain ones, and ß folds to ss. Literals are split where
  // a "b" would be read as part of the hex escape before it.
  const Case cases[] = {
      {"BOB", "This name is already taken"},
      {"\xEF\xBC\xA2\xEF\xBD\x8F\xEF\xBD\x82", "This name is already taken"},    // fullwidth
      {"bob\xEF\xBB\xBF", "The name contains characters that are not allowed"},  // U+FEFF
      {"b\xE2\x80\xAEob", "The name contains characters that are not allowed"},  // U+202E
      {"b\xE2\x80\x8Bob", "The name contains characters that are not allowed"},  // U+200B
      {"\xC4\xB0"
       "bo",
       "101"},  // "İbo"
      {"i\xCC\x87"
       "BO",
       "This name is already taken"},  // i + combining dot: "İbo" folded
      {"Straße", "101"},
      {"STRASSE", "This name is already taken"},
  };
  for (const Case& c : cases) EXPECT_EQ(registerFrom(c.name, "secret1", ""), c.reply) << c.name;
  EXPECT_EQ(serviceHolder->login(form({{"Name", "\xEF\xBC\xA2OB"}, {"Pass", "secret1"}})), "1")
      << "a lookalike spelling logs into the one account";
  // Folding serves the lookup only; the stored name keeps the spelling it was registered with.
  EXPECT_EQ(dbHolder->find("bob")->name, "bob");
}

TEST_P(Limited, LogLinesAreBoundedAndEscaped) {
  log::Capture logged;
  // A megabyte of name with a line break, which could forge a second log line, and an escape
  // sequence that a terminal would act on.
  std::string huge = "evil\nFAKE LINE\x1b[31m" + std::string(1 << 20, 'A');
  login("wrongpw");
  serviceHolder->login(form({{"Name", huge}, {"Pass", "secret1"}}));
  serviceHolder->registerAccount(form({{"Name", "ok\xE2\x80\xAEname"}, {"Pass", "secret1"}}));
  for (const std::string& line : logged.lines()) {
    EXPECT_LT(line.size(), 300u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
  }
  // The control characters must appear as visible text: the backslash is doubled in the source, so
  // the log holds the four characters \x0A and no line break.
  EXPECT_TRUE(logged.contains("evil\\x0AFAKE LINE\\x1B[31m"));
  // The cut line still gives the full size of the input, here 19 + 1 048 576 = 1 048 595 bytes.
  EXPECT_TRUE(logged.contains("...(" + std::to_string(huge.size()) + " bytes)"));
}

INSTANTIATE_TEST_SUITE_P(Store, Limited, ::testing::Values(":memory:", "postgres"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so ":memory:" cannot be used as it is.
                           return std::string(p.param) == "postgres" ? "Postgres" : "Sqlite";
                         });

// Instances behind a load balancer share one PostgreSQL: what one learns, the others know.
TEST(PostgresStore, InstancesShareAccountsLocksAndMigrateOnce) {
  std::string target = test::freshPgDatabase();
  if (target.empty()) GTEST_SKIP() << test::kNoPostgres;
  std::vector<std::unique_ptr<AccountDb>> dbs(3);
  {
    std::vector<std::thread> starting;
    // The stores open at the same moment, so their migrations compete for one empty database. `db`
    // is a reference, so each thread captures the vector's element and fills its own slot.
    for (auto& db : dbs) starting.emplace_back([&] { db = std::make_unique<AccountDb>(target); });
    for (auto& t : starting) t.join();
  }
  AccountOptions o{true, HashCost::minimal()};
  AccountService a(*dbs[0], o), b(*dbs[1], o), c(*dbs[2], o);
  EXPECT_EQ(a.registerAccount(form(
                {{"Name", "Дрифт"}, {"Pass", "secret1"}, {"Json", kProfile}, {"Mail", "d@x"}})),
            "101");
  EXPECT_EQ(b.registerAccount(form(
                {{"Name", "дРИФТ"}, {"Pass", "secret2"}, {"Json", kProfile}, {"Mail", "d@x"}})),
            "This name is already taken");
  // Five wrong guesses go to each of two instances. Neither reaches ten alone, so the lock below
  // can come only from a count kept in the shared database.
  for (int i = 0; i < 10; ++i) {
    AccountService& s = i % 2 ? a : b;
    EXPECT_EQ(s.login(form({{"Name", "Дрифт"}, {"Pass", "wrong" + std::to_string(i)}})),
              "Wrong name or password");
  }
  EXPECT_EQ(c.login(form({{"Name", "Дрифт"}, {"Pass", "secret1"}})), reply::kTryLater)
      << "locked on the third instance too";
  EXPECT_EQ(dbs[2]->schemaVersion(), AccountDb::kSchemaVersion);
  EXPECT_EQ(dbs[2]->count(), 1);
  EXPECT_EQ(c.saveProfile(form(
                {{"Name", "x'); DROP TABLE accounts;--"}, {"Pass", "secret1"}, {"Json", "{}"}})),
            "Wrong name or password");
  EXPECT_EQ(dbs[0]->count(), 1);
}

TEST(AccountStore, OldStoresAreMigratedAndKeepEveryAccount) {
  auto file = std::filesystem::temp_directory_path() /
              ("cs-accounts-old-" + std::to_string(::getpid()) + ".db");
  std::string hash = hashPassword("secret1", HashCost::minimal()).value();
  {
    // The first release's table, with two names that fold together under today's rules.
    auto old = openSqlBackend(file.string());
    ASSERT_TRUE(old->run("CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT "
                         "NOT NULL UNIQUE COLLATE NOCASE, mail TEXT NOT NULL, pass_hash TEXT NOT "
                         "NULL, profile TEXT NOT NULL, confirmed INTEGER NOT NULL DEFAULT 0, "
                         "banned INTEGER NOT NULL DEFAULT 0, confirm_token TEXT, created_at TEXT "
                         "NOT NULL DEFAULT (datetime('now')))")
                    .ok);
    // The second name starts with a fullwidth b. SQLite's NOCASE folds ASCII letters only, so the
    // old UNIQUE rule accepts both.
    for (const char* name : {"bob", "\xEF\xBD\x82ob"}) {
      ASSERT_TRUE(old->run("INSERT INTO accounts (name, mail, pass_hash, profile, confirmed) "
                           "VALUES ($1, 'm@x', $2, '{}', 1)",
                           {std::string(name), hash})
                      .ok);
    }
  }
  // The first pass migrates the file; the second opens one already migrated and must find the same
  // accounts and ids.
  for (int opening = 0; opening < 2; ++opening) {
    AccountDb db(file.string());
    EXPECT_EQ(db.schemaVersion(), AccountDb::kSchemaVersion);
    EXPECT_EQ(db.count(), 2);
    EXPECT_EQ(db.find("bob")->id, 1);
    EXPECT_EQ(db.find("\xEF\xBD\x82ob")->id, 2) << "the later one by its exact name";
    // Both stored names fold to this one, and the account with the lower id keeps it.
    EXPECT_EQ(db.find("BOB")->id, 1);
  }
  // SQLite may leave the -wal and -shm files beside the database. Removing one that does not exist
  // is not an error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

TEST(AccountStore, AccountsOutliveTheProcessInTheFile) {
  auto file = std::filesystem::temp_directory_path() /
              ("cs-accounts-" + std::to_string(::getpid()) + ".db");
  {
    // This block closes the first service and store before the file is opened again, so the login
    // below can rely only on what is on disk.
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
  // SQLite does not create missing directories, so opening fails, and the constructor reports it
  // by throwing.
  EXPECT_THROW(AccountDb("/nonexistent-dir/x/accounts.db"), std::runtime_error);
}

TEST(TimeReply, FormatsUtcWithHyphens) {
  using namespace std::chrono;
  // Single-digit fields show that the reply pads with zeros, giving 19 characters whatever the
  // date in a four-digit year.
  auto t = sys_days{year{2024} / 3 / 9} + hours{7} + minutes{5} + seconds{4};
  EXPECT_EQ(dateReply(t), "2024-03-09-07-05-04");
}

}  // namespace
}  // namespace cs::server
