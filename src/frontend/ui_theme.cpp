#include "frontend/ui_theme.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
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
  if (baking_.valid()) baking_.wait();
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  if (context_) ImGui::DestroyContext(context_);
  // The context borrowed the atlas; it goes after the context.
  atlas_.reset();
}

void UiTheme::startBaking() {
  if (baking_.valid() || atlas_) return;
  // Only the atlas is touched here (no ImGui context, no OpenGL): it is baked while the renderer
  // builds its shaders on the main thread.
  baking_ = std::async(std::launch::async, [this] { return bake(); });
}

std::string UiTheme::bake() {
  auto atlas = std::make_unique<ImFontAtlas>();
  // Only as tall as the glyphs need (1665 rows at these sizes, not 2048): a fifth less memory,
  // here and in the driver's copy.
  atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  // Latin with its accents, Cyrillic, and the few signs the screens use.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x045F, 0x2010, 0x2027,
                                   0x20AC, 0x20AC, 0x2190, 0x2193, 0x25A0, 0x25CF, 0};
  for (int bold = 0; bold < 2; ++bold) {
    const std::string path = fontPath(bold == 1);
    if (!fileExists(path)) return "missing font " + path + " (install fonts-dejavu-core)";
    for (int i = 0; i < kSizes; ++i) {
      ImFontConfig cfg;
      cfg.OversampleH = i == 0 ? 2 : 1;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = false;
      ImFont* f = atlas->AddFontFromFileTTF(path.c_str(), kBakedSizes[i], &cfg, ranges);
      if (!f) return "cannot load " + path;
      (bold ? bold_ : regular_)[i] = f;
    }
  }
  if (!atlas->Build()) return "the fonts do not fit an atlas";
  // The fonts' files (a copy per size) were only needed to bake it.
  atlas->ClearInputData();
  atlas_ = std::move(atlas);
  return {};
}

bool UiTheme::init(std::string* error) {
  startBaking();
  const std::string baked = baking_.get();
  if (!baked.empty()) {
    if (error) *error = baked;
    return false;
  }
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext(atlas_.get());
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The software renderer pays for every triangle: no feathered edges on fills (the panels are
  // axis-aligned), and rounded corners in fewer steps.
  ImGuiStyle& style = ImGui::GetStyle();
  style.AntiAliasedFill = false;
  style.CircleTessellationMaxError = 1.2f;

  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    if (error) *error = "the ImGui OpenGL backend did not start";
    return false;
  }
  backend_ = true;
  // The backend's own atlas texture has four channels of which the glyphs use one: it is
  // replaced by a one-channel copy read as white with the glyph's coverage as alpha (a quarter
  // of the memory: 2 instead of 8 MB at these sizes). Until then the backend gets a one-texel
  // stand-in, so that its four-channel copy (8 MB, and as much again in the driver) is never
  // made before the first frame.
  ImFontAtlas& fonts = *io.Fonts;
  const int atlasWidth = fonts.TexWidth, atlasHeight = fonts.TexHeight;
  fonts.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
  fonts.TexPixelsRGBA32[0] = 0;
  fonts.TexWidth = fonts.TexHeight = 1;
  const bool made = ImGui_ImplOpenGL3_CreateDeviceObjects();
  fonts.TexWidth = atlasWidth;
  fonts.TexHeight = atlasHeight;
  IM_FREE(fonts.TexPixelsRGBA32);
  fonts.TexPixelsRGBA32 = nullptr;
  if (!made) {
    if (error) *error = "the ImGui OpenGL backend did not start";
    return false;
  }
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels) {
    if (error) *error = "the font atlas has no pixels";
    return false;
  }
  GLint lastTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The atlas is on the GPU now; its pixels in memory are not needed again.
  io.Fonts->ClearTexData();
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
