#pragma once
// The game's look for widgets: palette, fonts (DejaVu Sans, regular and bold, baked at a few
// sizes) and the ImGui context that draws them.

#include <future>
#include <memory>
#include <string>

struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;

namespace cs::frontend {

namespace theme {
// 0xAABBGGRR, as ImGui packs colours.
inline constexpr unsigned kAccent = 0xFF1A7AFFu;  // warm orange
inline constexpr unsigned kAccentDark = 0xFF0F4FB8u;
inline constexpr unsigned kFieldBack = 0xE0141210u;
inline constexpr unsigned kTrack = 0xC0201C18u;
inline constexpr unsigned kBorder = 0x40FFFFFFu;
inline constexpr unsigned kShadow = 0x70000000u;
inline constexpr unsigned kPlaceholder = 0xFF8A8A8Au;
inline constexpr float kRadius = 10;  // canvas units
}  // namespace theme

class UiTheme {
 public:
  UiTheme() = default;
  ~UiTheme();
  UiTheme(const UiTheme&) = delete;
  UiTheme& operator=(const UiTheme&) = delete;

  // Starts baking the fonts' atlas on another thread (init waits for it, or bakes it itself).
  void startBaking();
  // Creates the ImGui context on the baked fonts and starts the OpenGL 3 backend.
  bool init(std::string* error);
  // The baked font that draws `pixels`-high text best.
  ImFont* font(float pixels, bool bold) const;

 private:
  // The atlas with the fonts; an empty text, or why it could not be made.
  std::string bake();

  ImGuiContext* context_ = nullptr;
  bool backend_ = false;
  std::unique_ptr<ImFontAtlas> atlas_;
  std::future<std::string> baking_;
  unsigned fontTexture_ = 0;
  static constexpr int kSizes = 3;
  ImFont* regular_[kSizes] = {};
  ImFont* bold_[kSizes] = {};
};

// Where the font files live (the system's DejaVu fonts).
std::string fontPath(bool bold);

}  // namespace cs::frontend
