#include "frontend/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace cs::frontend {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float tri(float phase) {
  return 4 * std::fabs(phase - std::floor(phase + 0.5f)) - 1;
}

float midiHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12);
}
}  // namespace

Sound soundFromClip(std::string_view clip) {
  auto has = [&](std::string_view w) {
    std::string_view c = clip;
    for (size_t i = 0; i + w.size() <= c.size(); ++i) {
      bool same = true;
      for (size_t j = 0; j < w.size() && same; ++j) {
        same = std::tolower(static_cast<unsigned char>(c[i + j])) == w[j];
      }
      if (same) return true;
    }
    return false;
  };
  // The garage's drift source is its engine turning over in the background, not squealing tyres.
  if (has("garage_drift")) return Sound::Engine;
  if (has("music")) return Sound::Music;
  if (has("squeal") || has("skid") || has("drift")) return Sound::Squeal;
  if (has("engine") || has("motor")) return Sound::Engine;
  if (has("refuel") || has("oil") || has("fuel")) return Sound::Refuel;
  if (has("click") || has("button")) return Sound::Click;
  return Sound::None;
}

void Voice::restart() {
  time_ = 0;
  finished_ = false;
}

float Voice::noise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ & 0xFFFF) / 32767.5f - 1;
}

// A four-cylinder: two firings per turn, harmonics that brighten and a rasp that grows with the
// throttle, a low rumble under it.
float Voice::engine(float rpm, float throttle, float dt) {
  const float f = std::max(rpm, 300.0f) / 30.0f;
  phase_ += f * dt;
  phase_ -= std::floor(phase_);
  phase2_ += f * 0.5f * dt;
  phase2_ -= std::floor(phase2_);
  const float bright = 0.75f + 0.6f * throttle;
  float s = 0;
  for (int k = 1; k <= 7; ++k) {
    s += std::sin(kTwoPi * phase_ * static_cast<float>(k)) /
         std::pow(static_cast<float>(k), 2.0f - bright);
  }
  s *= 0.32f;
  s += 0.35f * std::sin(kTwoPi * phase2_);
  const float burst = std::pow(1 - phase_, 6.0f) * (0.25f + 0.6f * throttle);
  s += noise() * burst;
  // Softer at idle, fuller on the gas.
  const float cut = std::clamp((400 + f * 9 + 2500 * throttle) * dt * kTwoPi, 0.0f, 1.0f);
  lp_ += (s - lp_) * cut;
  return std::tanh(lp_ * 1.6f) * (0.55f + 0.45f * throttle);
}

// Band-passed noise around a wavering pitch, as rubber sliding on tarmac.
float Voice::squeal(float dt) {
  const float centre = 1050 + 160 * std::sin(static_cast<float>(time_) * 7.3f) +
                       90 * std::sin(static_cast<float>(time_) * 17.0f);
  const float q = 0.2f;
  const float fc = 2 * std::sin(3.14159265f * centre * dt);
  bp1_ += fc * bp2_;
  const float high = noise() - bp1_ - q * bp2_;
  bp2_ += fc * high;
  phase_ += centre * dt;
  phase_ -= std::floor(phase_);
  return std::clamp(bp2_ * 0.35f + 0.25f * std::sin(kTwoPi * phase_), -1.0f, 1.0f);
}

// The pump's hum and the fuel running through the hose.
float Voice::refuel(float dt) {
  phase_ += 118 * dt;
  phase_ -= std::floor(phase_);
  const float hum = 0.35f * tri(phase_) + 0.15f * std::sin(kTwoPi * phase_ * 2);
  lp_ += (noise() - lp_) * 0.04f;
  const float gurgle = lp_ * (0.6f + 0.4f * std::sin(static_cast<float>(time_) * 23.0f));
  return hum * 0.6f + gurgle * 1.4f;
}

// A short, bright tick.
float Voice::click(float dt) {
  const float t = static_cast<float>(time_);
  if (t > 0.06f) {
    finished_ = true;
    return 0;
  }
  phase_ += 1900 * dt;
  phase_ -= std::floor(phase_);
  const float env = std::exp(-t * 90);
  return (std::sin(kTwoPi * phase_) * 0.7f + noise() * 0.3f * std::exp(-t * 400)) * env;
}

// A small loop at 100 beats a minute over four chords: kick, off-beat hats, a bass line and
// a soft pad.
float Voice::music(float dt) {
  constexpr float bpm = 100;
  const float beat = static_cast<float>(time_) * bpm / 60;
  const int bar = static_cast<int>(beat / 4) % 4;
  const float inBeat = beat - std::floor(beat);
  static const float roots[4] = {45, 41, 48, 43};  // A, F, C, G
  static const float thirds[4] = {3, 4, 4, 4};     // minor on the A
  const float root = roots[bar];
  float s = 0;
  // Kick on every beat: a falling sine.
  const float kt = inBeat * 60 / bpm;
  s +=
      std::sin(kTwoPi * (50 * kt + 60 * (1 - std::exp(-kt * 30)) / 30)) * std::exp(-kt * 9) * 0.55f;
  // Hats on the off-beats.
  const float off = beat * 2 - std::floor(beat * 2);
  if (static_cast<int>(beat * 2) % 2 == 1) s += noise() * std::exp(-off * 28) * 0.12f;
  // Bass in eighths.
  const float eighth = beat * 2 - std::floor(beat * 2);
  phase_ += midiHz(root - 12 + (static_cast<int>(beat * 2) % 4 == 3 ? 7 : 0)) * dt;
  phase_ -= std::floor(phase_);
  const float saw = 2 * phase_ - 1;
  lp_ += (saw - lp_) * 0.08f;
  s += lp_ * std::exp(-eighth * 3) * 0.35f;
  // The pad: root, third and fifth, slightly detuned.
  phase2_ += dt;
  const float notes[3] = {root + 12, root + 12 + thirds[bar], root + 19};
  float pad = 0;
  for (float n : notes) {
    const float f = midiHz(n);
    pad += std::sin(kTwoPi * f * phase2_) + 0.5f * std::sin(kTwoPi * f * 1.003f * phase2_);
  }
  s += pad * 0.045f;
  return s * 0.8f;
}

void Voice::render(const VoiceParams& p, float* out, int frames, int rate) {
  if (p.sound == Sound::None || finished_) return;
  const float dt = 1.0f / static_cast<float>(rate);
  if (rpm_ < 0) {
    rpm_ = p.rpm;
    throttle_ = p.throttle;
    volume_ = p.volume;
    intensity_ = p.intensity;
  }
  const float steps = static_cast<float>(std::max(frames, 1));
  const float dRpm = (p.rpm - rpm_) / steps, dThr = (p.throttle - throttle_) / steps;
  const float dVol = (p.volume - volume_) / steps, dInt = (p.intensity - intensity_) / steps;
  const float left = std::sqrt(0.5f * (1 - std::clamp(p.pan, -1.0f, 1.0f)));
  const float right = std::sqrt(0.5f * (1 + std::clamp(p.pan, -1.0f, 1.0f)));
  for (int i = 0; i < frames; ++i) {
    rpm_ += dRpm;
    throttle_ += dThr;
    volume_ += dVol;
    intensity_ += dInt;
    float s = 0;
    switch (p.sound) {
      case Sound::Engine:
        s = engine(rpm_, throttle_, dt);
        break;
      case Sound::Squeal:
        s = squeal(dt) * std::clamp(intensity_, 0.0f, 1.0f);
        break;
      case Sound::Refuel:
        s = refuel(dt);
        break;
      case Sound::Click:
        s = click(dt);
        break;
      case Sound::Music:
        s = music(dt);
        break;
      case Sound::None:
        break;
    }
    time_ += dt;
    s *= volume_;
    out[2 * i] += s * left;
    out[2 * i + 1] += s * right;
  }
}

}  // namespace cs::frontend
