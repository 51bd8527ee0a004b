#include "frontend/frontend.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "frontend/gl_window.h"
#include "platform/core/log.h"
#include "platform/engine/scene.h"

#include <chrono>
#include <cstdlib>

namespace cs::frontend {

Frontend::Frontend(engine::Engine& engine, GlWindow& window)
    : engine_(engine), window_(window), renderer_(engine) {}

Frontend::~Frontend() = default;

bool Frontend::init(bool withAudio, std::string* error) {
  // The fonts bake on another thread while the renderer builds its shaders here.
  theme_.startBaking();
  if (!renderer_.init(error)) return false;
  if (!theme_.init(error)) return false;
  drawer_ = std::make_unique<UiDrawer>(theme_, renderer_.cache());
  if (withAudio) audio_.open();
  checkGl("start-up");
  ready_ = true;
  return true;
}

void Frontend::checkGl(const char* where) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (++glErrors_ <= 5) log::warn("OpenGL error 0x", std::hex, e, std::dec, " in ", where);
  }
}

void Frontend::draw(engine::Scene& scene, bool interact) {
  const int w = window_.width(), h = window_.height();
  const engine::Time& t = engine_.time();
  // CS_FRONTEND_TIMING=1 logs where the frame time goes (each stage finished before the next).
  static const bool timing = std::getenv("CS_FRONTEND_TIMING") != nullptr;
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  renderer_.render(scene, w, h, interact ? t.deltaTime : 0.0f);
  checkGl("the scene");
  if (timing) glFinish();
  const auto t1 = Clock::now();

  layout_.build(scene, w, h);
  if (interact) {
    const int clicks = interaction_.update(scene, engine_.input(), layout_, h, t.unscaledTime);
    if (clicks > 0) audio_.playClick();
    // A click may have shown or hidden widgets: draw what the player will see next.
    if (clicks > 0) layout_.build(scene, w, h);
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = t.unscaledDeltaTime > 0 ? t.unscaledDeltaTime : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  drawer_->draw(layout_, interaction_);
  ImGui::Render();
  glViewport(0, 0, w, h);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  checkGl("the widgets");
  if (timing) {
    glFinish();
    static double sceneMs = 0, uiMs = 0;
    static int n = 0;
    sceneMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    uiMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    if (++n == 60) {
      log::info("frame: scene ", sceneMs / n, " ms, widgets ", uiMs / n, " ms, ",
                renderer_.lastDrawCalls(), " draws, ", ImGui::GetDrawData()->TotalIdxCount / 3,
                " widget triangles");
      sceneMs = uiMs = 0;
      n = 0;
    }
  }
}

void Frontend::present(engine::Scene& scene) {
  if (!ready_) return;
  draw(scene, true);
  audio_.update(engine_, scene);
}

Picture Frontend::capture(engine::Scene& scene) {
  draw(scene, false);
  return readBack();
}

Picture Frontend::readBack() const {
  return readFramebuffer(window_.width(), window_.height());
}

}  // namespace cs::frontend
