#pragma once
// Components the scenes carry for their settings alone; nothing in the game reads most of them.
// A car's brake calipers are held by vehicle::Brakes of the vehicle package.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace cs::engine {
class SceneObject;
}

namespace cs {

// A planar mirror's settings.
class MirrorScript : public engine::Component {
 public:
  int MaximumPerPixelLights = 2;
  int TextureSize = 768;
  float ClipPlaneOffset = 0.07f;
  float FarClipPlane = 1000;
  physics::LayerMask ReflectLayers = physics::kAllLayers;
  bool AddFlareLayer = false;
  bool NormalIsForward = true;
  float AspectRatio = 0;
  bool MirrorRecursion = false;
};

// A note for whoever edits the scene.
class CFX_InspectorHelp : public engine::Component {
 public:
  bool Locked = false;
  std::string Title;
  std::string HelpText;
  int MsgType = 0;
  void Unlock() { Locked = false; }
};

// A zone where the vehicle package's AI-driven cars slow down to targetSpeed.
class ZVK_AIBrakeZone : public engine::Component {
 public:
  float targetSpeed = 50;
};

class Wheel : public engine::Component {
 public:
  Vec3 BrakePosition;
};

class Track_Manager : public engine::Component {
 public:
  std::vector<engine::SceneObject*> _Tracks;
};

class GameSave : public engine::Component {};
class Loading : public engine::Component {};
// A marker that some scene objects carry without any settings.
class SceneMarker : public engine::Component {};

}  // namespace cs
