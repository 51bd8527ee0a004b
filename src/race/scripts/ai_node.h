#pragma once
// A node of an AI driving line, for laying lines out in an editor: it faces the next node and
// is marked by a sphere, red where cars brake. It does nothing while the game runs.

#include "platform/engine/component.h"

namespace cs::engine {
class Transform;
}

namespace cs {

class AINode : public engine::Component {
 public:
  struct NodeSetting {
    bool brakeing = false;
  };
  engine::Transform* nextNode = nullptr;
  engine::Transform* previousNode = nullptr;
  NodeSetting nodeSetting;
  Color GizmosColor = Color::white();

  // The editor's marker: a sphere of this radius and colour at the node.
  static constexpr float kGizmoRadius = 1;
  Color gizmoColor() const;
  // Turns the node toward the next one, as the editor's view does.
  void faceNext();
};

}  // namespace cs
