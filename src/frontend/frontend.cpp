#include "frontend/frontend.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "frontend/gl_window.h"
#include "platform/core/log.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unordered_set>

namespace cs::frontend {

Frontend::Frontend(engine::Engine& engine, GlWindow& window)
    : engine_(engine), window_(window), renderer_(engine) {}

// Both names stay zero until the first picture is kept. The GL context must still be current here.
Frontend::~Frontend() {
  if (widgets_.framebuffer) glDeleteFramebuffers(1, &widgets_.framebuffer);
  if (widgets_.texture) glDeleteTextures(1, &widgets_.texture);
}

namespace {

// Resize and copy rather than a range insert: GCC 12 at -O3 takes the insert after a clear for
// an overflow and stops the package build.
void appendBytes(std::vector<char>& out, const void* p, size_t n) {
  // An empty list's data pointer may be null, which memcpy must not be given even for zero bytes.
  if (n == 0) return;
  const size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, p, n);
}

// Copies the object's raw bytes, so T must be trivially copyable. Padding would be compared too,
// which is why describe adds a command's fields one by one.
template <typename T>
void append(std::vector<char>& out, const T& v) {
  appendBytes(out, &v, sizeof v);
}

// Everything that decides the pixels of the given lists: the window's size, the pictures they
// show (`stamp`) and every list's vertices, indices and commands.
void describe(const std::vector<ImDrawList*>& lists, uint64_t stamp, int w, int h,
              std::vector<char>& out) {
  out.clear();
  append(out, stamp);
  append(out, w);
  append(out, h);
  for (const ImDrawList* l : lists) {
    appendBytes(out, l->VtxBuffer.Data, size_t(l->VtxBuffer.Size) * sizeof(ImDrawVert));
    appendBytes(out, l->IdxBuffer.Data, size_t(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : l->CmdBuffer) {
      append(out, c.ClipRect);
      append(out, c.TextureId);
      append(out, c.VtxOffset);
      append(out, c.IdxOffset);
      append(out, c.ElemCount);
      append(out, c.UserCallback);
    }
  }
}

// The window pixels each triangle of the lists may touch: its box within its command's clip.
std::vector<PixelRect> triangleBoxes(const std::vector<ImDrawList*>& lists) {
  std::vector<PixelRect> out;
  for (const ImDrawList* l : lists)
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.UserCallback) continue;
      for (unsigned i = 0; i + 2 < c.ElemCount; i += 3) {
        float x0 = c.ClipRect.z, y0 = c.ClipRect.w, x1 = c.ClipRect.x, y1 = c.ClipRect.y;
        for (unsigned k = 0; k < 3; ++k) {
          const ImDrawVert& v = l->VtxBuffer[static_cast<int>(
              c.VtxOffset + l->IdxBuffer[static_cast<int>(c.IdxOffset + i + k)])];
          x0 = std::min(x0, v.pos.x);
          y0 = std::min(y0, v.pos.y);
          x1 = std::max(x1, v.pos.x);
          y1 = std::max(y1, v.pos.y);
        }
        x0 = std::max(x0, c.ClipRect.x);
        y0 = std::max(y0, c.ClipRect.y);
        x1 = std::min(x1, c.ClipRect.z);
        y1 = std::min(y1, c.ClipRect.w);
        if (x0 < x1 && y0 < y1)
          out.push_back({static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))});
      }
    }
  return out;
}

// The draw data of some of the frame's lists.
void render(const ImDrawData& all, const std::vector<ImDrawList*>& lists) {
  if (lists.empty()) return;
  ImDrawData part = all;
  part.CmdLists = const_cast<ImDrawList**>(lists.data());
  part.CmdListsCount = static_cast<int>(lists.size());
  part.TotalVtxCount = part.TotalIdxCount = 0;
  for (const ImDrawList* l : lists) {
    part.TotalVtxCount += l->VtxBuffer.Size;
    part.TotalIdxCount += l->IdxBuffer.Size;
  }
  ImGui_ImplOpenGL3_RenderDrawData(&part);
}

}  // namespace

void Frontend::drawWidgets(int w, int h) {
  ImDrawData* data = ImGui::GetDrawData();
  // The drawer puts the widgets that stay the same in the background list: those are kept as a
  // picture while they do, and the changing rest is drawn over the window every frame.
  std::vector<ImDrawList*> steady, changing;
  for (int i = 0; i < data->CmdListsCount; ++i)
    (data->CmdLists[i] == ImGui::GetBackgroundDrawList() ? steady : changing)
        .push_back(data->CmdLists[i]);
  WidgetCache& c = widgets_;
  describe(steady, renderer_.pictureStamp(), w, h, c.now);
  const bool same = widgetPicture_ && !steady.empty() && c.now == c.last;
  std::swap(c.now, c.last);
  if (!same) c.valid = false;
  lastFromPicture_ = same && renderer_.viewWaiting();
  if (lastFromPicture_) {
    if (!c.valid) {
      if (!c.framebuffer || c.width != w || c.height != h) {
        if (!c.framebuffer) {
          glGenFramebuffers(1, &c.framebuffer);
          glGenTextures(1, &c.texture);
        }
        c.width = w;
        c.height = h;
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
      }
      // Drawn over transparent black, ImGui's blending leaves colour premultiplied by coverage.
      glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
      glViewport(0, 0, w, h);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      render(*data, steady);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      c.valid = true;
      c.tiles = coveredTiles(triangleBoxes(steady), w, h, kWidgetTile);
      ++c.tilesVersion;
    }
    renderer_.presentView(w, h, c.texture, &c.tiles, c.tilesVersion);
    ++c.framesLaidOver;
    glViewport(0, 0, w, h);
    render(*data, changing);
    return;
  }
  // The steady widgets change: the view first, then each widget drawn over it.
  renderer_.presentView(w, h, 0);
  glViewport(0, 0, w, h);
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

bool Frontend::init(bool withAudio, std::string* error) {
  // The fonts bake on another thread while the renderer builds its shaders here.
  theme_.startBaking();
  // On either failure `ready_` stays false, so present returns at once.
  if (!renderer_.init(error)) return false;
  if (!theme_.init(error)) return false;
  drawer_ = std::make_unique<UiDrawer>(theme_, renderer_.cache());
  if (withAudio) audio_.open();
  checkGl("start-up");
  ready_ = true;
  return true;
}

// glGetError hands back one error per call, hence the loop. The first five errors overall are
// logged; later ones are only counted.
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
  // ImGui needs a time step above zero, so a frame without elapsed time counts as a sixtieth of a
  // second.
  io.DeltaTime = t.unscaledDeltaTime > 0 ? t.unscaledDeltaTime : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  drawer_->draw(layout_, interaction_);
  ImGui::Render();
  drawWidgets(w, h);
  checkGl("the widgets");
  if (timing) {
    glFinish();
    static double sceneMs = 0, uiMs = 0;
    static int n = 0;
    sceneMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    uiMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    // Logs averages over 60 frames, then starts again: 300 ms of scene time in total is reported
    // as 5 ms.
    if (++n == 60) {
      log::info("frame: scene ", sceneMs / n, " ms, widgets ", uiMs / n, " ms, ",
                renderer_.lastDrawCalls(), " draws, ", ImGui::GetDrawData()->TotalIdxCount / 3,
                " widget triangles, widgets from their picture in ", widgets_.framesLaidOver,
                " frames");
      widgets_.framesLaidOver = 0;
      sceneMs = uiMs = 0;
      n = 0;
    }
  }
}

void Frontend::present(engine::Scene& scene) {
  if (!ready_) return;
  draw(scene, true);
  audio_.update(engine_, scene);
  releaseUnusedMemory(scene);
}

// A race builds every course and car model and keeps the chosen ones; the others' objects go at
// its start but their meshes would stay in the registry to the end of the scene (about 14 MiB).
// Once the scene has drawn two frames those are gone, and every mesh no renderer holds is let go.
// After that the heap's free pages go back to the system every two seconds.
void Frontend::releaseUnusedMemory(engine::Scene& scene) {
  engine::MeshRegistry& meshes = engine_.meshes();
  if (meshes.generation() != sweptGeneration_ && ++framesOfScene_ >= 2) {
    std::unordered_set<uint32_t> drawn;
    for (const engine::MeshRenderer* r : scene.componentsOfType<engine::MeshRenderer>()) {
      drawn.insert(r->mesh().id);
      drawn.insert(r->smallMesh().id);
    }
    meshes.releaseSceneOwnedExcept(drawn);
    // What the old scene and the build left free goes back to the system, not only to the heap.
    returnFreeMemory();
    sweptGeneration_ = meshes.generation();
    framesOfScene_ = 0;
  } else if (++framesSinceTrim_ >= kTrimFrames) {
    // The renderer's per-frame buffers (about 10 MB on the software renderer) land in new places
    // of the heap as it fragments, and its free pages would stay counted to the process.
    returnFreeMemory();
  }
}

void Frontend::returnFreeMemory() {
  framesSinceTrim_ = 0;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// With `interact` off the time step is zero and the pointer is not consulted, but the widgets'
// kept description is still updated.
Picture Frontend::capture(engine::Scene& scene) {
  draw(scene, false);
  return readBack();
}

Picture Frontend::readBack() const {
  return readFramebuffer(window_.width(), window_.height());
}

}  // namespace cs::frontend
