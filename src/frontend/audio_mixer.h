#pragma once
// The game's sound: an SDL audio device fed by a small mixer of synthesized voices. Each frame
// the main thread hands over what should sound (the scene's audio sources, the cars' engines and
// sliding tyres, interface clicks); the device's thread renders it. No device is no sound, not
// an error.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/sound_synth.h"

namespace cs::engine {
class Scene;
class Engine;
}  // namespace cs::engine

namespace cs::frontend {

class AudioMixer {
 public:
  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False (and a log line) when there is no audio device; the mixer then stays silent.
  bool open();
  bool isOpen() const { return device_ != 0; }
  // What should sound this frame.
  void update(engine::Engine& engine, engine::Scene& scene);
  void playClick();

  // One voice as the device's thread sees it: a stable key, its parameters, its restart count.
  struct Slot {
    uint64_t key;
    VoiceParams params;
    unsigned playCount;
  };
  // Mixes `frames` frames of the given slots into `out` (stereo, cleared first). For tests.
  void mix(const std::vector<Slot>& slots, float* out, int frames, int rate);

 private:
  static void callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::vector<Slot> slots_;    // read by the device's thread under its lock
  std::vector<Slot> pending_;  // built on the main thread
  std::unordered_map<uint64_t, Voice> voices_;
  std::unordered_map<uint64_t, unsigned> started_;  // playCount each voice last started at
  unsigned clicks_ = 0;
  float gain_ = 1;
};

}  // namespace cs::frontend
