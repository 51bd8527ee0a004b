#pragma once
// A small offscreen window with the frontend attached to a game or a bare engine, for drawing
// frames and comparing them with the reference pictures in tests/data/frontend.
//
// Regenerate the references (after a deliberate change of the look):
//   CS_UPDATE_REFERENCES=1 ctest --test-dir build/<dir> -R Frontend
// Pictures that do not match are written next to the test binary as <name>.actual.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game.h"
#include "frontend/frontend.h"
#include "frontend/frontend_options.h"
#include "frontend/gl_window.h"
#include "frontend/screenshot.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "scenes/scene_catalog.h"

namespace cs::frontend::testing {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 180;

// The picture's difference from the reference: mean absolute difference per channel, and the
// share of pixels off by more than a visible step.
struct Difference {
  double mean = 0;
  double badShare = 0;
  bool sameSize = false;
};

inline Difference compare(const Picture& a, const Picture& b) {
  Difference d;
  d.sameSize = a.width == b.width && a.height == b.height && !a.rgba.empty();
  if (!d.sameSize) return d;
  double sum = 0;
  size_t bad = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 40) ++bad;
  }
  const size_t pixels = a.rgba.size() / 4;
  d.mean = sum / double(pixels * 3);
  d.badShare = double(bad) / double(pixels);
  return d;
}

// Fails the test when `p` differs from the named reference beyond the tolerance.
inline void expectMatchesReference(const Picture& p, const std::string& name) {
  // Looking at the screens: CS_FRONTEND_SHOTS=DIR (with CS_FRONTEND_SIZE=1280x720) saves each
  // picture there instead of comparing.
  if (const char* dir = std::getenv("CS_FRONTEND_SHOTS")) {
    writePng(p, std::string(dir) + "/" + name + ".png", nullptr);
    return;
  }
  const std::string ref = std::string(COUNTERSTEER_TEST_DATA) + "/frontend/" + name + ".png";
  if (std::getenv("CS_UPDATE_REFERENCES")) {
    std::string why;
    ASSERT_TRUE(writePng(p, ref, &why)) << why;
    return;
  }
  Picture expected;
  ASSERT_TRUE(readPng(ref, expected))
      << "no reference " << ref << " (make it with CS_UPDATE_REFERENCES=1)";
  const Difference d = compare(p, expected);
  const bool ok = d.sameSize && d.mean < 2.5 && d.badShare < 0.01;
  if (!ok) writePng(p, name + ".actual.png", nullptr);
  EXPECT_TRUE(ok) << name << ": mean difference " << d.mean << ", " << d.badShare * 100
                  << "% of pixels far off; the picture is in " << name << ".actual.png";
}

inline std::unique_ptr<GlWindow> openTestWindow(int w, int h) {
  if (const char* size = std::getenv("CS_FRONTEND_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
  // No display here: SDL's offscreen driver gives the same GL through EGL.
  if (!displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  FrontendOptions o;
  o.width = w;
  o.height = h;
  o.vsync = false;
  o.resizable = false;
  o.audio = false;
  std::string why;
  auto window = GlWindow::open(o, &why);
  EXPECT_TRUE(window) << why;
  return window;
}

// The game (the real scene table) over an in-memory store, drawn in a small window.
class GameHarness {
 public:
  explicit GameHarness(int w = kWidth, int h = kHeight,
                       scenes::SceneCatalog catalog = scenes::gameScenes())
      : game_(store_, std::move(catalog)) {
    window_ = openTestWindow(w, h);
    if (!window_) return;
    frontend_ = std::make_unique<Frontend>(game_.engine(), *window_);
    std::string why;
    ready_ = frontend_->init(false, &why);
    EXPECT_TRUE(ready_) << why;
    game_.engine().setPresenter(frontend_.get());
    EXPECT_TRUE(game_.start());
  }
  ~GameHarness() { game_.engine().setPresenter(nullptr); }

  bool ready() const { return ready_; }
  engine::Engine& engine() { return game_.engine(); }
  engine::Scene& scene() { return *game_.engine().scene(); }
  Frontend& frontend() { return *frontend_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game_.engine().runFrame(1.0f / 60.0f);
  }
  Picture picture() { return frontend_->readBack(); }

  // Clicks the widget registered under `name` with the mouse, through the engine's input: the
  // pointer moves onto it, goes down for a frame and comes up the next.
  bool click(const std::string& name) {
    engine::SceneObject* o = scene().registry().object(name);
    if (!o) return false;
    const UiNode* n = frontend_->layout().find(o);
    if (!n) return false;
    const Vec2 p{n->rect.x + n->rect.width * 0.5f,
                 float(window_->height()) - (n->rect.y + n->rect.height * 0.5f)};
    engine::Input& in = game_.engine().input();
    in.setMousePosition(p);
    frames(1);
    in.setMouseButton(engine::MouseButton::Left, true);
    frames(1);
    in.setMouseButton(engine::MouseButton::Left, false);
    frames(1);
    return true;
  }
  std::string field(const std::string& name) {
    const engine::FieldGetter* f = scene().registry().field(name);
    return f ? (*f)() : "<none>";
  }

 private:
  store::MemoryStore store_;
  app::Game game_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Frontend> frontend_;
  bool ready_ = false;
};

}  // namespace cs::frontend::testing
