#pragma once
// The race scene's controller. It owns the run: which track and car, the countdown, the mode's
// scoring, the results and the rewards, and its copy of the profile. The race scene builder
// fills the scene content (tracks, car models, skies, suspension table, texts and panels)
// before the scene starts; onCreate then prepares the chosen track and car.

#include <string>
#include <vector>

#include "online/race_adverts.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "profile/save_record.h"
#include "profile/wallet.h"
#include "race/level_type.h"

namespace cs::engine {
class AudioSource;
class SceneObject;
class Text;
class Transform;
}  // namespace cs::engine

namespace cs::engine {
class Registry;
}
namespace cs::store {
class PreferenceStore;
}
namespace cs::vehicle {
class VehicleController;
}

namespace cs {

class DriftScore;
using engine::SceneObject;

class LevelManager : public engine::Component {
 public:
  using _Save = RaceSave;

  struct SuspSets {
    float MinusSusp = 0;
  };
  // A wheel set's tyre, by the garage's set number (front and rear lists).
  struct WheelTyre {
    float grip = 1;
    float response = 1;
  };
  // One car model of the game, indexed by CarID.
  struct Vehicle {
    std::vector<SceneObject*> Spoiler;
    std::vector<SceneObject*> Dachik;
    std::vector<SceneObject*> Steer;
    std::vector<SceneObject*> HeadLights;
    std::vector<SceneObject*> Rbumps;
    SceneObject* Body = nullptr;
    SceneObject* Interior = nullptr;
    engine::Transform* DriverPosPivot = nullptr;
    vehicle::VehicleController* CarScript = nullptr;
    int Buyed_Spoiler_ID = 0;
    int Buyed_Datchik_ID = 0;
    int Buyed_Steer_ID = 0;
    float buyed_susp_ID = 0;
    // What the stored paint reaches: the body paint, the window tint, the calipers, the smoke.
    engine::MaterialPtr Paint;
    engine::MaterialPtr Glass;
    engine::MaterialPtr BrakeMaterial;
    engine::MaterialPtr Burnout;
    std::vector<engine::TextureHandle> Vinils;  // by vinyl option
    std::vector<engine::TextureHandle> Brakes;  // by brake-set option
  };
  struct Track {
    SceneObject* TrackOBJ = nullptr;
    SceneObject* Checkpoints = nullptr;
    SceneObject* KnockerPoints = nullptr;
    // Where this track's car starts and respawns, and the line the AI driver follows.
    SceneObject* Spawn = nullptr;
    std::vector<Vec3> CentreLine;
  };

  // --- fields, in the order the race keeps them ------------------------------------------------
  LevelType _Level_Type = LevelType::TimeAttack;
  std::vector<SuspSets> _Susps;
  std::vector<WheelTyre> _FrontTyres, _RearTyres;
  std::vector<Vehicle> vehicle_car;
  std::vector<engine::MaterialPtr> _Skybox;
  std::vector<Track> _Track;
  int p = 0;
  int CurrentTrackNum = 0;
  engine::AudioSource* settings = nullptr;  // the game's music source
  int CarID = 1;
  int CurrentCar = 0;
  bool IsFinished = false;
  bool dtf = false;
  bool finishIsPeresek = false;
  bool Colission = false;
  engine::Transform* dtext = nullptr;
  engine::Transform* KissText = nullptr;
  engine::Transform* SpawnTransform = nullptr;
  DriftScore* driftscript = nullptr;
  engine::Transform* camera = nullptr;
  float CoinsReward = 10;
  engine::Text* TimerText = nullptr;
  engine::Text* CoinsText = nullptr;
  engine::Text* ExpText = nullptr;
  engine::Text* scoretext = nullptr;
  engine::Text* KissText_text = nullptr;
  engine::Text* Checkpoint_Text = nullptr;
  engine::Text* DriftAngleMax_Text = nullptr;
  engine::Text* Kissmax_Text = nullptr;
  engine::Text* TopSpdtxt = nullptr;
  float starttime = 60;
  float timesvetofor = 0;
  float TopSpeed = 0;
  float kissToShow = 0;
  SceneObject* ResultsPanel = nullptr;
  SceneObject* Start_Panel = nullptr;
  SceneObject* Time_Text = nullptr;
  SceneObject* DriftPanel = nullptr;
  SceneObject* ControllerBtns = nullptr;
  SceneObject* Gears_Panel = nullptr;
  SceneObject* NewIcon = nullptr;
  engine::Text* FinishText = nullptr;
  float t = 0;
  Wallet wallet;  // the run starts from the stored balance
  int PlayerLevel = 0;
  int Exp = 0;
  int CoinsMultiply = 1;
  int CoinsPlus = 0;
  int ExpPlus = 0;
  int TypeConNum = 0;
  std::string gameID;
  int SceneNum = 0;
  _Save sv;
  bool DroneON = false;
  bool start = false;
  int WheelIDF = 0;
  int WheelIDR = 0;
  // The run's largest drift angle in degrees while drifting, for the results.
  float DriftAngleMax = 0;
  // The replay of the run is playing (from the results on): the race screen makes way for it.
  bool Replaying = false;

  // --- scene hooks -------------------------------------------------------------------------------
  void onCreate() override;  // the scene start
  void onFirstFrame() override;
  void onFrame() override;  // the per-frame work
  // Coins, level or experience changed by anything this frame reach "SVbytes" before it commits.
  void onAfterFrame() override;
  void onApplicationPause(bool paused) override;

  // --- start-up ----------------------------------------------------------------------------------
  void LoadCurrentTrack();
  void VehicleTuningLoad();
  void Training();

  // --- modes -------------------------------------------------------------------------------------
  void TimeAttack();
  void Knocker();

  // --- level flow --------------------------------------------------------------------------------
  void Respawn();
  void PauseGame();
  void ResumeGame();
  void Play();
  void SaveData();
  void FinishToMenu();
  void RestartLevel(int sceneNum);
  // Adverts: "rewardedVideo" doubles the results' coins, "video" leaves for SceneNum.
  void ShowAd(const std::string& zone);
  void ToMenu();

  // The chosen car's record and controller (null before start-up or without cars).
  Vehicle* car();
  vehicle::VehicleController* carScript();
  // Whether the stored profile could be read; an unreadable one is never rewritten.
  bool profileReadable() const { return profileReadable_; }

 private:
  RaceAdverts adverts_;
  store::PreferenceStore& prefs() const;
  void setTimeScale(float scale);
  void letDrive(bool on);
  // The steps of VehicleTuningLoad, in their order.
  Vehicle* chooseRaceCar();
  void loadEngine(Vehicle& v, int N);
  void showFittedParts(Vehicle& v, int N);
  void applyCamber(vehicle::VehicleController& c, int N);
  void applySuspension(vehicle::VehicleController& c, int N);
  void applyWheelSets(vehicle::VehicleController& c, int N);
  void applyPaint(Vehicle& v, int N);
  void endOfRun(bool knocker);
  void showResults(bool knocker);
  void storeFuel();

  void storeResults();
  bool trackChosen_ = false;  // LoadCurrentTrack removed the other tracks
  std::string loadedSvBytes_;
  bool profileReadable_ = false;
  bool saved_ = false;
  bool carsRemoved_ = false;  // only the chosen car is left in the scene
};

// Registers the race controller's automation names: fields, operations and widgets.
void registerLevelManagerAutomation(LevelManager& level, engine::Registry& registry);

}  // namespace cs
