#pragma once
// The garage catalog as the content file describes it: cars with their option families and the
// shared wheel sets. The garage scene builds its objects and Menu's records from this; the race
// scene reads the same file to know each car's model.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/vehicle/handling.h"

namespace cs::scenes::content {

// One option of a family; `style` picks the part's look (see models/car_parts.h).
struct OptionContent {
  std::string name;
  int Price = 0;
  int id = 0;
  std::string style;
  float MinusSusp = 0;     // suspensions only
  bool ISbranded = false;  // steering wheels only
};

struct VinylContent {
  int Price = 0;
  std::string pattern;
};

struct CarContent {
  std::string name;
  std::string brand;
  int price = 0;
  int CarID = 0;
  float speed = 0, weight = 0, rpm = 0, torque = 0;
  float enginetorque = 0, manualthreesold = 0;
  float MinFlange = 0, MaxFlange = 0;
  float RPMlevel = 1, TorqueLevel = 1, ManualLevel = 1, WeightLevel = 1;
  Color color = Color::white();
  Color brandColor = Color::white();
  std::vector<OptionContent> Spoiler, SteerWheels, Brake_Sets, Susp_Sets, _Datchiks, _HeadLights,
      _RearBumpers, _Roof;
  std::vector<VinylContent> Vinils_Sets;
  vehicle::Handling handling;  // the car's "handling" block
};

struct WheelSetContent {
  std::string name;
  int Price = 0;
  int WheelID = 0;
  float BrakePos = 1;
  std::string rim;  // rim style
  int spokes = 5;
  Color rimColor = Color::white();
  float dish = 0.03f;  // how deep the rim face sits behind the tyre's outer edge
  float grip = 1;      // the tyre's friction against the stock set's
  float response = 1;  // how soon it bites against the stock set
};

struct CatalogContent {
  std::vector<CarContent> cars;
  std::vector<WheelSetContent> Wheel_Sets;   // front
  std::vector<WheelSetContent> Wheel_Sets1;  // rear
};

// Reads the catalog from JSON text. False with a reason when the text is not a catalog.
bool parseCatalog(std::string_view text, CatalogContent& out, std::string& error);
bool loadCatalogFile(const std::string& path, CatalogContent& out, std::string& error);

// content/catalog.json of the build.
std::string catalogPath();

// The game's catalog, read once per run (content does not change while the game runs). An
// unreadable file is logged and gives an empty catalog.
const CatalogContent& gameCatalog();

// What the content must hold for the garage to offer a full game: one line per fault found.
// `carModels`: how many car models exist (CarID must address one); below 0 skips that check.
std::vector<std::string> catalogProblems(const CatalogContent& catalog, int carModels = -1);

}  // namespace cs::scenes::content
