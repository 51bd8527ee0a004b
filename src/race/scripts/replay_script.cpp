/*
 * Each speed button writes the engine-wide time scale, which holds until something sets it again;
 * SetCams touches only the chase camera's CamOgr, and does nothing without a camera.
 */
#include "race/scripts/replay_script.h"

#include "camera/zvk_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace cs {

namespace {
void setTimeScale(const engine::Component& c, float scale) {
  c.scene().engine().time().timeScale = scale;
}
}  // namespace

void Replay_Script::Vpered() {
  setTimeScale(*this, kFaster);
}

void Replay_Script::Nazad() {
  setTimeScale(*this, kFastest);
}

void Replay_Script::Stop() {
  setTimeScale(*this, 0);
}

void Replay_Script::Play() {
  setTimeScale(*this, 1);
}

void Replay_Script::SetCams() {
  if (CamScript) CamScript->CamOgr = 7;
}

}  // namespace cs
