// The pointer and the keyboard against the widgets, through the engine's input, with no window:
// layout on any window shape, clicks, blocking, sliders and typing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui_interaction.h"
#include "frontend/ui_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"

namespace cs::frontend {
namespace {

using namespace engine;

// Each test gets a fresh engine with an empty scene and a canvas. Tests add widgets, feed input
// through frame or click, and read the names of the clicked buttons from log_.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : engine_(store_) {
    // The builder adds nothing and reports success, which leaves scene 0 empty. It has to be set
    // before the load, and scene() can only be used after it.
    engine_.setSceneBuilder([](int, Scene&) { return true; });
    engine_.loadSceneNow(0);
    canvas_ = &scene().create("Canvas");
    canvas_->addComponent<Canvas>();
    canvas_->addComponent<UiRect>().stretch();
  }
  Scene& scene() { return *engine_.scene(); }
  Input& input() { return engine_.input(); }

  // With anchor and pivot both at the top left, at is the widget's top left corner: {100, 100}
  // with size {200, 100} covers x 100 to 300 and y 100 to 200. Without a parent it goes on the
  // canvas.
  SceneObject& widget(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene().create(name, parent ? parent : canvas_);
    o.addComponent<UiRect>().place({0, 0}, at, size);
    o.getComponent<UiRect>()->pivot = {0, 0};
    return o;
  }
  Button& button(const std::string& name, Vec2 at, Vec2 size = {200, 100}) {
    SceneObject& o = widget(name, at, size);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    b.addBinding(name, [this, name] { log_.push_back(name); });
    return b;
  }
  // One frame of the widgets with the pointer at canvas point p (window = canvas, 1920 x 1080).
  void frame(Vec2 p, bool down) {
    // Input counts y from the bottom and the canvas from the top, so canvas y 150 is sent as 930.
    input().setMousePosition({p.x, kCanvasHeight - p.y});
    input().setMouseButton(MouseButton::Left, down);
    layout_.build(scene(), 1920, 1080);
    ui_.update(scene(), input(), layout_, 1080, 0);
    // Closes the frame after the widgets have read it, so the next call's button state counts as a
    // new frame.
    input().endFrame();
  }
  // Hover, press and release each take a frame of their own, because a click is a change between
  // frames.
  void click(Vec2 p) {
    frame(p, false);
    frame(p, true);
    frame(p, false);
  }

  // Declared before engine_, which is constructed with it: members are built in this order and
  // destroyed in reverse.
  store::MemoryStore store_;
  Engine engine_;
  SceneObject* canvas_ = nullptr;
  UiLayout layout_;
  UiInteraction ui_;
  std::vector<std::string> log_;
};

// For 1080 x 1080 the ratios are 1080 / 1920 = 0.5625 and 1, so the scale is 0.5625 and the height
// grows to 1080 / 0.5625 = 1920.
TEST(CanvasMapping, ScalesBySmallerRatioAndGrowsTheOtherSide) {
  struct Case {
    int w, h;
    float scale, width, height;
  } cases[] = {
      {1920, 1080, 1, 1920, 1080},
      {1280, 720, 2.0f / 3, 1920, 1080},
      {2560, 1080, 1, 2560, 1080},
      {1080, 1080, 0.5625f, 1920, 1920},
  };
  for (const Case& c : cases) {
    CanvasMapping m = canvasMapping(c.w, c.h);
    EXPECT_NEAR(m.scale, c.scale, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(m.width, c.width, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(m.height, c.height, 0.5f) << c.w << "x" << c.h;
  }
}

TEST_F(UiFixture, StretchedPanelsFillAndPinnedWidgetsKeepTheirEdge) {
  SceneObject& back = scene().create("Back", canvas_);
  back.addComponent<UiRect>().stretch();
  SceneObject& corner = scene().create("Corner", canvas_);
  corner.addComponent<UiRect>().place({1, 0}, {-100, 60}, {200, 120});
  layout_.build(scene(), 2560, 1080);  // wider than the canvas
  const Rect b = layout_.find(&back)->rect;
  EXPECT_FLOAT_EQ(b.width, 2560);
  EXPECT_FLOAT_EQ(b.height, 1080);
  const Rect c = layout_.find(&corner)->rect;
  EXPECT_FLOAT_EQ(c.x + c.width, 2560 - 100);  // as far from the right edge as on the canvas
  EXPECT_FLOAT_EQ(c.width, 200);               // and still its own size
}

TEST_F(UiFixture, AClickRunsTheButtonThatIsReallyThere) {
  button("A", {100, 100});
  Button& hidden = button("Hidden", {400, 100});
  hidden.object().setActive(false);
  Button& dead = button("Dead", {700, 100});
  dead.interactable = false;
  button("Covered", {1000, 100});
  // Created after the button and spanning x 950 to 1350, y 50 to 350, so it lies over the point
  // clicked at {1050, 150}.
  SceneObject& cover = widget("Cover", {950, 50}, {400, 300});
  cover.addComponent<RectPanel>().color = {0, 0, 0, 0.8f};
  SceneObject& glass = widget("SeeThrough", {50, 50}, {300, 300});
  // With an alpha of 0 the panel must let the click through to A, although it lies on top.
  glass.addComponent<RectPanel>().color = {0, 0, 0, 0};

  click({150, 150});   // A, under a see-through container
  click({450, 150});   // hidden
  click({750, 150});   // not interactable
  click({1050, 150});  // under a panel
  EXPECT_EQ(log_, std::vector<std::string>{"A"});
}

TEST_F(UiFixture, PressAndReleaseMustBothBeOnTheButton) {
  Button& b = button("B", {100, 100});
  // A label on the button takes the click for it.
  SceneObject& label = scene().create("Label", &b.object());
  label.addComponent<UiRect>().stretch();
  label.addComponent<Text>("Go");
  frame({150, 150}, true);
  frame({900, 900}, false);  // dragged off before letting go
  EXPECT_TRUE(log_.empty());
  // A full click afterwards must count exactly once, so the abandoned press leaves nothing behind.
  click({150, 150});
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(UiFixture, ATouchClicksLikeTheMouse) {
  button("T", {100, 100});
  layout_.build(scene(), 1920, 1080);
  // The finger goes down and up in separate frames. One layout serves both updates, as nothing
  // moves between them.
  input().touchBegan(1, {150, kCanvasHeight - 150});
  ui_.update(scene(), input(), layout_, 1080, 0);
  input().endFrame();
  input().touchEnded(1);
  ui_.update(scene(), input(), layout_, 1080, 0);
  input().endFrame();
  EXPECT_EQ(log_, std::vector<std::string>{"T"});
}

TEST_F(UiFixture, DraggingASliderSetsItsValueAsThePlayer) {
  SceneObject& o = widget("S", {100, 100}, {1000, 100});
  Slider& s = o.addComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> seen;
  s.addBinding("seen", [&](float v) { seen.push_back(v); });
  frame({150, 150}, true);   // the left end (inside the knob's half)
  frame({600, 150}, true);   // the middle
  // The drag holds on outside the slider, and the value stops at the maximum.
  frame({2000, 150}, true);  // past the right end
  frame({2000, 150}, false);
  EXPECT_FLOAT_EQ(s.value(), 10);
  ASSERT_GE(seen.size(), 2u);
  // The slider spans x 100 to 1100, so 600 is its middle and gives 5. It is the last but one value
  // seen, which also means that letting go at 10 must not report 10 again.
  EXPECT_NEAR(seen[seen.size() - 2], 5, 0.01);
}

TEST_F(UiFixture, TypingGoesIntoTheFocusedFieldAndEndsWithReturn) {
  SceneObject& o = widget("F", {100, 100}, {600, 100});
  InputField& f = o.addComponent<InputField>();
  f.characterLimit = 4;
  std::vector<std::string> ended, changes;
  f.addEndEditBinding("ended", [&](const std::string& t) { ended.push_back(t); });
  f.addChangeBinding("changed", [&](const std::string& t) { changes.push_back(t); });
  click({150, 150});
  input().addTypedText("abcdef");  // over the limit
  frame({150, 150}, false);
  input().setKey(Key::Backspace, true);
  frame({150, 150}, false);
  input().setKey(Key::Backspace, false);
  // The typing reaches the field (and what shows its rules) at once; the edit has not ended.
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(changes, (std::vector<std::string>{"abcd", "abc"}));
  EXPECT_TRUE(ended.empty());
  input().setKey(Key::Return, true);
  frame({150, 150}, false);
  input().setKey(Key::Return, false);
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});

  // Escape puts back the text the field had before, and ends nothing.
  click({150, 150});
  input().addTypedText("z");
  frame({150, 150}, false);
  EXPECT_EQ(f.text(), "abcz");
  input().setKey(Key::Escape, true);
  frame({150, 150}, false);
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});
}

}  // namespace
}  // namespace cs::frontend
