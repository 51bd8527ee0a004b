/*
 * Keeps the playing and paused flags consistent and ties them to the component's enable and
 * disable hooks.
 */
#include "platform/engine/audio_source.h"

namespace cs::engine {

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  ++playCount_;
}
void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}
void AudioSource::pause() {
  // Only a playing source can pause, so paused always implies playing.
  if (playing_) paused_ = true;
}
void AudioSource::unPause() {
  paused_ = false;
}
void AudioSource::onEnable() {
  if (playOnEnable) play();
}
void AudioSource::onDisable() {
  stop();
}

}  // namespace cs::engine
