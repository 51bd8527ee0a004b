#pragma once
// The race modes as "LvlType" stores them, and which mode a checkpoint belongs to.

#include <cstdint>

namespace cs {

enum class LevelType : int32_t { Training = 0, TimeAttack = 1, Knocker = 2 };
enum class PointType : int32_t { TimeAttack = 0, Knocker = 1 };

}  // namespace cs
