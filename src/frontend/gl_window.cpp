#include "frontend/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frontend/frontend_options.h"

namespace cs::frontend {

bool displayAvailable() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

namespace {
int processCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  return cores > 0 ? cores : 1;
}
}  // namespace

// Past about twelve drawing threads only add processor time. On two cores the game's own thread
// and the X server take one of them for part of every frame; with a thread a core the drawing
// half waits for it, with two a core the other threads take up its share (the race's half view
// drew in 10.6 instead of 12.7 ms, the game loop 12.4 instead of 14.5, paired runs).
int softwareRendererThreads(int cores) {
  cores = std::max(cores, 1);
  if (cores <= 2) return cores * 2;
  return std::min(cores, 12);
}

int softwareRendererThreads() {
  return softwareRendererThreads(processCores());
}

std::unique_ptr<GlWindow> GlWindow::open(const FrontendOptions& options, std::string* error) {
  // A software renderer starts a drawing thread per core of the machine, even when the game may
  // run on fewer: past about twelve they only add processor time (on 15 cores twelve drew the
  // race's half view 8 % sooner than eight, for 4 % more processor time, and as soon as fifteen
  // for 5 % less); on two cores it wants two a core (see softwareRendererThreads). The player's
  // own setting holds. (The variable means nothing to a graphics card's driver.)
  const int cores = processCores();
  if (!std::getenv("LP_NUM_THREADS") && softwareRendererThreads(cores) != cores) {
    setenv("LP_NUM_THREADS", std::to_string(softwareRendererThreads(cores)).c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only shows pictures: the 3D view is drawn into a target with its own depth, and
  // its presenting pass and the widgets test none (a window-sized depth buffer is 3.7 MB on the
  // software renderer).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is needed";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // The window shows a plain dark frame at once, rather than nothing or old screen contents,
  // while the shaders, the fonts and the first scene's textures get ready (most of a second on
  // a software renderer).
  glViewport(0, 0, w->width(), w->height());
  glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  w->swap();
  return w;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GlWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

std::string GlWindow::rendererName() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return r ? r : "";
}

}  // namespace cs::frontend
