/*
 * Checks how input state changes from frame to frame and which requests the application passes on
 * to its handlers. The input tests feed raw events into an Input and call endFrame as the frame
 * boundary, so the order of event, check and endFrame is what they test. The application tests
 * install lambdas as launcher and screenshot handler, then judge by the return value and by what
 * the lambda received.
 */
#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/input.h"

namespace cs::engine {
namespace {

TEST(Input, EdgesLastOneFrameAndHeldKeysStay) {
  Input in;
  in.setKey(Key::W, true);
  EXPECT_TRUE(in.getKey(Key::W));
  EXPECT_TRUE(in.getKeyDown(Key::W));
  in.setKey(Key::W, true);  // a repeat is no new press
  in.endFrame();
  EXPECT_TRUE(in.getKey(Key::W));
  EXPECT_FALSE(in.getKeyDown(Key::W));
  in.setKey(Key::W, false);
  EXPECT_TRUE(in.getKeyUp(Key::W));
  EXPECT_FALSE(in.getKey(Key::W));
  in.endFrame();
  EXPECT_FALSE(in.getKeyUp(Key::W));

  in.setMouseButton(MouseButton::Left, true);
  EXPECT_TRUE(in.getMouseButtonDown(MouseButton::Left));
  in.endFrame();
  EXPECT_TRUE(in.getMouseButton(MouseButton::Left));
  EXPECT_FALSE(in.getMouseButtonDown(MouseButton::Left));
}

TEST(Input, AxesHoldUntilChanged) {
  Input in;
  EXPECT_EQ(in.getAxis(kAxisVertical), 0);
  in.setAxis(kAxisVertical, 0.75f);
  // An axis is a level, not an edge, so its value must survive the frame boundary that clears the
  // down and up flags.
  in.endFrame();
  EXPECT_EQ(in.getAxis("Vertical"), 0.75f);
}

TEST(Input, TouchPhasesRunBeganMovedStationaryEnded) {
  Input in;
  in.touchBegan(3, {10, 10});
  in.touchMoved(3, {12, 10});  // still Began in its first frame
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.endFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.touchMoved(3, {20, 15});
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  // The delta runs from the last position, {20, 15} - {12, 10} = {8, 5}. The move in the Began
  // frame therefore updated the position even though it left the phase alone.
  EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{8, 5}));
  in.endFrame();
  in.touchEnded(3);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame in which it ended; this call drops it.
  in.endFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, KeyNamesRoundTrip) {
  // Starts at 1 and stops before Count, so value 0 is left out of the round trip.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    auto key = static_cast<Key>(k);
    EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
  }
  EXPECT_EQ(keyFromName("escape"), Key::Escape);
  EXPECT_EQ(keyFromName("nope"), Key::None);
}

TEST(Application, OpensOnlyWebAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/page?x=1", true},
      {"http://example.org", true},
      {"HTTPS://Example.org", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"example.org", false},
      {"", false},
  };
  for (auto [url, ok] : cases) {
    Application app;
    std::vector<std::string> launched;
    app.setLauncher([&](const std::string& u) { launched.push_back(u); });
    EXPECT_EQ(app.openUrl(url), ok) << url;
    // A refused address must neither reach the launcher nor be recorded. A new Application for
    // each case keeps both counts at 0 or 1.
    EXPECT_EQ(launched.size(), ok ? 1u : 0u) << url;
    EXPECT_EQ(app.openedUrls().size(), ok ? 1u : 0u) << url;
  }
}

TEST(Application, ScreenshotNeedsAHandler) {
  Application app;
  std::string why;
  EXPECT_FALSE(app.screenshot("x.png", &why));
  EXPECT_FALSE(why.empty());
  app.setScreenshotHandler([](const std::string& f, std::string*) { return f == "x.png"; });
  EXPECT_TRUE(app.screenshot("x.png", &why));
}

}  // namespace
}  // namespace cs::engine
