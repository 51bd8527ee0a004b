// A player's account from registration to a second device in the game's own garage, over real
// HTTPS on loopback against the countersteer-server program, and a barred account's automatic
// login.

#ifdef COUNTERSTEER_SERVER_BIN

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "device.h"
#include "platform/core/log.h"
#include "profile/menu.h"
#include "profile/save_record.h"
#include "server_process.h"

namespace cs::test {
namespace {

class AccountJourney : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = (std::filesystem::temp_directory_path() / ("cs-online-" + std::to_string(::getpid())))
               .string();
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(ServerProcess::makeCert(dir_ + "/cert", error)) << error;
    server_ = new ServerProcess;
    ASSERT_TRUE(server_->start(dir_ + "/cert", {}, dir_ + "/server.log", error)) << error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    std::filesystem::remove_all(dir_);
  }

  void startDevice(Device& d) { d.start(server_->url(), server_->url(), dir_ + "/cert/cert.pem"); }
  static Menu& menu(Device& d) {
    return *d.game().engine().scene()->componentsOfType<Menu>().front();
  }
  static GarageSave storedProfile(Device& d) {
    GarageSave s;
    std::string error;
    EXPECT_TRUE(readSvBytes(d.prefs().getString("SVbytes"), s, error)) << error;
    return s;
  }

  // Registration on a fresh device, the operator's confirmation, and the login of the next start.
  void bindAccount(Device& d, const std::string& name, const std::string& pass) {
    startDevice(d);
    d.type("DBmanager.LoginText", name);
    d.type("DBmanager.PasswordText", pass);
    d.type("DBmanager.MailText", name + "@example.test");
    d.press("DBmanager.RegisterButton");
    ASSERT_TRUE(d.settle());
    ASSERT_EQ(d.pref("IsVerife"), "0");
    EXPECT_EQ(server_->command("confirm " + name), "confirmed " + name);
    startDevice(d);
    ASSERT_TRUE(d.visible("DBmanager.LogInPanel"));
    d.type("DBmanager.LoginAccountText", name);
    d.type("DBmanager.PasswordAccountText", pass);
    d.press("DBmanager.LoginButton");
    ASSERT_TRUE(d.settle());
    ASSERT_EQ(d.pref("RegistYes"), "1");
  }

  static inline std::string dir_;
  static inline ServerProcess* server_ = nullptr;
};

TEST_F(AccountJourney, RegisterLoginRestartUploadAndLogInOnAnotherDevice) {
  log::Capture logs;
  const std::string pass = "Gr1p&slip";
  Device a(dir_ + "/phone", true);
  startDevice(a);
  EXPECT_TRUE(a.visible("DBmanager.RegistrPanel"));
  EXPECT_TRUE(a.visible("DBmanager.BeforeReg"));
  EXPECT_FALSE(a.visible("DBmanager.AfterReg"));

  // The profile registered is the one played so far.
  menu(a).PlusCoins(1234);
  a.type("DBmanager.LoginText", "drifter");
  a.type("DBmanager.PasswordText", pass);
  a.type("DBmanager.MailText", "drifter@example.test");
  a.press("DBmanager.RegisterButton");
  EXPECT_EQ(a.text("DBmanager.PasswordText"), "") << "the typed password is not left in the form";
  ASSERT_TRUE(a.settle());
  EXPECT_EQ(a.text("DBmanager.ErrorText"), "101");
  EXPECT_TRUE(a.visible("DBmanager.VerifyPanel"));
  EXPECT_FALSE(a.visible("DBmanager.ErrorPrefabReg"));
  EXPECT_EQ(a.text("DBmanager.VerifyText"),
            " We sent you a message on drifter@example.test , please confirm your mail");
  EXPECT_EQ(a.pref("IsVerife"), "0");
  EXPECT_EQ(a.pref("Password"), "<absent>");

  EXPECT_EQ(server_->command("confirm drifter"), "confirmed drifter");

  // The next start opens the login screen.
  startDevice(a);
  EXPECT_TRUE(a.visible("DBmanager.LogInPanel"));
  EXPECT_FALSE(a.visible("DBmanager.RegistrPanel"));
  EXPECT_EQ(a.pref("IsVerife"), "<absent>");
  // Whatever the device holds now, the login brings the server's copy.
  menu(a).wallet.setCoins(5);
  menu(a).SaveAll();
  a.type("DBmanager.LoginAccountText", "drifter");
  a.type("DBmanager.PasswordAccountText", pass);
  a.press("DBmanager.LoginButton");
  EXPECT_EQ(a.text("DBmanager.PasswordAccountText"), "");
  ASSERT_TRUE(a.settle());

  EXPECT_TRUE(logs.contains("Вход в аккаунт выполнен!"));
  EXPECT_EQ(storedProfile(a).Coins, 7234);
  EXPECT_EQ(a.pref("RegistYes"), "1");
  EXPECT_EQ(a.pref("NickNameAcc"), "drifter");
  const std::string accId = a.pref("AccId");
  EXPECT_GT(std::stoi(accId), 0);
  EXPECT_EQ(a.pref("Password").rfind("cs-sealed1:", 0), 0u) << "kept sealed, never plain";
  // The garage restarted and logged in by itself.
  EXPECT_TRUE(logs.contains("Автоматический вход в аккаунт выполнен!"));
  EXPECT_EQ(a.field("DBmanager.IsLogIn"), "true");
  EXPECT_EQ(menu(a).wallet.coins(), 7234);
  EXPECT_TRUE(a.visible("DBmanager.AfterReg"));
  EXPECT_FALSE(a.visible("DBmanager.BeforeReg"));
  EXPECT_EQ(a.text("DBmanager.NameText"), "NAME: drifter");
  EXPECT_EQ(a.text("DBmanager.IDtext"), "ID: " + accId);

  // A pause uploads the profile as it is at that moment.
  menu(a).PlusCoins(766);
  logs.clear();
  a.pause(true);
  ASSERT_TRUE(a.settle());
  a.pause(false);
  EXPECT_TRUE(logs.contains("Ответ Saved"));
  const std::string sealedOnA = a.pref("Password");
  a.stop();

  // Another device logs in to the same account and gets that profile.
  Device b(dir_ + "/tablet", true);
  startDevice(b);
  ASSERT_TRUE(b.visible("DBmanager.RegistrPanel"));
  b.press("DBmanager.ToLogInButton");
  b.type("DBmanager.LoginAccountText", "drifter");
  b.type("DBmanager.PasswordAccountText", pass);
  b.press("DBmanager.LoginButton");
  ASSERT_TRUE(b.settle());
  EXPECT_EQ(storedProfile(b).Coins, 8000);
  EXPECT_EQ(menu(b).wallet.coins(), 8000);
  EXPECT_EQ(b.pref("AccId"), accId);
  EXPECT_EQ(b.field("DBmanager.IsLogIn"), "true");
  EXPECT_NE(b.pref("Password"), sealedOnA) << "each device seals with its own key";

  for (const std::string& line : logs.lines()) {
    EXPECT_EQ(line.find(pass), std::string::npos) << "a password in the log: " << line;
  }
}

TEST_F(AccountJourney, BarredAccountLogsOutAndForgetsTheLocalProfile) {
  log::Capture logs;
  Device d(dir_ + "/barred");
  bindAccount(d, "outlaw", "handbrake1");
  ASSERT_EQ(d.field("DBmanager.IsLogIn"), "true");
  const std::string profile = d.pref("SVbytes");
  d.stop();
  EXPECT_EQ(server_->command("ban outlaw"), "banned outlaw");

  startDevice(d);
  ASSERT_TRUE(d.settle());
  EXPECT_TRUE(logs.contains("Бан чучело"));
  for (const char* key : {"NickNameAcc", "AccId", "RegistYes", "Password"}) {
    EXPECT_EQ(d.pref(key), "<absent>") << key;
  }
  // The profile is kept aside before the rule deletes it, and the player is told where.
  EXPECT_EQ(d.pref("SVbytesUnreadable"), profile);
  EXPECT_NE(d.text("Notice.Text").find("SVbytesUnreadable-"), std::string::npos);
  // The garage came back as on a device without an account.
  EXPECT_TRUE(d.visible("DBmanager.RegistrPanel"));
  EXPECT_TRUE(d.visible("DBmanager.BeforeReg"));
  EXPECT_EQ(d.field("DBmanager.IsLogIn"), "false");
}

}  // namespace
}  // namespace cs::test

#endif  // COUNTERSTEER_SERVER_BIN
