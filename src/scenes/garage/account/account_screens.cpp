/*
 * Builds the garage's account interface and wires it to the DBmanager it creates: an account box,
 * the registration and login forms, the mail notice and two message panels. The widgets DBmanager
 * works with are stored in its fields as they are made. Dialogs start hidden and are shown or
 * hidden with setActive; the buttons made here switch between the forms, while REGISTER, LOG IN
 * and LOG OUT call DBmanager. A panel is made before its children, since they take it as parent.
 */
#include "scenes/garage/account/account_screens.h"

#include "online/daily_rewards_net.h"
#include "online/db_manager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs::scenes::garage {

namespace {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

// One row of a form. The label and the field sit in fixed columns, so the rows line up, and
// offset.y sets the height. The object returned is the field; the label is a separate object.
SceneObject& inputField(const UiBuilder& ui, const std::string& name, SceneObject* parent,
                        Vec2 offset, const std::string& label, const std::string& placeholder,
                        bool password) {
  ui.text(name + "Label", parent, kTop, {-250, offset.y}, {260, 70}, label, 30,
          TextAlign::MiddleLeft, theme::kMuted);
  SceneObject& field =
      ui.panel(name, parent, kTop, {110, offset.y}, {480, 70}, {0.12f, 0.13f, 0.16f, 1}, 10);
  auto& f = field.addComponent<engine::InputField>();
  f.placeholder = placeholder;
  f.password = password;
  return field;
}

// The dialog comes back hidden, so the caller can fill it before it is shown. The title is 60
// narrower than the panel: 900 in one of 960.
SceneObject& modal(const UiBuilder& ui, SceneObject& canvas, const std::string& name, Vec2 size,
                   const std::string& title, Color color = theme::kPanel) {
  SceneObject& p = ui.panel(name, &canvas, kCenter, {}, size, color, 18);
  ui.text("Title", &p, kTop, {0, 24}, {size.x - 60, 60}, title, 44, TextAlign::MiddleCenter,
          theme::kAccent);
  p.setActive(false);
  return p;
}

SceneObject& closeButton(const UiBuilder& ui, SceneObject& panel, const std::string& name,
                         Vec2 offset, const std::string& label = "CLOSE") {
  SceneObject& b = ui.button(name, &panel, kBottom, offset, {280, 86}, label);
  // Closing only deactivates the panel, so it can be shown again. The lambda keeps the panel's
  // address, and the button is the panel's own child.
  UiBuilder::onClick(b, "hide " + panel.name(), [p = &panel] { p->setActive(false); });
  ui.name(name, b);
  UiBuilder::modal(panel, &b);
  return b;
}

// The garage's own sounds, which a device without an account keeps quiet until it has one.
engine::AudioSource* sound(engine::Scene& scene, const std::string& name, const std::string& clip,
                           float volume) {
  SceneObject& o = scene.create(name);
  auto& s = o.addComponent<engine::AudioSource>();
  s.clip = clip;
  s.loop = true;
  s.volume = volume;
  return &s;
}

}  // namespace

DBmanager& buildAccountScreens(const UiBuilder& ui, Menu& menu, SceneObject* mainView) {
  engine::Scene& scene = ui.scene();
  SceneObject& holder = scene.create("DBmanager");
  DBmanager& db = holder.addComponent<DBmanager>();
  db.MenuScript = &menu;
  scene.create("DailyRewardsNet").addComponent<DailyRewardsNet>();
  db.DriftSource = sound(scene, "GarageDrift", "garage_drift", 0.4f);
  db.MusicSource = sound(scene, "GarageMusic", "garage_music", 0.6f);

  SceneObject& canvas = scene.create("AccountCanvas");
  canvas.addComponent<engine::Canvas>().sortOrder = 10;  // over the garage's screens
  canvas.addComponent<engine::UiRect>().stretch();
  // Without a main view the account box goes on this canvas; the dialogs do so either way.
  SceneObject* boxParent = mainView ? mainView : &canvas;

  // The account box in the main view's top bar, between the experience bar and the balances.
  db.BeforeReg =
      &ui.panel("BeforeReg", boxParent, kTop, {150, 22}, {340, 76}, {0.1f, 0.11f, 0.14f, 1}, 38);
  SceneObject& open =
      ui.button("OpenAccount", db.BeforeReg, kCenter, {}, {330, 66}, "ACCOUNT", theme::kButton, 30);
  ui.name("DBmanager.OpenAccountButton", open);

  // It has the same place and size as BeforeReg, so only one of the two should be active. This one
  // is switched off below, which leaves the ACCOUNT button showing.
  db.AfterReg =
      &ui.panel("AfterReg", boxParent, kTop, {150, 22}, {340, 76}, {0.1f, 0.11f, 0.14f, 1}, 38);
  db.NameText = &ui.text("NameText", db.AfterReg, kTopLeft, {24, 6}, {200, 34}, "NAME: ", 24,
                         TextAlign::MiddleLeft);
  db.IDtext = &ui.text("IDtext", db.AfterReg, kBottomLeft, {24, -6}, {200, 30}, "ID: 0", 22,
                       TextAlign::MiddleLeft, theme::kMuted);
  SceneObject& logOut =
      ui.button("LogOut", db.AfterReg, kRight, {-8, 0}, {104, 60}, "LOG OUT", theme::kDanger, 20);
  // db refers to a component, not a local, so the capture stays valid after this function returns.
  UiBuilder::onClick(logOut, "DBmanager.LogOut", [&db] { db.LogOut(); });
  ui.name("DBmanager.LogOutButton", logOut);
  db.AfterReg->setActive(false);

  // Registration.
  db.RegistrPanel = &modal(ui, canvas, "RegistrPanel", {960, 640}, "CREATE AN ACCOUNT");
  // The placeholder is only a hint; nothing here enforces the length. Rows are 95 apart and 70
  // high, which leaves 25 between them.
  db.LoginText =
      &inputField(ui, "LoginText", db.RegistrPanel, {0, 130}, "NAME", "3 to 9 letters", false);
  db.PasswordText = &inputField(ui, "PasswordText", db.RegistrPanel, {0, 225}, "PASSWORD",
                                "6 to 10 characters", true);
  db.MailText = &inputField(ui, "MailText", db.RegistrPanel, {0, 320}, "E-MAIL",
                            "for the confirmation", false);
  // Three buttons of 280 at -310, 0 and 310 leave gaps of 30 and span 900 of the panel's 960.
  SceneObject& registerButton = ui.button("Register", db.RegistrPanel, kBottom, {-310, -36},
                                          {280, 86}, "REGISTER", theme::kGood);
  UiBuilder::onClick(registerButton, "DBmanager.SetLogin", [&db] { db.SetLogin(); });
  ui.name("DBmanager.RegisterButton", registerButton);
  SceneObject& toLogIn = ui.button("ToLogIn", db.RegistrPanel, kBottom, {0, -36}, {280, 86},
                                   "I HAVE ONE", theme::kButton);
  ui.name("DBmanager.ToLogInButton", toLogIn);
  closeButton(ui, *db.RegistrPanel, "DBmanager.CloseRegistrButton", {310, -36});

  // Login.
  db.LogInPanel = &modal(ui, canvas, "LogInPanel", {960, 560}, "LOG IN");
  db.LoginAccountText =
      &inputField(ui, "LoginAccountText", db.LogInPanel, {0, 140}, "NAME", "account name", false);
  db.PasswordAccountText =
      &inputField(ui, "PasswordAccountText", db.LogInPanel, {0, 240}, "PASSWORD", "password", true);
  SceneObject& loginButton =
      ui.button("LogIn", db.LogInPanel, kBottom, {-310, -36}, {280, 86}, "LOG IN", theme::kGood);
  UiBuilder::onClick(loginButton, "DBmanager.Login", [&db] { db.Login(); });
  ui.name("DBmanager.LoginButton", loginButton);
  SceneObject& toRegistr = ui.button("ToRegistr", db.LogInPanel, kBottom, {0, -36}, {280, 86},
                                     "NEW ACCOUNT", theme::kButton);
  ui.name("DBmanager.ToRegistrButton", toRegistr);
  closeButton(ui, *db.LogInPanel, "DBmanager.CloseLogInButton", {310, -36});

  // ACCOUNT opens registration first; a player with an account goes on through I HAVE ONE. The
  // panel pointers are read from db on the click, not now.
  UiBuilder::onClick(open, "show RegistrPanel", [&db] { db.RegistrPanel->setActive(true); });
  UiBuilder::onClick(toLogIn, "show LogInPanel", [&db] {
    // The forms share one place on the canvas, so the old one is hidden before the new one shows.
    db.RegistrPanel->setActive(false);
    db.LogInPanel->setActive(true);
  });
  UiBuilder::onClick(toRegistr, "show RegistrPanel", [&db] {
    db.LogInPanel->setActive(false);
    db.RegistrPanel->setActive(true);
  });

  // The mail-confirmation notice.
  db.VerifyPanel = &modal(ui, canvas, "VerifyPanel", {1000, 420}, "CONFIRM YOUR MAIL");
  db.VerifyText = &ui.text("VerifyText", db.VerifyPanel, kTop, {0, 110}, {920, 160}, "", 32,
                           TextAlign::MiddleCenter, theme::kMuted);
  closeButton(ui, *db.VerifyPanel, "DBmanager.VerifyOkButton", {0, -30}, "OK");

  // Message panels, over every other account screen; one label moves to the panel shown.
  // Room for four lines (the offline notice says how to set a server).
  db.ErrorPrefabReg = &modal(ui, canvas, "ErrorPrefabReg", {960, 420}, "REGISTRATION");
  closeButton(ui, *db.ErrorPrefabReg, "DBmanager.ErrorPrefabReg.Close", {0, -30}, "OK");
  db.ErrorPrefabLog = &modal(ui, canvas, "ErrorPrefabLog", {960, 420}, "ACCOUNT");
  closeButton(ui, *db.ErrorPrefabLog, "DBmanager.ErrorPrefabLog.Close", {0, -30}, "OK");
  // The label starts as a child of ErrorPrefabLog, so it has to be moved before ErrorPrefabReg can
  // show a message. Both panels are 960 by 420, so its place fits either.
  db.ErrorText = &ui.text("ErrorText", db.ErrorPrefabLog, kTop, {0, 96}, {880, 190}, "", 32,
                          TextAlign::MiddleCenter, Color::white());

  // Called last, when the pointers set above are all in place.
  registerDBmanagerAutomation(db, ui.registry());
  return db;
}

}  // namespace cs::scenes::garage
