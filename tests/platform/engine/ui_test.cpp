/*
 * Checks the layout arithmetic of UI rectangles and the difference between changes made by the
 * player and changes made by code. Each test creates its objects in an empty scene and calls the
 * widgets directly, without input events or frames. Bindings append to a local list, so the list
 * shows which calls were reported, in what order and with what value. Player calls run the
 * bindings; plain setters change the state silently.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/ui.h"

namespace cs::engine::testing {
namespace {

struct UiFixture : EngineFixture {
  Scene* scene = nullptr;
  UiFixture() {
    // An empty builder makes number 0 a known scene, which the load needs to succeed.
    builders.push_back([](Scene&) {});
    engine.loadSceneNow(0);
    scene = engine.scene();
  }
  template <typename T>
  T& widget(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = scene->create(name, parent);
    o.addComponent<UiRect>();
    return o.addComponent<T>();
  }
};

TEST(UiLayout, RectanglesFollowAnchorsPivotsAndParents) {
  UiFixture f;
  SceneObject& panel = f.scene->create("panel");
  UiRect& pr = panel.addComponent<UiRect>();
  pr.place({0, 0}, {100, 50}, {800, 400});  // top-left corner pinned, moved in
  EXPECT_EQ(pr.canvasRect(), (Rect{100, 50, 800, 400}));

  SceneObject& centre = f.scene->create("centre", &panel);
  UiRect& cr = centre.addComponent<UiRect>();
  // The pivot follows the anchor. The parent's centre is (100 + 400, 50 + 200) = (500, 250); minus
  // half the size, (100, 50), that gives (400, 200).
  cr.place({0.5f, 0.5f}, {0, 0}, {200, 100});
  EXPECT_EQ(cr.canvasRect(), (Rect{400, 200, 200, 100}));

  SceneObject& fill = f.scene->create("fill", &panel);
  UiRect& fr = fill.addComponent<UiRect>();
  // The margin comes off all four sides: the corner moves from (100, 50) to (110, 60) and the size
  // shrinks by 20 each way.
  fr.stretch(10);
  EXPECT_EQ(fr.canvasRect(), (Rect{110, 60, 780, 380}));

  // Bottom-right anchored, pivot at its own bottom-right: sits in the parent's corner.
  SceneObject& corner = f.scene->create("corner", &panel);
  UiRect& kr = corner.addComponent<UiRect>();
  // The parent's far corner is (900, 450). The offset moves it to (895, 445), and subtracting the
  // size 50 by 20 gives (845, 425).
  kr.place({1, 1}, {-5, -5}, {50, 20});
  EXPECT_EQ(kr.canvasRect(), (Rect{845, 425, 50, 20}));

  // Without a UiRect parent the canvas is the parent.
  SceneObject& root = f.scene->create("root");
  UiRect& rr = root.addComponent<UiRect>();
  rr.stretch();
  EXPECT_EQ(rr.canvasRect(), (Rect{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST(UiButton, PlayerClicksOnlyReachAVisibleInteractableButton) {
  UiFixture f;
  SceneObject& parent = f.scene->create("parent");
  Button& b = f.widget<Button>("button", &parent);
  std::vector<std::string> calls;
  b.addBinding("first", [&] { calls.push_back("first"); });
  b.addBinding("second", [&] { calls.push_back("second"); });

  EXPECT_TRUE(b.click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  b.interactable = false;
  EXPECT_FALSE(b.click());
  // Switched back on so that the refusals below can only come from the hidden parent.
  b.interactable = true;
  parent.setActive(false);  // a hidden parent hides the button
  EXPECT_FALSE(b.canPress());
  EXPECT_FALSE(b.click());
  EXPECT_TRUE(calls.empty());
}

TEST(UiSlider, PlayerSetsClampAndRunBindingsOnChangePlainSetsDoNot) {
  UiFixture f;
  Slider& s = f.widget<Slider>("slider");
  s.minValue = 0;
  s.maxValue = 10;
  s.wholeNumbers = true;
  std::vector<float> seen;
  s.addBinding("watch", [&](float v) { seen.push_back(v); });

  // Whole numbers turn 3.4 into 3. The value changes, yet the binding stays silent because this is
  // the plain setter.
  s.setValue(3.4f);
  EXPECT_EQ(s.value(), 3);
  EXPECT_TRUE(seen.empty());
  s.setValueAsPlayer(12);
  s.setValueAsPlayer(10.2f);  // same value after clamping: no call
  s.setValueAsPlayer(-1);
  // 12 is clamped to 10 and reported, 10.2 ends at 10 again and is not, and -1 is clamped to 0 and
  // reported.
  EXPECT_EQ(seen, (std::vector<float>{10, 0}));
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST(UiToggle, PressFlipsAndReportsTheNewState) {
  UiFixture f;
  Toggle& t = f.widget<Toggle>("toggle");
  std::vector<bool> seen;
  t.addBinding("watch", [&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(t.pressAsPlayer());
  EXPECT_TRUE(t.pressAsPlayer());
  // The second press left the toggle off, so this is a real change and the silence is not just due
  // to an unchanged value.
  t.setIsOn(true);  // plain: silent
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(t.isOn());
}

TEST(UiInputField, LimitCountsCharactersAndBindingsRunInOrder) {
  UiFixture f;
  InputField& in = f.widget<InputField>("field");
  in.characterLimit = 4;
  in.password = true;
  std::vector<std::string> seen;
  in.addChangeBinding("change", [&](const std::string& s) { seen.push_back("change:" + s); });
  in.addEndEditBinding("end", [&](const std::string& s) { seen.push_back("end:" + s); });

  in.setTextAsPlayer("жёлтый");  // two-byte letters are never cut in half
  // The limit of 4 keeps four letters, which take eight bytes in UTF-8. A limit in bytes would
  // have kept only two.
  EXPECT_EQ(in.text(), "жёлт");
  // The mask has one star for each character, not for each byte, and the stored text stays
  // readable through text().
  EXPECT_EQ(in.displayText(), "****");
  in.setTextAsPlayer("жёлт");  // unchanged: only the end of the edit is reported
  EXPECT_EQ(seen, (std::vector<std::string>{"change:жёлт", "end:жёлт", "end:жёлт"}));
  // The plain setter applies the same limit but runs neither binding, so the count stays at 3.
  in.setText("abcdef");
  EXPECT_EQ(in.text(), "abcd");
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace cs::engine::testing
