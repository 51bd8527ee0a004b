#pragma once
// The garage room around the car: floor, walls, ceiling lamps, the turntable the cars stand on. The
// garage decoration later swaps the floor and wall looks through the materials kept here.

#include "platform/engine/material.h"
#include "platform/engine/scene.h"
#include "scenes/models/model_kit.h"

namespace cs::scenes::garage {

struct GarageRoom {
  engine::SceneObject* floor = nullptr;
  engine::SceneObject* walls = nullptr;
  engine::MaterialPtr floorMaterial;     // main texture: the floor choice
  engine::MaterialPtr wallMaterial;      // main texture: the wall choice
  engine::SceneObject* stage = nullptr;  // where the cars and wheel sets stand, turned to yaw -120
};

// The yaw every car and wheel is posed at in the garage.
inline constexpr float kStageYaw = -120;

GarageRoom buildGarageRoom(const models::ModelKit& kit);

}  // namespace cs::scenes::garage
