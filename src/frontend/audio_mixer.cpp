/*
 * Describes the scene's sounds as a list of voices on the game's side and renders them in SDL's
 * audio callback. On each call, update gathers the wanted voices in pending_ and swaps them with
 * slots_ while holding the device lock; callback passes slots_ to mix, which keeps one voice per
 * key and limits the sum. The key ties a voice to its source, so it continues smoothly from one
 * block to the next. If open fails, update still does its bookkeeping but nothing is rendered.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace cs::frontend {

namespace {
// Keys of voices that are not audio sources.
constexpr uint64_t kClickKeyBase = 1ull << 62;
// A car has two voices: its address is the key for the engine, and the address with this bit for
// the tyres. Addresses on common 64-bit platforms do not reach this high.
constexpr uint64_t kSquealFlag = 1ull << 61;
}  // namespace

AudioMixer::~AudioMixer() {
  // A failed open has already shut the subsystem down, so this runs only for an open device.
  // Closing it first stops the callback from using members that are being destroyed.
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

namespace {

// Whether any sound output could exist: a sound card or a sound server, or a driver chosen by
// hand. Without one, asking the sound libraries only fills the terminal with their complaints.
bool soundOutputLikely() {
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  // The error-code form makes an unreadable path count as absent instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    const std::string dir = run;
    for (const char* sock : {"/pulse/native", "/pipewire-0"}) {
      if (std::filesystem::exists(dir + sock, ec)) return true;
    }
  }
  return false;
}

}  // namespace

bool AudioMixer::open() {
  if (!soundOutputLikely()) {
    log::info("No sound: this machine has no sound card or sound server");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info("No sound: ", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioMixer::callback;
  want.userdata = this;
  // Only the frequency may differ from the request. SDL converts the rest, so mix can count on
  // stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    log::info("No sound: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Set before unpausing, because SDL opens the device paused and the callback needs the real rate
  // from its first block.
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::playClick() {
  // Just counted here; the next update turns each count into a voice of its own.
  ++clicks_;
}

void AudioMixer::update(engine::Engine& engine, engine::Scene& scene) {
  pending_.clear();
  const bool stopped = engine.paused();
  const bool frozen = engine.time().timeScale <= 0;

  // Where the listener is: the first screen camera.
  Vec3 ear;
  Vec3 earRight = Vec3::right();
  for (engine::Camera* c : scene.componentsOfType<engine::Camera>()) {
    // Cameras that draw into a texture are passed over, as they are not where the player looks
    // from.
    if (c->isActiveAndEnabled() && !c->targetTexture.valid()) {
      ear = c->transform().position();
      earRight = c->transform().right();
      break;
    }
  }
  auto place = [&](Vec3 at, VoiceParams& p) {
    const Vec3 d = at - ear;
    const float dist = d.length();
    // Full volume up to a distance of 4; at 14 the factor is 1 / (1 + 10 * 0.12), about 0.45.
    p.volume *= 1 / (1 + std::max(dist - 4, 0.0f) * 0.12f);
    // Very close sounds stay in the centre, which also avoids dividing by a distance near zero.
    p.pan = dist > 0.5f ? clamp(dot(d / dist, earRight) * 0.6f, -0.6f, 0.6f) : 0;
  };

  // A paused engine silences sources and cars, but interface clicks below are still queued.
  if (!stopped) {
    for (engine::AudioSource* s : scene.componentsOfType<engine::AudioSource>()) {
      if (!s->isActiveAndEnabled() || !s->isPlaying() || s->isPaused() || s->mute) continue;
      VoiceParams p;
      p.sound = soundFromClip(s->clip);
      if (p.sound == Sound::None) continue;
      p.volume = clamp01(s->volume);
      // A clip's pitch stands for the revolutions: 1 is a fast idle.
      p.rpm = 1100 * std::max(s->pitch, 0.1f);
      // A pitch of 2 gives 2200 revolutions and a throttle of 0.5.
      p.throttle = clamp01((s->pitch - 1) * 0.5f);
      if (p.sound != Sound::Music && p.sound != Sound::Click) place(s->transform().position(), p);
      // started_ holds the play count last queued for this source, so a higher count means it was
      // played again.
      if (p.sound == Sound::Click && !s->loop) {
        // A one-shot: plays once per play() call.
        if (started_[reinterpret_cast<uintptr_t>(s)] == s->playCount()) continue;
      }
      pending_.push_back({reinterpret_cast<uintptr_t>(s), p, s->playCount()});
    }
    // At a time scale of zero the cars fall silent while audio sources such as music go on.
    if (!frozen) {
      for (vehicle::VehicleController* car : scene.componentsOfType<vehicle::VehicleController>()) {
        if (!car->isActiveAndEnabled()) continue;
        VoiceParams p;
        p.sound = Sound::Engine;
        p.rpm = car->engineRpm;
        p.throttle = clamp01(car->throttleInput());
        p.volume = car->isPlayerVehicle() ? 0.55f : 0.3f;
        place(car->transform().position(), p);
        pending_.push_back({reinterpret_cast<uintptr_t>(car), p, 0});
        // The tyres: the hardest slide of the car's wheels.
        float skid = 0;
        std::vector<vehicle::WheelCollider*> wheels;
        car->object().getComponentsInChildren(wheels);
        for (vehicle::WheelCollider* w : wheels) {
          if (w->isGrounded) skid = std::max(skid, w->skid);
        }
        VoiceParams sq;
        sq.sound = Sound::Squeal;
        // A skid of 0.3 or less is silent, 0.6 gives 0.54, and from about 0.86 the squeal is at
        // full strength.
        sq.intensity = clamp01((skid - 0.3f) * 1.8f);
        sq.volume = car->isPlayerVehicle() ? 0.35f : 0.2f;
        place(car->transform().position(), sq);
        if (sq.intensity > 0.01f)
          pending_.push_back({reinterpret_cast<uintptr_t>(car) | kSquealFlag, sq, 0});
      }
    }
  }
  for (; clicks_ > 0; --clicks_) {
    // Rotating through 64 keys lets quick clicks overlap instead of restarting one voice.
    static uint64_t next = 0;
    VoiceParams p;
    p.sound = Sound::Click;
    p.volume = 0.35f;
    pending_.push_back({kClickKeyBase + (next++ % 64), p, 0});
  }
  // Done before the device check, so one-shots are marked as started even without sound output.
  for (const Slot& s : pending_) {
    if (s.params.sound == Sound::Click) started_[s.key] = s.playCount;
  }
  if (!device_) return;
  // SDL holds the same lock during the callback, so slots_ and voices_ cannot change under either
  // side.
  SDL_LockAudioDevice(device_);
  // One-shots already queued stay until they finish.
  for (const Slot& s : slots_) {
    if (s.params.sound != Sound::Click) continue;
    auto v = voices_.find(s.key);
    if (v != voices_.end() && !v->second.finished() &&
        std::none_of(pending_.begin(), pending_.end(),
                     [&](const Slot& p) { return p.key == s.key; }))
      pending_.push_back(s);
  }
  // The old list goes back to pending_, where the next update clears it and reuses its memory.
  slots_.swap(pending_);
  SDL_UnlockAudioDevice(device_);
}

void AudioMixer::mix(const std::vector<Slot>& slots, float* out, int frames, int rate) {
  // The voices are rendered one after another into the same buffer, so it has to start silent.
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
  for (const Slot& s : slots) {
    // A voice is built only for a new key; a known one keeps its state, which avoids a break
    // between blocks.
    auto [it, fresh] = voices_.try_emplace(s.key, static_cast<uint32_t>(s.key * 2654435761u + 7));
    (void)fresh;
    it->second.render(s.params, out, frames, rate);
  }
  // Voices that fell silent are forgotten, so a new one starts from its beginning.
  for (auto it = voices_.begin(); it != voices_.end();) {
    const bool live =
        std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.key == it->first; });
    it = live ? std::next(it) : voices_.erase(it);
  }
  // A gentle limiter keeps many voices from clipping.
  for (int i = 0; i < frames * 2; ++i) {
    // With gain_ at 1, a sample of 1.9 lowers it to 0.5 and comes out as tanh(0.95), about 0.74.
    // The gain does not drop below 0.2.
    const float a = std::fabs(out[i]) * gain_;
    if (a > 0.95f) gain_ = std::max(0.95f / std::fabs(out[i]), 0.2f);
    out[i] = std::tanh(out[i] * gain_);
    // Recovers slowly and carries over between blocks: from 0.5 back to 1 takes 25000 samples,
    // about a quarter of a second in stereo at 48 kHz.
    gain_ = std::min(gain_ + 0.00002f, 1.0f);
  }
}

void AudioMixer::callback(void* self, Uint8* stream, int len) {
  auto* m = static_cast<AudioMixer*>(self);
  // SDL gives the length in bytes, and a stereo float frame takes 8, so 4096 bytes are 512 frames.
  const int frames = len / static_cast<int>(sizeof(float) * 2);
  m->mix(m->slots_, reinterpret_cast<float*>(stream), frames, m->rate_);
}

}  // namespace cs::frontend
