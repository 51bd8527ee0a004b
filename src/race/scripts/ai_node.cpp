/*
 * Picks a node's marker colour and aims it at its successor, if it has one.
 */
#include "race/scripts/ai_node.h"

#include "platform/engine/transform.h"

namespace cs {

Color AINode::gizmoColor() const {
  return nodeSetting.brakeing ? Color{1, 0, 0, 1} : GizmosColor;
}

void AINode::faceNext() {
  if (nextNode) transform().lookAt(nextNode->position());
}

}  // namespace cs
