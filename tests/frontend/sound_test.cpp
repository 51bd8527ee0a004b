// The synthesized sounds and the mixer, without an audio device.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/audio_mixer.h"
#include "frontend/sound_synth.h"

namespace cs::frontend {
namespace {

// Runs over both channels together. The list must not be empty, as the sum is divided by its size.
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / double(s.size()));
}

// Zero crossings per second of the left channel: a rough pitch.
double crossings(const std::vector<float>& s, int rate) {
  int n = 0;
  // Samples are interleaved, so a step of 2 stays on the left channel. A pure tone crosses twice
  // per cycle: 440 Hz counts as 880.
  for (size_t i = 2; i < s.size(); i += 2) n += (s[i - 2] < 0) != (s[i] < 0);
  return n / (double(s.size() / 2) / rate);
}

// Renders interleaved stereo in blocks of 512 frames with one voice, so its state has to carry
// over from block to block. The default 24000 frames are half a second and end in a shorter block
// of 448.
std::vector<float> render(VoiceParams p, int frames = 24000) {
  Voice v(7);
  std::vector<float> out(size_t(frames) * 2, 0.0f);
  for (int at = 0; at < frames; at += 512)
    v.render(p, &out[size_t(at) * 2], std::min(512, frames - at), 48000);
  return out;
}

TEST(SoundSynth, ClipNamesPickTheirSound) {
  struct Case {
    const char* clip;
    Sound sound;
  } cases[] = {{"engine", Sound::Engine},      {"garage_drift", Sound::Engine},
               {"tyre_squeal", Sound::Squeal}, {"refuel", Sound::Refuel},
               {"OilSource", Sound::Refuel},   {"click", Sound::Click},
               {"GarageMusic", Sound::Music},  {"unknown", Sound::None}};
  for (const Case& c : cases) EXPECT_EQ(soundFromClip(c.clip), c.sound) << c.clip;
}

TEST(SoundSynth, EveryLoopSoundsAndStaysInRange) {
  for (Sound s : {Sound::Engine, Sound::Squeal, Sound::Refuel, Sound::Music}) {
    VoiceParams p;
    p.sound = s;
    const auto out = render(p);
    EXPECT_GT(rms(out), 0.01) << int(s);
    // A single voice may go past 1; only the mixed output is held to full scale.
    for (float v : out) ASSERT_LE(std::fabs(v), 1.5f) << int(s);
  }
}

TEST(SoundSynth, TheEngineRisesWithItsRevolutions) {
  VoiceParams idle;
  idle.sound = Sound::Engine;
  idle.rpm = 900;
  VoiceParams high = idle;
  high.rpm = 6500;
  high.throttle = 1;
  // The revolutions rise about sevenfold, but crossings are a rough measure, so a factor of 1.5 is
  // enough.
  EXPECT_GT(crossings(render(high), 48000), 1.5 * crossings(render(idle), 48000));
  EXPECT_GT(rms(render(high)), rms(render(idle)));
}

TEST(SoundSynth, AClickIsShortAndThenSilent) {
  Voice v;
  VoiceParams p;
  p.sound = Sound::Click;
  std::vector<float> out(9600 * 2, 0.0f);
  v.render(p, out.data(), 9600, 48000);
  EXPECT_TRUE(v.finished());
  // 1000 samples are 500 stereo frames, about the first 10 ms of the 200 ms rendered.
  EXPECT_GT(rms(std::vector<float>(out.begin(), out.begin() + 1000)), 0.01);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(AudioMixer, MixesVoicesWithinFullScaleAndRunsWithoutADevice) {
  AudioMixer m;  // never opened: no device is no sound, not a failure
  EXPECT_FALSE(m.isOpen());
  std::vector<AudioMixer::Slot> slots;
  // Six engines at full throttle, from 2000 to 12000 rpm, so that the sum presses against the
  // limit checked below.
  for (uint64_t k = 1; k <= 6; ++k) {
    VoiceParams p;
    p.sound = Sound::Engine;
    p.rpm = 2000.0f * float(k);
    p.throttle = 1;
    slots.push_back({k, p, 0});
  }
  std::vector<float> out(4096 * 2);
  m.mix(slots, out.data(), 4096, 48000);
  EXPECT_GT(rms(out), 0.05);
  for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
}

}  // namespace
}  // namespace cs::frontend
