#pragma once
// The game's sounds, made from nothing at the output rate: an engine from revolutions and
// throttle, tyre squeal, the fuel pump, interface clicks and a music loop. Each voice keeps its
// own phase so parameters may change between blocks without clicks.

#include <cstdint>
#include <string_view>

namespace cs::frontend {

// What an audio source's clip name asks for. Unknown names stay silent.
enum class Sound { None, Engine, Squeal, Refuel, Click, Music };
Sound soundFromClip(std::string_view clip);

struct VoiceParams {
  Sound sound = Sound::None;
  float volume = 1;
  float rpm = 900;      // engine
  float throttle = 0;   // engine, 0..1
  float intensity = 1;  // squeal: how hard the tyres slide
  float pan = 0;        // -1 left .. 1 right
};

class Voice {
 public:
  explicit Voice(uint32_t seed = 1) : noise_(seed ? seed : 1) {}
  // Adds `frames` stereo frames to `out` (interleaved), easing from the last parameters to these.
  void render(const VoiceParams& p, float* out, int frames, int rate);
  // Once-only sounds (the click) are done when this turns true.
  bool finished() const { return finished_; }
  void restart();

 private:
  float noise();
  float engine(float rpm, float throttle, float dt);
  float squeal(float dt);
  float refuel(float dt);
  float click(float dt);
  float music(float dt);

  uint32_t noise_;
  double time_ = 0;
  float phase_ = 0, phase2_ = 0, lp_ = 0, lp2_ = 0, bp1_ = 0, bp2_ = 0;
  float rpm_ = -1, throttle_ = 0, volume_ = 0, intensity_ = 0;
  bool finished_ = false;
};

}  // namespace cs::frontend
