// The race controller's names for the automation mode: "LevelManager.<field>" for its numbers
// and widgets, "LevelManager.<Operation>" for what its buttons call.

#include <string>

#include "platform/core/format.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/drift_score.h"
#include "race/level_manager.h"

namespace cs {

namespace {

// A null pointer leaves its name out of the registry, which keeps the dereference valid for a
// scene built without that panel.
void addObject(engine::Registry& r, const std::string& name, SceneObject* o) {
  if (o) r.addObject(name, *o);
}
// Works for widget types that have object(), since what gets registered is the scene object
// carrying the widget, not the widget itself.
template <class Widget>
void addWidget(engine::Registry& r, const std::string& name, Widget* w) {
  if (w) r.addObject(name, w->object());
}

}  // namespace

// The getters and operations keep a reference to the controller, so it must outlive their use by
// the registry. Pointers to widgets and to the drift score are tested once, during this call. It
// therefore has to run after they are filled in, because one set later gets no name.
void registerLevelManagerAutomation(LevelManager& m, engine::Registry& r) {
  using engine::Args;
  const std::string L = "LevelManager.";

  // The stored getter refers to the field itself, so a read gives the value at that moment and not
  // the one at registration. The argument has to be a real field: a temporary would be gone before
  // the first read.
  auto integer = [&r, &L](const char* name, const int& v) {
    r.addField(L + name, [&v] { return std::to_string(v); });
  };
  // The field must really be a float. An int would convert to a temporary, and the getter would be
  // left referring to it.
  auto number = [&r, &L](const char* name, const float& v) {
    r.addField(L + name, [&v] { return fmt::general(v); });
  };
  auto flag = [&r, &L](const char* name, const bool& v) {
    r.addField(L + name, [&v] { return std::string(v ? "true" : "false"); });
  };
  integer("CoinsPlus", m.CoinsPlus);
  integer("ExpPlus", m.ExpPlus);
  integer("CoinsMultiply", m.CoinsMultiply);
  number("starttime", m.starttime);
  number("t", m.t);
  flag("IsFinished", m.IsFinished);
  number("TopSpeed", m.TopSpeed);
  number("timesvetofor", m.timesvetofor);
  number("kissToShow", m.kissToShow);
  number("DriftAngleMax", m.DriftAngleMax);
  number("CoinsReward", m.CoinsReward);
  // The balance comes from a method that yields no field to refer to, so this getter asks the
  // wallet at each read.
  r.addField(L + "Coins", [&m] { return std::to_string(m.wallet.coins()); });
  integer("PlayerLevel", m.PlayerLevel);
  integer("Exp", m.Exp);
  integer("CarID", m.CarID);
  integer("CurrentCar", m.CurrentCar);
  integer("CurrentTrackNum", m.CurrentTrackNum);
  integer("p", m.p);
  flag("start", m.start);
  flag("finishIsPeresek", m.finishIsPeresek);
  flag("Colission", m.Colission);
  // The mode reads as its number: TimeAttack gives "1" and Knocker gives "2".
  r.addField(L + "_Level_Type", [&m] { return std::to_string(static_cast<int>(m._Level_Type)); });
  // The controller is looked up at each read because carScript() can be null, before start-up for
  // example. The field then reads as empty text, which a script can tell apart from a fuel level
  // of 0.
  r.addField(L + "fuel", [&m] {
    vehicle::VehicleController* c = m.carScript();
    return c ? fmt::general(c->fuelTank) : std::string();
  });
  // Where the player's car is and how fast it goes, to follow a round from a script.
  r.addField(L + "carPosition", [&m] {
    // The result is x, y and z separated by single spaces, or empty text while there is no car or
    // body.
    LevelManager::Vehicle* v = m.car();
    if (!v || !v->Body) return std::string();
    Vec3 p = v->Body->transform().position();
    return fmt::general(p.x) + " " + fmt::general(p.y) + " " + fmt::general(p.z);
  });
  r.addField(L + "speed", [&m] {
    vehicle::VehicleController* c = m.carScript();
    return c ? fmt::general(c->speed) : std::string();
  });
  // These getters hold a copy of the pointer, so they stay with this DriftScore even if the
  // controller is given another one. Without a drift score the names do not exist at all, unlike
  // the fuel and speed fields, which exist and read empty.
  if (DriftScore* d = m.driftscript) {
    r.addField("DriftScore.DriftScoreNum", [d] { return fmt::general(d->DriftScoreNum); });
    r.addField("DriftScore.DriftNum", [d] { return fmt::general(d->DriftNum); });
    r.addField("DriftScore.DriftMultiply", [d] { return fmt::general(d->DriftMultiply); });
    r.addField("DriftScore.TriggerNum", [d] { return std::to_string(d->TriggerNum); });
    r.addField("DriftScore.kissscore", [d] { return fmt::general(d->kissscore); });
  }

  r.addOperation(L + "Respawn", [&m](const Args&) { m.Respawn(); });
  r.addOperation(L + "PauseGame", [&m](const Args&) { m.PauseGame(); });
  r.addOperation(L + "ResumeGame", [&m](const Args&) { m.ResumeGame(); });
  r.addOperation(L + "Play", [&m](const Args&) { m.Play(); });
  // Calling this repeatedly adds the rewards once, because SaveData remembers that it has paid.
  r.addOperation(L + "SaveData", [&m](const Args&) { m.SaveData(); });
  r.addOperation(L + "ShowAd", [&m](const Args& a) { m.ShowAd(a.textAt(0)); });
  r.addOperation(L + "FinishToMenu", [&m](const Args&) { m.FinishToMenu(); });
  // The first argument is the number of the scene to load, after the run has been saved.
  r.addOperation(L + "RestartLevel", [&m](const Args& a) { m.RestartLevel(a.intAt(0)); });
  r.addOperation(L + "ToMenu", [&m](const Args&) { m.ToMenu(); });
  r.addOperation(L + "Training", [&m](const Args&) { m.Training(); });
  r.addOperation(L + "LoadCurrentTrack", [&m](const Args&) { m.LoadCurrentTrack(); });
  r.addOperation(L + "VehicleTuningLoad", [&m](const Args&) { m.VehicleTuningLoad(); });

  addWidget(r, L + "TimerText", m.TimerText);
  addWidget(r, L + "CoinsText", m.CoinsText);
  addWidget(r, L + "ExpText", m.ExpText);
  addWidget(r, L + "scoretext", m.scoretext);
  addWidget(r, L + "KissText_text", m.KissText_text);
  addWidget(r, L + "Checkpoint_Text", m.Checkpoint_Text);
  addWidget(r, L + "DriftAngleMax_Text", m.DriftAngleMax_Text);
  addWidget(r, L + "Kissmax_Text", m.Kissmax_Text);
  addWidget(r, L + "TopSpdtxt", m.TopSpdtxt);
  addWidget(r, L + "FinishText", m.FinishText);
  addObject(r, L + "ResultsPanel", m.ResultsPanel);
  addObject(r, L + "Start_Panel", m.Start_Panel);
  addObject(r, L + "Time_Text", m.Time_Text);
  addObject(r, L + "DriftPanel", m.DriftPanel);
  addObject(r, L + "ControllerBtns", m.ControllerBtns);
  addObject(r, L + "Gears_Panel", m.Gears_Panel);
  addObject(r, L + "NewIcon", m.NewIcon);
  // The same condition as for the score fields, so the DriftScore names for numbers and widgets
  // appear or are missing together, apart from single null widgets.
  if (DriftScore* d = m.driftscript) {
    addWidget(r, "DriftScore.DriftScoreText", d->DriftScoreText);
    addWidget(r, "DriftScore.textmsh", d->textmsh);
    addWidget(r, "DriftScore.KissTheWallText", d->KissTheWallText);
    addWidget(r, "DriftScore.KissScoreText", d->KissScoreText);
    addObject(r, "DriftScore.textd", d->textd);
    addObject(r, "DriftScore.KissText", d->KissText);
    addObject(r, "DriftScore.KissScoreOBJ", d->KissScoreOBJ);
    addObject(r, "DriftScore.GreatAngl", d->GreatAngl);
  }
}

}  // namespace cs
