#pragma once
// A hit-test filter for a UI widget: a point hits it only while its object is active in the
// hierarchy.

#include "platform/engine/component.h"

namespace cs {

class IgnoreUiRaycastWhenInactive : public engine::Component {
 public:
  bool IsRaycastLocationValid(Vec2 screenPoint) const;
};

}  // namespace cs
