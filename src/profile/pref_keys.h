#pragma once
// Every preference key the game uses, built in one place. A key joins decimal numbers and fixed
// words with no separator ("3CurrentsTunInts10"); N is always a car's garage slot, never its
// catalog position or model number.

#include <string>
#include <string_view>
#include <type_traits>

namespace cs::keys {

// Joins the pieces: numbers in plain decimal (no leading zeros, a sign only below 0).
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
  std::string out;
  out.reserve(32);
  auto add = [&out](const auto& p) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(p)>>) {
      out += std::to_string(p);
    } else {
      out += std::string_view(p);
    }
  };
  (add(pieces), ...);
  return out;
}

// --- the profile and the hand-over between scenes ---------------------------------------------
inline constexpr std::string_view SVbytes = "SVbytes";
inline constexpr std::string_view SV = "SV";  // older plain-JSON form, migrated once
inline constexpr std::string_view SVbytesUnreadable = "SVbytesUnreadable";
// A profile text set aside at a date ("20261224-125500"): "SVbytesUnreadable-" + stamp.
inline std::string svBytesAside(std::string_view stamp) {
  return join(SVbytesUnreadable, "-", stamp);
}
inline constexpr std::string_view FirstAuth = "FirstAuth";
inline constexpr std::string_view PlayerCars = "PlayerCars";
inline constexpr std::string_view CurrentCar = "CurrentCar";
inline constexpr std::string_view CurrentCarID = "CurrentCarID";
inline constexpr std::string_view Fpos = "Fpos";
inline constexpr std::string_view Rpos = "Rpos";
inline constexpr std::string_view CurrentVehicle = "CurrentVehicle";
inline constexpr std::string_view CurrentLevelNum = "CurrentLevelNum";
inline constexpr std::string_view CoinsSaves = "CoinsSaves";
inline std::string boughtCar(int slot) {
  return join(slot, "BoughtCar");
}

// --- race setup, settings, account --------------------------------------------------------------
inline constexpr std::string_view LvlType = "LvlType";
inline constexpr std::string_view MapNum = "MapNum";
inline constexpr std::string_view Sky = "Sky";
inline constexpr std::string_view TimeSave = "TimeSave";
inline constexpr std::string_view Difficult = "Difficult";
inline constexpr std::string_view Avatar = "Avatar";
inline constexpr std::string_view CaseNum = "CaseNum";
inline constexpr std::string_view NickName = "NickName";
inline constexpr std::string_view NickNameAcc = "NickNameAcc";
inline constexpr std::string_view AccId = "AccId";
inline constexpr std::string_view RegistYes = "RegistYes";
inline constexpr std::string_view Password = "Password";
inline constexpr std::string_view IsVerife = "IsVerife";
inline constexpr std::string_view LastSessionNet = "LastSessionNet";
inline std::string highScore(int track) {
  return join(track, "HighScore");
}
// 0 quality, 1 burnout particles, 2 controller type, 3 automatic gearbox.
inline std::string settings(int n) {
  return join(n, "Settings");
}
// 0 music volume.
inline std::string settingsFl(int n) {
  return join(n, "SettingsFl");
}
// 2 the chase camera view counter.
inline std::string settingCam(int n) {
  return join(n, "SettingCam");
}
// 1 floor choice, 2 floor colour, 3 wall choice.
inline std::string garageTun(int n) {
  return join(n, "GarageTun");
}

// --- per car, N the garage slot -----------------------------------------------------------------
inline std::string carOil(int n) {
  return join("CarOil", n);
}
inline std::string currentsTunInts(int tunSlot, int n) {
  return join(tunSlot, "CurrentsTunInts", n);
}
// f = 1 front, 2 rear.
inline std::string currentWheels(int f, int n) {
  return join(f, "CurrentWheels", n);
}
inline std::string boughtSpoiler(int n, int spoilerId) {
  return join(n, "_BoughtSpoiler", spoilerId);
}
inline std::string boughtRbump(int n, int id) {
  return join(n, "_BoughtRbump", id);
}
inline std::string boughtRoof(int n, int roofId) {
  return join(n, "_BoughtRoof", roofId);
}
inline std::string boughtSteer(int n, int steerWheelId) {
  return join(n, "_BoughtSteer", steerWheelId);
}
inline std::string boughtHeadL(int n, int headLightId) {
  return join(n, "_BoughtHeadL", headLightId);
}
inline std::string boughtSusp(int n, int suspId) {
  return join(n, "_BoughtSusp", suspId);
}
inline std::string datchik(int n, int datchikId) {
  return join(n, "Datchik", datchikId);
}
// The first number is the slot plus 4, so it never meets the flange keys 1 and 2 + "Tuning".
inline std::string boughtBrake(int n, int brakeId) {
  return join(n + 4, "Tuning", brakeId);
}
inline std::string frontFlange(int n) {
  return join(1, "Tuning", n);
}
inline std::string rearFlange(int n) {
  return join(2, "Tuning", n);
}
inline std::string frontCamber(int n) {
  return join("_FrontCamber", n);
}
inline std::string rearCamber(int n) {
  return join("_RearCamber", n);
}
inline std::string rightSteer(int n) {
  return join(n, "RightSteer");
}
inline std::string smoothn(int n) {
  return join("Smoothn", n);
}
inline std::string met(int n) {
  return join("Met", n);
}
inline std::string color(int n) {
  return join("_Color", n);
}
inline std::string reflectColor(int n) {
  return join("_ReflectColor", n);
}
inline std::string colorBurnout(int n) {
  return join("_ColorBurnout", n);
}
inline std::string rpm(int n) {
  return join("_RPM", n);
}
inline std::string rpmLevel(int n) {
  return join("_RPMlevel", n);
}
inline std::string engineTorque(int n) {
  return join("_enginetorque", n);
}
inline std::string torqueLevel(int n) {
  return join("_torquelevel", n);
}
inline std::string manualThreesold(int n) {
  return join("_manualthreesold", n);
}
inline std::string manualLevel(int n) {
  return join("_ManualLevel", n);
}
inline std::string weightLevel(int n) {
  return join("_WeightLevel", n);
}
// The chosen suspension row as an integer, what the race reads.
inline std::string currentSuspNum(int n) {
  return join("_CurrentSuspNum", n);
}
// The chosen suspension's lowering as a float, under one fixed key.
inline const std::string& currentSuspLowering() {
  static const std::string key = join(1, "_CurrentSuspNum");
  return key;
}

// Ownership the tuning shop keeps so paid coins are never lost: a vinyl per slot (by its index),
// a garage floor or wall (by its index).
inline std::string boughtVinyl(int n, int index) {
  return join(n, "_BoughtVinyl", index);
}
inline std::string boughtFloor(int index) {
  return join(index, "BoughtFloor");
}
inline std::string boughtWall(int index) {
  return join(index, "BoughtWall");
}

// Wheel sets bought are shared by every car: f = 1 front, 2 rear.
inline std::string boughtWheel(int f, int wheelId) {
  return join(f, "BoughtWheel", wheelId);
}

// The garage slot a per-car key belongs to, and the same key for another slot. Keys of other
// kinds give -1 and are left as they are. Selling a car moves the keys of later slots down.
int slotOfCarKey(std::string_view key);
std::string carKeyForSlot(std::string_view key, int newSlot);

}  // namespace cs::keys
