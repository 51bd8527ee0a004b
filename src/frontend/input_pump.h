#pragma once
// Step 1 of a windowed frame: SDL's events become the engine's input state (keys, mouse, touch,
// typed text, gamepad axes), and the window's own requests (close, fullscreen) are noted.

#include <SDL.h>

#include <vector>

#include "platform/core/math.h"

namespace cs::engine {
class Input;
enum class Key;
}  // namespace cs::engine

namespace cs::frontend {

class GlWindow;

// The engine key for an SDL scancode, or Key::None.
engine::Key keyFromScancode(SDL_Scancode code);

class InputPump {
 public:
  explicit InputPump(GlWindow& window);
  ~InputPump();
  InputPump(const InputPump&) = delete;
  InputPump& operator=(const InputPump&) = delete;

  void pump(engine::Input& in);
  bool closeRequested() const { return close_; }
  // The window went to the background (minimised) or came back; the app pauses the game.
  bool minimized() const { return minimized_; }

 private:
  void handle(const SDL_Event& e, engine::Input& in);
  // Window coordinates (top-left) to drawable pixels with the origin at the bottom left.
  Vec2 toPixels(float x, float y) const;

  GlWindow& window_;
  std::vector<SDL_GameController*> pads_;
  bool close_ = false;
  bool minimized_ = false;
  float mouseDx_ = 0, mouseDy_ = 0;
};

}  // namespace cs::frontend
