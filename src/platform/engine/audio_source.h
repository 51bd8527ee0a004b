#pragma once
// A sound player's state. The game's rules set it; the frontend's mixer plays what it says (no
// sound at all in headless runs, where the state is all there is).

#include <string>

#include "platform/engine/component.h"

namespace cs::engine {

class AudioSource : public Component {
 public:
  std::string clip;  // the name of a generated or bundled sound
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnEnable = false;
  bool mute = false;

  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Counts every play() so the mixer can restart a clip that was played again.
  unsigned playCount() const { return playCount_; }

  void onEnable() override;
  void onDisable() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  unsigned playCount_ = 0;
};

}  // namespace cs::engine
