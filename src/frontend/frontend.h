#pragma once
// The window's presenter: after each frame's logic it draws the scene's cameras, lets the
// pointer work the widgets, draws them, and tells the mixer what should sound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/audio_mixer.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/ui_drawer.h"
#include "frontend/ui_interaction.h"
#include "frontend/ui_layout.h"
#include "frontend/ui_theme.h"
#include "frontend/widget_tiles.h"
#include "platform/engine/engine.h"

namespace cs::frontend {

class GlWindow;

class Frontend : public engine::Presenter {
 public:
  // `window` gives the drawable size; the GL context must be current.
  Frontend(engine::Engine& engine, GlWindow& window);
  ~Frontend() override;

  // Programs, fonts and (when asked) the sound device. False with the reason.
  bool init(bool withAudio, std::string* error);
  void present(engine::Scene& scene) override;
  // Draws the current scene again without touching its widgets, and reads it back.
  Picture capture(engine::Scene& scene);
  // The frame just presented, read back before the swap.
  Picture readBack() const;

  // Whether unchanged widgets may be shown from their kept picture (on by default), and whether
  // the last frame did so.
  void setWidgetPicture(bool on) { widgetPicture_ = on; }
  bool lastWidgetsFromPicture() const { return lastFromPicture_; }

  // OpenGL errors seen since the start (each is logged once per kind).
  int glErrors() const { return glErrors_; }
  UiInteraction& ui() { return interaction_; }
  const UiLayout& layout() const { return layout_; }
  SceneRenderer& renderer() { return renderer_; }
  AudioMixer& audio() { return audio_; }

 private:
  void draw(engine::Scene& scene, bool interact);
  void checkGl(const char* where);
  void drawWidgets(int w, int h);
  void releaseUnusedMemory(engine::Scene& scene);
  // Hands the heap's free pages back to the system (about 1.5 ms on a race's heap).
  void returnFreeMemory();
  // Two seconds at 60 frames a second.
  static constexpr int kTrimFrames = 120;
  // The widgets' picture is laid over the view by tiles of this many pixels a side that it
  // touches.
  static constexpr int kWidgetTile = 16;

  engine::Engine& engine_;
  GlWindow& window_;
  SceneRenderer renderer_;
  UiTheme theme_;
  UiLayout layout_;
  UiInteraction interaction_;
  std::unique_ptr<UiDrawer> drawer_;
  AudioMixer audio_;
  int glErrors_ = 0;
  bool ready_ = false;
  // The widgets' picture, kept while they draw exactly the same from frame to frame: then the
  // last pass lays it over the 3D view instead of drawing every widget again.
  struct WidgetCache {
    unsigned framebuffer = 0, texture = 0;
    int width = 0, height = 0;
    bool valid = false;
    int framesLaidOver = 0;        // frames shown from the picture (CS_FRONTEND_TIMING)
    std::vector<char> last, now;   // what the widgets drew: vertices, indices, commands
    std::vector<PixelRect> tiles;  // where the picture has anything to show
    uint64_t tilesVersion = 0;
  };
  WidgetCache widgets_;
  bool widgetPicture_ = true;
  bool lastFromPicture_ = false;
  // The mesh registry's generation whose undrawn meshes went, and frames drawn of the current.
  uint64_t sweptGeneration_ = ~uint64_t{0};
  int framesOfScene_ = 0;
  int framesSinceTrim_ = 0;
};

}  // namespace cs::frontend
