#pragma once
// The garage catalog: cars with their option lists, the shared wheel catalog, the garage screen
// references and the owned-cars text. Plain data filled by the garage scene builder; the garage
// logic changes the run-time fields.
//
// Object references are scene objects: transforms are reached through ->transform(), widgets
// through their components (Text, Image, Slider, ...). A null reference is skipped by the logic.

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/material.h"
#include "platform/engine/texture.h"

namespace cs::engine {
class SceneObject;
}  // namespace cs::engine

namespace cs {

using engine::SceneObject;
// A texture of the engine's texture registry; an invalid handle means none.
using TextureRef = engine::TextureHandle;
// Materials are shared with the renderers that draw them.
using MaterialRef = engine::MaterialPtr;

// The slots of VehicleSetting::CurrentTunNum: one chosen option per family.
enum TunSlot : int {
  kSpoilerSlot = 0,
  kHeadLightSlot = 1,
  kSteerWheelSlot = 2,
  kBrakeSlot = 3,
  kSuspSlot = 4,
  kDatchikSlot = 5,
  kVinylSlot = 6,
  kRoofSlot = 7,
  kRearBumperSlot = 8,
};
inline constexpr int kTunSlotCount = 9;

// One car of the garage catalog.
struct VehicleSetting {
  struct Spoilers {
    std::string name = "Spoiler 1";
    int Price = 5000;
    SceneObject* _Spoiler = nullptr;
    bool Bought = false;
    int SpoilerID = 0;
  };
  struct Steer_Wheels {
    std::string name = "Spoiler 1";
    int Price = 5000;
    SceneObject* _SteerWheel = nullptr;
    SceneObject* BrandImage = nullptr;
    bool Bought = false;
    bool ISbranded = false;
    int SteerWheelID = 0;
  };
  struct BrakeSets {
    std::string name = "Set 1";
    int Price = 5000;
    TextureRef _Brake_Texture;
    bool Bought = false;
    int BrakeID = 0;
  };
  struct SuspSets {
    std::string name = "Set 1";
    float MinusSusp = 0;
    int Price = 5000;
    SceneObject* SuspSet = nullptr;
    bool Bought = false;
    int SuspID = 0;
  };
  struct Vinils {
    int Price = 5000;
    TextureRef Vinil_Texture;
    bool Bought = false;
  };
  struct Datchiks {
    int Price = 5000;
    SceneObject* Datchik_Object = nullptr;
    bool Bought = false;
    int DatchikID = 0;
    std::string name;  // as the page shows it
  };
  struct HeadLights {
    int Price = 5000;
    SceneObject* Headlight_Object = nullptr;
    bool Bought = false;
    int HeadLightID = 0;
    std::string name;  // as the page shows it
  };
  struct RearBumpers {
    int Price = 5000;
    SceneObject* Obj = nullptr;
    bool Bought = false;
    int ID = 0;
    std::string name;  // as the page shows it
  };
  struct Roof {
    int Price = 5000;
    SceneObject* Roof_Object = nullptr;
    bool Bought = false;
    int RoofID = 0;
    std::string name;  // as the page shows it
  };

  std::string name = "Vehicle 1";
  int price = 20000;
  int CarID = 0;
  SceneObject* vehicle = nullptr;
  SceneObject* BodyOBJ = nullptr;
  SceneObject* Interior = nullptr;
  SceneObject* BodyTransform = nullptr;
  bool Bought = false;
  bool IsRightSteer = false;
  TextureRef BrendImage;
  float speed = 0;
  float weight = 0;
  float rpm = 0;
  float torque = 0;
  float enginetorque = 0;
  float manualthreesold = 0;
  float MinFlange = 0;
  float MaxFlange = 0;
  MaterialRef Car_Material;
  Color Buyed_Color = Color::clear();
  Color Burnout_Color = Color::clear();
  float RPMlevel = 1;
  float TorqueLevel = 1;
  float WeightLevel = 1;
  float ManualLevel = 1;
  float Metallic = 0;
  float Smoothness = 0.95f;
  float FuelFloat = 50;
  std::vector<Spoilers> Spoiler;
  std::vector<Steer_Wheels> SteerWheels;
  std::vector<BrakeSets> Brake_Sets;
  std::vector<SuspSets> Susp_Sets;
  std::vector<Vinils> Vinils_Sets;
  std::vector<Datchiks> _Datchiks;
  std::vector<HeadLights> _HeadLights;
  std::vector<RearBumpers> _RearBumpers;
  std::vector<Roof> _Roof;
  std::array<int, kTunSlotCount> CurrentTunNum{};
  int FrontCurrentWH = 0;
  int RearCurrentWH = 0;
  SceneObject* RLbrake = nullptr;
  SceneObject* RRbrake = nullptr;
  SceneObject* FLbrake = nullptr;
  SceneObject* FRbrake = nullptr;
  SceneObject* FRtarget = nullptr;
  SceneObject* FLtarget = nullptr;
  SceneObject* RRtarget = nullptr;
  SceneObject* RLtarget = nullptr;
  float FrontCamber = 0;
  float RearCamber = 0;
  float FrontFlange = 0;
  float RearFlange = 0;
};

// One front wheel set of the shared wheel catalog.
struct WheelSetsFront {
  std::string name = "Rim 1";
  int Price = 5000;
  SceneObject* FrontWheelSet = nullptr;
  bool Bought = false;
  int WheelID = 0;
  float BrakePos = 0;
  SceneObject* FRwheel = nullptr;
  SceneObject* FLwheel = nullptr;
};

// One rear wheel set of the shared wheel catalog.
struct WheelSetsRear {
  std::string name = "Rim 1";
  int Price = 5000;
  SceneObject* RearWheelSet = nullptr;
  bool Bought = false;
  int WheelID = 0;
  float BrakePos = 0;
  SceneObject* RRwheel = nullptr;
  SceneObject* RLwheel = nullptr;
};

// Buy and select buttons of the tuning screens.
struct Customization_GUI {
  SceneObject* WheelBuyButton = nullptr;
  SceneObject* WheelSelectButton = nullptr;
  SceneObject* SpoilerBuyButton = nullptr;
  SceneObject* SpoilerSelectButton = nullptr;
  SceneObject* SteerBuyButton = nullptr;
  SceneObject* SteerSelectButton = nullptr;
  SceneObject* BrakeBuyButton = nullptr;
  SceneObject* BrakeSelectButton = nullptr;
  SceneObject* SuspBuyButton = nullptr;
  SceneObject* SuspSelectButton = nullptr;
  SceneObject* DatchikBuyButton = nullptr;
  SceneObject* DatchikSelectButton = nullptr;
  SceneObject* HLbuy = nullptr;
  SceneObject* HLset = nullptr;
  SceneObject* RFbuy = nullptr;
  SceneObject* RFset = nullptr;
  SceneObject* RbumpSet = nullptr;
  SceneObject* RbumpBuy = nullptr;
  SceneObject* Hdicon = nullptr;  // raw image
  TextureRef HD1;                 // icon when the car has headlight options
  TextureRef HD2;                 // icon when it has none
};

// The garage screen references. Texts, raw images, rectangles and sliders are scene objects
// carrying that widget component.
struct MenuGUI {
  SceneObject* VehicleName = nullptr;
  SceneObject* PlayerCarName = nullptr;
  SceneObject* WheelName = nullptr;
  SceneObject* SpoilerName = nullptr;
  SceneObject* SteerName = nullptr;
  SceneObject* BrakeName = nullptr;
  SceneObject* SuspName = nullptr;
  SceneObject* WheelPrice = nullptr;
  SceneObject* SpoilerPrice = nullptr;
  SceneObject* SteerPrice = nullptr;
  SceneObject* LightsPrice = nullptr;
  SceneObject* DatPrice = nullptr;
  SceneObject* SuspPrice = nullptr;
  SceneObject* RbumpPrice = nullptr;
  SceneObject* VehiclePrice = nullptr;
  SceneObject* SellPrice = nullptr;
  SceneObject* rpm = nullptr;
  SceneObject* weight = nullptr;
  SceneObject* speed = nullptr;
  SceneObject* torque = nullptr;
  SceneObject* BrakePrice = nullptr;
  SceneObject* VinylPrice = nullptr;
  SceneObject* RfPrice = nullptr;
  SceneObject* FreeSlots = nullptr;
  SceneObject* CarBrend = nullptr;  // raw image
  SceneObject* customizeVehicle = nullptr;
  SceneObject* buyNewVehicle = nullptr;
  SceneObject* OilBtn = nullptr;
  SceneObject* SELLbtn = nullptr;
  SceneObject* Loading_Panel = nullptr;
  SceneObject* NotConectedPanel = nullptr;
  SceneObject* Offline_Panel = nullptr;
  SceneObject* BeginerICON = nullptr;
  SceneObject* OldICON = nullptr;
  SceneObject* MasterICON = nullptr;
  SceneObject* FristGamePanel = nullptr;
  SceneObject* LevelSelctPanel = nullptr;
  SceneObject* DonatePanel = nullptr;
  SceneObject* Slot = nullptr;
  SceneObject* OilRect = nullptr;       // rectangle
  SceneObject* ProcnetsText = nullptr;  // text
  SceneObject* frontCamber = nullptr;   // sliders from here
  SceneObject* rearCamber = nullptr;
  SceneObject* SmoothnessSlider = nullptr;
  SceneObject* MetallicSlider = nullptr;
  SceneObject* RearFlange = nullptr;
  SceneObject* FrontFlange = nullptr;
  Customization_GUI CustomizationMenu;
};

// The owned cars as text: their catalog positions in slot order, joined (cars 0, 3, 5 give "035").
struct CarsSV {
  std::string BoughtCars;
};

// How many options the family of a CurrentTunNum slot offers.
inline int familySize(const VehicleSetting& car, int slot) {
  switch (slot) {
    case kSpoilerSlot:
      return int(car.Spoiler.size());
    case kHeadLightSlot:
      return int(car._HeadLights.size());
    case kSteerWheelSlot:
      return int(car.SteerWheels.size());
    case kBrakeSlot:
      return int(car.Brake_Sets.size());
    case kSuspSlot:
      return int(car.Susp_Sets.size());
    case kDatchikSlot:
      return int(car._Datchiks.size());
    case kVinylSlot:
      return int(car.Vinils_Sets.size());
    case kRoofSlot:
      return int(car._Roof.size());
    case kRearBumperSlot:
      return int(car._RearBumpers.size());
    default:
      return 0;
  }
}

}  // namespace cs
