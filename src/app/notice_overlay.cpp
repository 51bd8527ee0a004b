/*
 * Builds the notice panel in a scene and keeps its text current. addNoticeOverlay() wires the
 * panel, its text and the OK button to a NoticeOverlay component on the canvas, whose refresh()
 * then runs each frame and joins the stored notices with the save problem. The panel is active
 * only while that joined text is not empty.
 */
#include "app/notice_overlay.h"

#include "platform/engine/notices.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "scenes/garage/ui_builder.h"

namespace cs::app {

void NoticeOverlay::refresh() {
  std::string problem = saveProblem ? saveProblem() : std::string();
  unsigned version = notices ? notices->version() : 0;
  // The text is rebuilt only when the version or the problem string changed; shownVersion_ starts
  // at ~0u, so a first call with version 0 still gets past this.
  if (version == shownVersion_ && problem == shownProblem_) return;
  shownVersion_ = version;
  shownProblem_ = problem;
  std::string all = notices ? notices->text() : std::string();
  if (!problem.empty()) all += (all.empty() ? "" : "\n") + problem;
  if (text) {
    if (auto* t = text->getComponent<engine::Text>()) t->text = all;
  }
  if (panel) panel->setActive(!all.empty());
}

void addNoticeOverlay(engine::Scene& scene, engine::Notices& notices,
                      std::function<std::string()> saveProblem) {
  using namespace scenes::garage;
  UiBuilder ui(scene);
  engine::SceneObject& canvas = scene.create("NoticeCanvas");
  canvas.addComponent<engine::Canvas>().sortOrder = 100;  // over every screen
  canvas.addComponent<engine::UiRect>().stretch();
  // The component sits on the canvas rather than the panel, since refresh() switches the panel off
  // and has to run again later to switch it back on.
  auto& overlay = canvas.addComponent<NoticeOverlay>();
  overlay.notices = &notices;
  overlay.saveProblem = std::move(saveProblem);

  engine::SceneObject& panel =
      ui.panel("NoticePanel", &canvas, anchor::kTop, {0, 130}, {1300, 170}, theme::kPanel, 18);
  overlay.panel = &panel;
  overlay.text = &ui.text("NoticeText", &panel, anchor::kLeft, {30, 0}, {1080, 150}, "", 26,
                          engine::TextAlign::MiddleLeft, theme::kGold);
  engine::SceneObject& ok =
      ui.button("NoticeOK", &panel, anchor::kRight, {-24, 0}, {150, 80}, "OK", theme::kButton, 30);
  UiBuilder::onClick(ok, "Notice.OK", [&notices, &overlay] {
    // A save that still cannot be written comes back at once.
    notices.clearAll();
    overlay.refresh();
  });
  ui.name("Notice.Panel", panel);
  ui.name("Notice.Text", *overlay.text);
  ui.name("Notice.OK", ok);
  overlay.refresh();
}

std::string saveProblemText(const std::string& storeError) {
  // The match is case-sensitive: "disk full" gets this message, "Full" the general one.
  if (storeError.find("full") != std::string::npos) {
    return "The disk is full: your progress is kept and saved as soon as there is space.";
  }
  return "Your progress cannot be saved right now (" + storeError +
         "); it is kept and saved again every second.";
}

}  // namespace cs::app
