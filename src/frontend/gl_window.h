#pragma once
// The SDL window with its OpenGL 3.3 core context (GLX under X11, EGL under the offscreen
// driver). One per run.

#include <memory>
#include <string>

struct SDL_Window;

namespace cs::frontend {

struct FrontendOptions;

class GlWindow {
 public:
  // Nullptr (and the reason in `error`) when there is no display or no GL 3.3.
  static std::unique_ptr<GlWindow> open(const FrontendOptions& options, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  // The drawable's size in pixels (may differ from the window's on high-density screens).
  int width() const;
  int height() const;
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  void swap();
  // "llvmpipe (LLVM ...)" and the like.
  std::string rendererName() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

// The drawing threads a software renderer gets for `cores` cores this process may run on, unless
// the player set LP_NUM_THREADS: two a core on two cores or fewer, at most twelve on more than
// twelve, else one a core (the renderer's own choice, left to it).
int softwareRendererThreads(int cores);
// The same for the cores this process may run on now.
int softwareRendererThreads();

// True when a window could open: a display, or an SDL video driver chosen explicitly.
bool displayAvailable();

}  // namespace cs::frontend
