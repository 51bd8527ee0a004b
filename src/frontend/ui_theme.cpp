#include "frontend/ui_theme.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdio>

namespace cs::frontend {

namespace {
constexpr float kBakedSizes[] = {20, 34, 52};

bool fileExists(const std::string& p) {
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}
}  // namespace

std::string fontPath(bool bold) {
  const std::string dir = "/usr/share/fonts/truetype/dejavu/";
  return dir + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

UiTheme::~UiTheme() {
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  if (context_) ImGui::DestroyContext(context_);
}

bool UiTheme::init(std::string* error) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The software renderer pays for every triangle: no feathered edges on fills (the panels are
  // axis-aligned), and rounded corners in fewer steps.
  ImGuiStyle& style = ImGui::GetStyle();
  style.AntiAliasedFill = false;
  style.CircleTessellationMaxError = 1.2f;

  // Latin with its accents, Cyrillic, and the few signs the screens use.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x045F, 0x2010, 0x2027,
                                   0x20AC, 0x20AC, 0x2190, 0x2193, 0x25A0, 0x25CF, 0};
  for (int bold = 0; bold < 2; ++bold) {
    const std::string path = fontPath(bold == 1);
    if (!fileExists(path)) {
      if (error) *error = "missing font " + path + " (install fonts-dejavu-core)";
      return false;
    }
    for (int i = 0; i < kSizes; ++i) {
      ImFontConfig cfg;
      cfg.OversampleH = i == 0 ? 2 : 1;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = false;
      ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), kBakedSizes[i], &cfg, ranges);
      if (!f) {
        if (error) *error = "cannot load " + path;
        return false;
      }
      (bold ? bold_ : regular_)[i] = f;
    }
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    if (error) *error = "the ImGui OpenGL backend did not start";
    return false;
  }
  backend_ = true;
  // The atlas is on the GPU now; its pixels in memory (several MB) are not needed again.
  if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    if (error) *error = "the ImGui OpenGL backend has no font texture";
    return false;
  }
  io.Fonts->ClearTexData();
  // The fonts' files (a copy per size) were only needed to bake the atlas.
  io.Fonts->ClearInputData();
  return true;
}

ImFont* UiTheme::font(float pixels, bool bold) const {
  ImFont* const* set = bold ? bold_ : regular_;
  for (int i = 0; i < kSizes; ++i) {
    if (kBakedSizes[i] >= pixels * 0.85f) return set[i];
  }
  return set[kSizes - 1];
}

}  // namespace cs::frontend
