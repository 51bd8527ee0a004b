// The options screen (quality, burnout, controls with a preview of their on-screen controls,
// gears, music) and the nickname form.

#include <memory>

#include "online/rewarded_ads_button.h"
#include "options/nick_name.h"
#include "options/options_automation.h"
#include "options/settings.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/stage.h"
#include "scenes/garage/options/options_panels.h"

namespace cs::scenes::garage::options {

using engine::SceneObject;
using engine::TextAlign;
using namespace anchor;

namespace {

// Makes only the box and its Toggle component. The caller adds the binding, because each switch
// calls a different setting.
SceneObject& toggle(const UiBuilder& ui, SceneObject& parent, const std::string& name, Vec2 at) {
  SceneObject& o = ui.group(name, &parent, kTopLeft, at, {140, 64});
  o.addComponent<engine::Toggle>();
  return o;
}

// What each control type puts on the race screen, drawn small.
void buildControlPreviews(const UiBuilder& ui, SceneObject& p, Settings& s) {
  SceneObject& area = ui.panel("ControlsPreview", &p, kTopLeft, {800, 420}, {560, 220},
                               {0.1f, 0.11f, 0.14f, 1}, 12);
  // The three previews fill the same area on top of each other, so only one may be active at a
  // time. The pointers are kept in Settings so that it can switch them.
  s.Steers = &ui.group("Steers", &area, kCenter, {}, {560, 220});
  // A corner radius of half the side, 55 of 110, turns the square panel into a round button.
  ui.panel("Steers.Left", s.Steers, kLeft, {30, 0}, {110, 110}, theme::kButton, 55);
  ui.text("Steers.LeftArrow", s.Steers, kLeft, {30, 0}, {110, 110}, "<", 60);
  ui.panel("Steers.Right", s.Steers, kLeft, {160, 0}, {110, 110}, theme::kButton, 55);
  ui.text("Steers.RightArrow", s.Steers, kLeft, {160, 0}, {110, 110}, ">", 60);
  ui.text("Steers.Hint", s.Steers, kRight, {-20, 0}, {240, 60}, "TOUCH BUTTONS", 26,
          TextAlign::MiddleRight, theme::kMuted);

  s.Gyro = &ui.group("Gyro", &area, kCenter, {}, {560, 220});
  ui.panel("Gyro.Phone", s.Gyro, kLeft, {60, 0}, {200, 110}, theme::kButton, 18);
  ui.text("Gyro.Hint", s.Gyro, kRight, {-20, 0}, {240, 60}, "TILT TO STEER", 26,
          TextAlign::MiddleRight, theme::kMuted);

  s.Wheel = &ui.group("Wheel", &area, kCenter, {}, {560, 220});
  ui.panel("Wheel.Rim", s.Wheel, kLeft, {40, 0}, {180, 180}, theme::kButton, 90);
  // The hub shares the rim's centre: the rim runs from 40 to 220 and the hub from 100 to 160, so
  // both are centred on 130. Resizing one means moving it too.
  ui.panel("Wheel.Hub", s.Wheel, kLeft, {100, 0}, {60, 60}, theme::kAccent, 30);
  ui.text("Wheel.Hint", s.Wheel, kRight, {-20, 0}, {240, 60}, "STEERING WHEEL", 26,
          TextAlign::MiddleRight, theme::kMuted);
  // Until the settings apply the stored choice, the touch buttons show.
  s.Gyro->setActive(false);
  s.Wheel->setActive(false);
}

// Builds the form as a panel of its own on the canvas, not inside the options screen, and leaves
// it in out.nickNamePanel, which the NICKNAME button needs.
void buildNickNameForm(const UiBuilder& ui, SceneObject& canvas, Menu& menu, OptionsScreens& out) {
  SceneObject& form = titledPanel(ui, canvas, "NickNamePanel", {900, 440}, "NICKNAME", "nickname");
  NickName& n = form.addComponent<NickName>();
  out.nickName = &n;
  out.nickNamePanel = &form;
  // This is the object that holds the input field, not the text typed into it.
  n.NickNameText = &ui.group("NickNameInput", &form, kTop, {0, 130}, {640, 84});
  auto& field = n.NickNameText->addComponent<engine::InputField>();
  field.characterLimit = 16;
  field.placeholder = "Your nickname";
  // The rules show once the player has typed something, not before.
  n.WarningText = &ui.text("WarningText", &form, kTop, {0, 226}, {640, 44}, "", 26,
                           TextAlign::MiddleCenter, theme::kMuted);
  // Runs on each change of the field. The limit is copied into the handler, so a later change to
  // characterLimit would not reach this message.
  field.addChangeBinding("NickName rules", [&n,
                                            limit = field.characterLimit](const std::string& t) {
    size_t chars = 0;
    // Counts characters, not bytes: in UTF-8 every byte after a character's first has the form
    // 10xxxxxx and is skipped. A name such as "añb" takes four bytes and counts as 3.
    for (unsigned char ch : t) chars += (ch & 0xC0) != 0x80;
    // An empty text here means the player has deleted what was typed, so the warning turns red.
    // Otherwise the rule and the count are shown in the muted colour.
    stage::setTextColor(n.WarningText, t.empty() ? Color(1, 0, 0, 1) : theme::kMuted);
    stage::setText(n.WarningText, t.empty() ? std::string(NickName::kEmptyWarning)
                                            : "1 to " + std::to_string(limit) + " characters (" +
                                                  std::to_string(chars) + " typed)");
  });
  SceneObject& save =
      ui.button("NickNameSave", &form, kBottom, {0, -30}, {300, 90}, "SAVE", theme::kGood);
  // The menu's field is read when the button is pressed, not when the form is built, so it may be
  // set later than this.
  UiBuilder::onClick(save, "NickName.SetNickName(Menu.NickNameText)",
                     [&n, &menu] { n.SetNickName(menu.NickNameText); });
  ui.name("nickname.save", save);
  registerNickNameAutomation(n, ui.registry());
}

}  // namespace

// Builds the screen and returns a function that brings the marks up to date. The caller has to run
// it whenever the screen opens. It holds references to the Settings component, the quality
// settings and the gear panel, so it must not be used after they are gone.
std::function<void()> buildSettingsPanel(const UiBuilder& ui, SceneObject& canvas, Menu& menu,
                                         OptionsScreens& out) {
  engine::Scene& scene = ui.scene();
  engine::QualitySettings& quality = scene.engine().quality();
  SceneObject& holder = scene.create("Settings");
  Settings& s = holder.addComponent<Settings>();
  // Starting values. The first entry is the quality counted from 1, so engine level 2 is held as
  // 3; the entry at index 2 is the control type, which the returned function reads.
  s.SetInt = {quality.level + 1, 1, 0, 1};
  out.settings = &s;

  SceneObject& music = scene.create("GarageMusic");
  // The music has its own scene object, so it does not hang on the options panel being open.
  // Settings gets a pointer to the source below to act on it.
  auto& source = music.addComponent<engine::AudioSource>();
  source.clip = "garage_music";
  source.loop = true;
  source.playOnEnable = true;
  s.Music = &source;

  SceneObject& p = titledPanel(ui, canvas, "SettingsPanel", {1400, 880}, "OPTIONS", "options");
  out.settingsPanel = &p;

  sectionLabel(ui, p, "QualityLabel", {40, 110}, "QUALITY");
  // Shared by the click handlers and the returned function, which both move the mark after this
  // function has ended.
  auto qualityRow = std::make_shared<std::vector<SceneObject*>>();
  // One button per engine quality level, 220 apart. Six fit the 1400 wide panel, the sixth ending
  // at 1350; a seventh would run past the edge.
  for (int i = 0; i < quality.count(); ++i) {
    SceneObject& b =
        ui.button("Quality" + std::to_string(i), &p, kTopLeft, {40 + float(i) * 220, 160},
                  {210, 70}, quality.names[size_t(i)], theme::kButton, 26);
    qualityRow->push_back(&b);
    // The automation names count from 1, like the argument of QualitySetting, while the button
    // names and the row count from 0.
    ui.name("options.quality." + std::to_string(i + 1), b);
  }
  for (int i = 0; i < quality.count(); ++i) {
    UiBuilder::onClick(*(*qualityRow)[size_t(i)],
                       "Settings.QualitySetting(" + std::to_string(i + 1) + ")",
                       [&s, qualityRow, &quality, i] {
                         s.QualitySetting(i + 1);
                         // Marks the level the engine reports after the call, not the button
                         // pressed, so the row shows what is really in effect.
                         markChoice(*qualityRow, quality.level);
                       });
  }

  sectionLabel(ui, p, "BurnoutLabel", {40, 280}, "BURNOUT SMOKE");
  s.Burnout_Toggle = &toggle(ui, p, "Burnout_Toggle", {320, 270});
  // The handler ignores the new state it is given and passes the toggle object on, so Burnout has
  // to get the state from there.
  s.Burnout_Toggle->getComponent<engine::Toggle>()->addBinding(
      "Settings.Burnout(Settings.Burnout_Toggle)", [&s](bool) { s.Burnout(s.Burnout_Toggle); });

  sectionLabel(ui, p, "GearsLabel", {700, 280}, "AUTOMATIC GEARS");
  s.Gear_Toggle = &toggle(ui, p, "Gear_Toggle", {1040, 270});
  SceneObject& gearPanel = ui.panel("ManualGearsPanel", &p, kTopLeft, {700, 345}, {660, 56},
                                    {0.1f, 0.11f, 0.14f, 1}, 10);
  ui.text("ManualGearsText", &gearPanel, kCenter, {}, {640, 50}, "MANUAL: E / Q TO SHIFT", 26,
          TextAlign::MiddleCenter, theme::kMuted);
  ui.name("options.gearPanel", gearPanel);
  gearPanel.setActive(false);  // automatic gears until the settings say otherwise
  s.Gear_Toggle->getComponent<engine::Toggle>()->addBinding(
      "Settings.SetGearType, Settings.SetGearPanel(options.gearPanel)", [&s, &gearPanel](bool) {
        // The gear type is set before the panel call, so SetGearPanel runs when the change has
        // already been made.
        s.SetGearType();
        s.SetGearPanel(&gearPanel);
      });

  sectionLabel(ui, p, "ControlsLabel", {40, 420}, "CONTROLS");
  buildControlPreviews(ui, p, s);
  // The position is the control type number: 0 for touch, 1 for gyro, 2 for wheel. The button
  // index goes unchanged to ControllerType, so reordering the names would change what each button
  // selects.
  const char* controls[] = {"TOUCH", "GYRO", "WHEEL"};
  auto controlRow = std::make_shared<std::vector<SceneObject*>>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& b =
        ui.button(std::string("Controls.") + controls[i], &p, kTopLeft, {40 + float(i) * 240, 480},
                  {230, 80}, controls[i], theme::kButton, 30);
    controlRow->push_back(&b);
    ui.name("options.controls." + std::to_string(i), b);
    UiBuilder::onClick(b, "Settings.ControllerType(" + std::to_string(i) + ")",
                       [&s, controlRow, i] {
                         s.ControllerType(i);
                         // Marks the pressed button directly, unlike the quality row, which asks
                         // the engine for the level.
                         markChoice(*controlRow, i);
                       });
  }

  sectionLabel(ui, p, "AssistLabel", {40, 600}, "COUNTER-STEER ASSIST");
  s.Assist_Toggle = &toggle(ui, p, "Assist_Toggle", {560, 590});
  s.Assist_Toggle->getComponent<engine::Toggle>()->addBinding("Settings.SetAssist",
                                                              [&s](bool) { s.SetAssist(); });

  sectionLabel(ui, p, "MusicLabel", {40, 690}, "MUSIC");
  // The slider gives values from 0 to 1. As with the toggles, the handler passes the slider object
  // and not the new value.
  s.MusicSlider = &ui.slider("MusicSlider", &p, kTopLeft, {320, 692}, {620, 40}, 0, 1);
  s.MusicSlider->getComponent<engine::Slider>()->addBinding(
      "Settings.Music_Regul(Settings.MusicSlider)", [&s](float) { s.Music_Regul(s.MusicSlider); });

  // Must run before the button below is wired, because it sets out.nickNamePanel.
  buildNickNameForm(ui, canvas, menu, out);
  SceneObject& nick =
      ui.button("NickNameButton", &p, kBottomLeft, {40, -30}, {340, 90}, "NICKNAME");
  UiBuilder::onClick(nick, "open the nickname form",
                     [form = out.nickNamePanel] { form->setActive(true); });
  ui.name("options.nickname", nick);

  // A plain advert for players who want to support the game; it pays nothing.
  SceneObject& support = ui.button("SupportAdvertButton", &p, kBottomRight, {-40, -30}, {460, 90},
                                   "SUPPORT US: WATCH AN AD", theme::kButton, 28);
  // The component sits on the button's own object, and both the click and the automation operation
  // below use this one instance.
  RewardedAdsButton& adButton = support.addComponent<RewardedAdsButton>();
  UiBuilder::onClick(support, "RewardedAdsButton.ShowAd(video)",
                     [&adButton] { adButton.ShowAd("video"); });
  // Unlike the button, which passes "video" each time, the operation takes the placement from its
  // first argument.
  ui.registry().addOperation("RewardedAdsButton.ShowAd",
                             [&adButton](const engine::Args& a) { adButton.ShowAd(a.textAt(0)); });
  ui.name("options.supportAdvert", support);

  // Done after the toggles, slider and previews have been stored in Settings, so the operations
  // are registered on a fully wired component.
  registerSettingsAutomation(s, ui.registry());

  // The screen marks what is applied when it opens.
  return [&s, &quality, &gearPanel, qualityRow, controlRow] {
    markChoice(*qualityRow, quality.level);
    // The size is checked first, since the list may hold fewer than three entries by the time the
    // screen opens; a short list gives -1.
    int type = s.SetInt.size() > 2 ? s.SetInt[2] : -1;
    // Only 0 to 2 have a button. Any other value becomes -1, which is the index of none, so a
    // stray number cannot point outside the row.
    markChoice(*controlRow, type >= 0 && type <= 2 ? type : -1);
    // The key hint is for manual gears, so it shows exactly when automatic gears are off. The
    // state comes from the vehicle settings and not from the toggle, and so replaces the hidden
    // state set while building.
    gearPanel.setActive(!vehicle::VehicleSettings::of(s.scene().engine()).useAutomaticGear);
  };
}

}  // namespace cs::scenes::garage::options
