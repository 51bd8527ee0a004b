#pragma once
// The notice over every scene: what went wrong with the save or the profile, told to the player
// in a small panel at the top of the screen with an OK button. The automation reads it as
// "Notice.Panel" and "Notice.Text" and closes it with "Notice.OK".

#include <functional>
#include <string>

#include "platform/engine/component.h"

namespace cs::engine {
class Notices;
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::app {

class NoticeOverlay : public engine::Component {
 public:
  engine::Notices* notices = nullptr;
  // Empty while the save writes; else what the player should know about it.
  std::function<std::string()> saveProblem;
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* text = nullptr;

  void onFrame() override { refresh(); }
  void refresh();

 private:
  unsigned shownVersion_ = ~0u;
  std::string shownProblem_;
};

// Adds the overlay to a freshly built scene.
void addNoticeOverlay(engine::Scene& scene, engine::Notices& notices,
                      std::function<std::string()> saveProblem);

// The notice of a save that cannot be written, from the store's error.
std::string saveProblemText(const std::string& storeError);

}  // namespace cs::app
