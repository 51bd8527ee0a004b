// The game settings: what a first start applies, what the next start restores, the control
// types and the quality clamp; and the nickname form.

#include <functional>

#include "options_fixture.h"
#include "platform/engine/audio_source.h"

namespace cs::test {
namespace {

using SettingsTest = OptionsTest;
using vehicle::MobileController;
using vehicle::VehicleSettings;

// Follows the game settings from one garage start to the next. A choice is kept in the SetInt
// slots or a field of its own and written to the store; a start reads it back and applies it to
// the renderer, the VehicleSettings and the widgets. VehicleSettings belong to the engine and
// outlive a garage start, so a test that imitates a new run of the program has to reset them
// itself, or an old value could pass for a restored one. The last test covers the nickname form,
// which refuses to save an empty name.
bool toggleOn(SceneObject* o) {
  return o->getComponent<engine::Toggle>()->isOn();
}

TEST_F(SettingsTest, FirstStartWithQualitySlotOneSelectsTheLowestLevel) {
  configureScreens = [](scenes::garage::OptionsScreens& s) { s.settings->SetInt = {1, 0, 0, 0}; };
  // Both flags are set to the opposite of what a first start should apply, so the checks below
  // prove that the start wrote them.
  VehicleSettings::of(g.engine).dontUseAnyParticleEffects = true;
  VehicleSettings::of(g.engine).useAutomaticGear = false;
  start();
  // Quality counts from 1 in its slot and from 0 in the renderer: slot value 1 is level 0, and 2
  // is level 1.
  EXPECT_EQ(g.engine.quality().level, 0);
  // Slots 1 and 3 went in as 0 and come out as 1: the first start turns on burnout effects and
  // automatic gears.
  EXPECT_EQ(settings().SetInt, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_FALSE(VehicleSettings::of(g.engine).dontUseAnyParticleEffects);
  EXPECT_TRUE(toggleOn(object("Settings.Burnout_Toggle")));
  EXPECT_TRUE(VehicleSettings::of(g.engine).useAutomaticGear);
  EXPECT_TRUE(toggleOn(object("Settings.Gear_Toggle")));
  EXPECT_EQ(settings().MusicVolume, 0.2f);
  EXPECT_EQ(settings().Music->volume, 0.2f);
  // Nothing is written until the player changes something.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(g.store.hasKey(std::to_string(i) + "Settings"));
}

// The fixture is passed to both functions, so the table's lambdas need no captures and can reach
// the screens as they are after each start.
struct Restored {
  const char* what;
  std::function<void(OptionsTest&)> choose;  // in the first garage visit
  std::function<void(OptionsTest&)> check;   // after the next start
};

TEST_F(SettingsTest, ChoicesAreRestoredOnTheNextStart) {
  const Restored cases[] = {
      {"quality", [](OptionsTest& t) { t.settings().QualitySetting(2); },
       [](OptionsTest& t) { EXPECT_EQ(t.g.engine.quality().level, 1); }},
      {"burnout off",
       [](OptionsTest& t) {
         t.object("Settings.Burnout_Toggle")
             ->getComponent<engine::Toggle>()
             ->setIsOnAsPlayer(false);
       },
       [](OptionsTest& t) {
         // The flag has the opposite sense of the toggle: burnout off means that the flag is true.
         EXPECT_TRUE(VehicleSettings::of(t.g.engine).dontUseAnyParticleEffects);
         EXPECT_FALSE(toggleOn(t.object("Settings.Burnout_Toggle")));
       }},
      {"gyro", [](OptionsTest& t) { t.settings().ControllerType(1); },
       [](OptionsTest& t) {
         // Each control type has its own object on the screen, and only the one that belongs to
         // the chosen type may be shown.
         EXPECT_EQ(VehicleSettings::of(t.g.engine).mobileController, MobileController::Gyro);
         EXPECT_FALSE(t.shown("Settings.Steers"));
         EXPECT_TRUE(t.shown("Settings.Gyro"));
         EXPECT_FALSE(t.shown("Settings.Wheel"));
       }},
      {"steering wheel", [](OptionsTest& t) { t.settings().ControllerType(2); },
       [](OptionsTest& t) {
         EXPECT_EQ(VehicleSettings::of(t.g.engine).mobileController,
                   MobileController::SteeringWheel);
         // A wheel gets no counter-steer assist unless the player turned it on.
         EXPECT_FALSE(VehicleSettings::of(t.g.engine).counterSteerAssist);
         EXPECT_FALSE(toggleOn(t.object("Settings.Assist_Toggle")));
         EXPECT_FALSE(t.shown("Settings.Steers"));
         EXPECT_FALSE(t.shown("Settings.Gyro"));
         EXPECT_TRUE(t.shown("Settings.Wheel"));
       }},
      {"manual gears",
       [](OptionsTest& t) {
         t.object("Settings.Gear_Toggle")->getComponent<engine::Toggle>()->setIsOnAsPlayer(false);
       },
       [](OptionsTest& t) {
         EXPECT_FALSE(VehicleSettings::of(t.g.engine).useAutomaticGear);
         EXPECT_FALSE(toggleOn(t.object("Settings.Gear_Toggle")));
         EXPECT_EQ(t.settings().SetInt[3], 0);
       }},
      {"assist off",
       [](OptionsTest& t) {
         // Checked before the toggle is used, so that the case proves a change and not just a
         // value that was off from the beginning.
         EXPECT_TRUE(VehicleSettings::of(t.g.engine).counterSteerAssist) << "on by default";
         t.object("Settings.Assist_Toggle")->getComponent<engine::Toggle>()->setIsOnAsPlayer(false);
         EXPECT_FALSE(VehicleSettings::of(t.g.engine).counterSteerAssist);
       },
       [](OptionsTest& t) {
         EXPECT_FALSE(VehicleSettings::of(t.g.engine).counterSteerAssist);
         EXPECT_FALSE(toggleOn(t.object("Settings.Assist_Toggle")));
         EXPECT_EQ(t.settings().CounterSteerAssist, 0);
       }},
      {"assist on with the wheel",
       [](OptionsTest& t) {
         // The wheel is chosen first because the assist is off with it by default. The player's
         // own choice comes after that and has to win, also on the next start.
         t.settings().ControllerType(2);
         t.object("Settings.Assist_Toggle")->getComponent<engine::Toggle>()->setIsOnAsPlayer(true);
       },
       [](OptionsTest& t) { EXPECT_TRUE(VehicleSettings::of(t.g.engine).counterSteerAssist); }},
      {"music volume",
       [](OptionsTest& t) {
         t.object("Settings.MusicSlider")->getComponent<engine::Slider>()->setValueAsPlayer(0.65f);
       },
       [](OptionsTest& t) {
         EXPECT_EQ(t.settings().MusicVolume, 0.65f);
         EXPECT_EQ(GarageFixture::slider(t.object("Settings.MusicSlider")), 0.65f);
         EXPECT_EQ(t.settings().Music->volume, 0.65f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with an empty store, so a choice made by the one before cannot leak into
    // it.
    g.store.deleteAll();
    VehicleSettings::of(g.engine) = VehicleSettings{};
    start();
    // The options screen is open, so its widgets can be used as a player would.
    screens.settingsPanel->setActive(true);
    c.choose(*this);
    VehicleSettings::of(g.engine) = VehicleSettings{};  // a new run of the program
    start();
    c.check(*this);
  }
}

TEST_F(SettingsTest, UnknownControllerTypeIsStoredAndChangesNoControls) {
  start();
  // A known type comes first, so there are controls in effect that the unknown type 5 could
  // wrongly change.
  settings().ControllerType(1);
  settings().ControllerType(5);
  EXPECT_EQ(g.store.getInt("2Settings"), 5);
  EXPECT_EQ(settings().SetInt[2], 5);
  EXPECT_EQ(VehicleSettings::of(g.engine).mobileController, MobileController::Gyro);
  EXPECT_TRUE(shown("Settings.Gyro"));
  EXPECT_FALSE(shown("Settings.Steers"));

  // The next start leaves the three as the scene built them.
  start();
  // VehicleSettings were not reset here and type 5 applies nothing, so Gyro is still set from
  // before. The screen objects are new, so they show the steering buttons they were built with.
  EXPECT_EQ(VehicleSettings::of(g.engine).mobileController, MobileController::Gyro);
  EXPECT_TRUE(shown("Settings.Steers"));
  EXPECT_FALSE(shown("Settings.Gyro"));
  EXPECT_FALSE(shown("Settings.Wheel"));
}

TEST_F(SettingsTest, QualityOutsideTheRendererRangeIsClampedAndLeftStored) {
  // The limit is taken from the renderer, so the table holds for whatever number of levels it
  // offers.
  const int levels = g.engine.quality().count();
  const struct {
    int stored;
    int level;
  } cases[] = {{99, levels - 1},
               {0, 0},
               {-3, 0},
               {levels, levels - 1},
               {std::numeric_limits<int32_t>::min(), 0},
               {std::numeric_limits<int32_t>::max(), levels - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    g.store.setInt("0Settings", c.stored);
    start();
    EXPECT_EQ(g.engine.quality().level, c.level);
    // Only the level in use is clamped. A stored 99 stays 99 although the renderer runs at its
    // highest level.
    EXPECT_EQ(g.store.getInt("0Settings"), c.stored);
  }
  // The same rule applies to a call: 42 is stored as given and only the applied level is limited.
  call("Settings.QualitySetting", {42.0});
  EXPECT_EQ(g.engine.quality().level, levels - 1);
  EXPECT_EQ(g.store.getInt("0Settings"), 42);
}

TEST_F(SettingsTest, GearNoteShowsOnlyWithManualGears) {
  start();
  // visible also looks at the panels around an object, so the options screen must be open for the
  // note to count as shown.
  ASSERT_TRUE(press("options.open"));
  EXPECT_FALSE(visible("options.gearPanel"));
  // A first start selects automatic gears, so this press switches to manual and the next one
  // switches back.
  ASSERT_TRUE(press("Settings.Gear_Toggle"));
  EXPECT_FALSE(VehicleSettings::of(g.engine).useAutomaticGear);
  EXPECT_EQ(g.store.getInt("3Settings", -1), 0);
  EXPECT_TRUE(visible("options.gearPanel"));
  ASSERT_TRUE(press("Settings.Gear_Toggle"));
  EXPECT_FALSE(visible("options.gearPanel"));
}

TEST_F(SettingsTest, NickNameNeedsText) {
  start();
  SceneObject* form = screens.nickNamePanel;
  form->setActive(true);
  SceneObject* nameField = menu().NickNameText;
  // Nothing to warn about before the player has typed.
  EXPECT_EQ(text("NickName.WarningText"), "");

  // press reports only that the button took the click, so it returns true even though the save is
  // refused.
  ASSERT_TRUE(press("nickname.save"));
  EXPECT_EQ(GarageFixture::textColor(object("NickName.WarningText")), Color(1, 0, 0, 1));
  EXPECT_EQ(text("NickName.WarningText"), NickName::kEmptyWarning);
  // A refused save stores nothing and leaves the form open for another try.
  EXPECT_FALSE(g.store.hasKey("NickName"));
  EXPECT_TRUE(form->activeSelf());

  object("NickName.NickNameText")->getComponent<engine::InputField>()->setTextAsPlayer("Drifter");
  // Typing replaces the warning with a count: "Drifter" has 7 characters.
  EXPECT_EQ(text("NickName.WarningText"), "1 to 16 characters (7 typed)");
  ASSERT_TRUE(press("nickname.save"));
  EXPECT_EQ(g.store.getString("NickName"), "Drifter");
  // Saving also copies the name into the main menu's own field, which is a different object from
  // the one typed into.
  EXPECT_EQ(nameField->getComponent<engine::InputField>()->text(), "Drifter");
  EXPECT_FALSE(form->activeSelf());
}

}  // namespace
}  // namespace cs::test
