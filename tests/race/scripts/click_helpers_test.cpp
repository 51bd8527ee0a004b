// The click helpers: paint buttons, keys that press buttons, web addresses, and the UI filter.

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/ui.h"
#include "race/scripts/click_helpers.h"
#include "race/scripts/ignore_ui_raycast.h"
#include "script_fixture.h"

namespace cs::test {
namespace {

TEST(ClickHelpers, PaintButtonGivesEveryObjectTheMaterial) {
  // The scene builder fills these pointers in, so the test can reach objects that the scene owns
  // once it is built.
  engine::Button* button = nullptr;
  std::vector<engine::MeshRenderer*> painted;
  auto red = engine::makeMaterial("Red", {1, 0, 0, 1});
  ScriptScene s([&](engine::Scene& scene) {
    SceneObject& b = scene.create("PaintRed");
    b.addComponent<engine::UiRect>();
    button = &b.addComponent<engine::Button>();
    auto& paint = b.addComponent<Buttons>();
    paint.Mat = red;
    for (const char* n : {"Door", "Hood"}) {
      SceneObject& o = scene.create(n);
      // Both objects start on another material, so the last check passes only if the click
      // replaced it on each of them.
      painted.push_back(&o.addComponent<engine::MeshRenderer>(engine::MeshHandle{},
                                                              engine::makeMaterial("Grey")));
      paint.PaintObject.push_back(&o.transform());
    }
  });
  s.frame();  // the paint button hooks itself up on its first frame
  ASSERT_TRUE(button->click());
  for (engine::MeshRenderer* r : painted) EXPECT_EQ(r->material(), red);
}

TEST(ClickHelpers, KeyRunsTheButtonsHandlersOnTheFrameItGoesDown) {
  int clicks = 0;
  ScriptScene s([&](engine::Scene& scene) {
    SceneObject& b = scene.create("Pause");
    b.addComponent<engine::UiRect>();
    b.addComponent<engine::Button>().addBinding("count", [&clicks] { ++clicks; });
    // The key script sits on the same object as the button, whose only handler here is the
    // counter, so a key press shows up as a count.
    b.addComponent<RunButton>().keyPress = engine::Key::Escape;
  });
  engine::Input& in = s.engine.input();
  in.setKey(engine::Key::Escape, true);
  s.frame();
  s.frame();  // held, not pressed again
  EXPECT_EQ(clicks, 1);
  // The release gets a frame of its own: without it the script would never run while the key is
  // up, and the second press could pass for the first one still held. The count goes 1 after two
  // held frames, then 2.
  in.setKey(engine::Key::Escape, false);
  s.frame();
  in.setKey(engine::Key::Escape, true);
  s.frame();
  EXPECT_EQ(clicks, 2);
}

TEST(ClickHelpers, OnlyWebAddressesAreOpened) {
  OpenURL* open = nullptr;
  ScriptScene s(
      [&](engine::Scene& scene) { open = &scene.create("Link").addComponent<OpenURL>(); });
  for (const char* url : {"https://example.org/rate", "http://example.org", "file:///etc/passwd",
                          "javascript:alert(1)", "steam://run/1", ""}) {
    open->OpenTab(url);
  }
  // The whole list is compared in order, so a refused address that still left an entry would fail
  // the test, as would an accepted one opened twice.
  EXPECT_EQ(s.engine.app().openedUrls(),
            (std::vector<std::string>{"https://example.org/rate", "http://example.org"}));
}

TEST(ClickHelpers, HiddenWidgetTakesNoHits) {
  IgnoreUiRaycastWhenInactive* filter = nullptr;
  SceneObject* panel = nullptr;
  ScriptScene s([&](engine::Scene& scene) {
    panel = &scene.create("Panel");
    filter = &scene.create("Widget", panel).addComponent<IgnoreUiRaycastWhenInactive>();
  });
  EXPECT_TRUE(filter->IsRaycastLocationValid({10, 10}));
  // Only the parent is switched off and no frame runs before the next check, so the filter has to
  // answer from the widget's current state in the hierarchy. The point stays the same, which
  // leaves the panel as the only difference.
  panel->setActive(false);
  EXPECT_FALSE(filter->IsRaycastLocationValid({10, 10}));
}

}  // namespace
}  // namespace cs::test
