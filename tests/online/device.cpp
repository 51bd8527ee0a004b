/*
 * Runs the whole game headless over a data folder and drives it by object name. start() opens the
 * store and builds the game on it, stop() takes both down in the reverse order, and the folder
 * stays, so a second start() resumes from what the first one saved. Between the two, input goes to
 * the live scene at once, while replies and scene changes need frames, which frame(), runUntil()
 * and settle() supply.
 */
#include "device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account_garage.h"
#include "app/pref_format.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/net/http_client.h"
#include "platform/store/data_dir.h"

namespace cs::test {

void Device::start(const std::string& accountServer, const std::string& timeServer,
                   const std::string& caFile) {
  // A running game must save and let go of the store before the same folder is opened again.
  stop();
  std::string why;
  ASSERT_TRUE(store::ensureDir(dataDir_, &why)) << why;
  store_ = store::SqliteStore::open(store::storePath(dataDir_), &why);
  ASSERT_TRUE(store_) << why;
  app::Options options;
  options.headless = true;
  options.dataDir = dataDir_;
  options.accountServer = accountServer;
  options.timeServer = timeServer;
  options.caFile = caFile;
  game_ = std::make_unique<app::Game>(
      *store_, gameGarage_ ? scenes::gameScenes() : accountGarageScenes(), options);
  ASSERT_TRUE(game_->start());
}

void Device::stop() {
  if (game_) {
    // The quit request comes first so the game can save while the store is open. The game holds a
    // reference to the store, so it must be destroyed before store_ is reset.
    game_->engine().requestQuit();
    game_.reset();
  }
  store_.reset();
}

void Device::type(const std::string& name, const std::string& text) {
  engine::SceneObject* o = game_->engine().scene()->registry().object(name);
  ASSERT_TRUE(o) << name;
  auto* f = o->getComponent<engine::InputField>();
  ASSERT_TRUE(f && f->visible()) << name << " is no visible input field";
  f->setTextAsPlayer(text);
}

void Device::press(const std::string& name) {
  engine::SceneObject* o = game_->engine().scene()->registry().object(name);
  ASSERT_TRUE(o) << name;
  auto* b = o->getComponent<engine::Button>();
  ASSERT_TRUE(b) << name << " is no button";
  EXPECT_TRUE(b->click()) << name << " cannot be pressed now";
}

std::string Device::text(const std::string& name) {
  engine::SceneObject* o = game_->engine().scene()->registry().object(name);
  // Missing objects give a marker in place of an assertion, as ASSERT_ macros need a function
  // returning void; a comparison in the test then shows the name.
  if (!o) return "<no " + name + ">";
  if (auto* t = o->getComponent<engine::Text>()) return t->text;
  if (auto* f = o->getComponent<engine::InputField>()) return f->text();
  return "<no text>";
}

bool Device::visible(const std::string& name) {
  engine::SceneObject* o = game_->engine().scene()->registry().object(name);
  return o && o->activeInHierarchy();
}

std::string Device::field(const std::string& name) {
  const engine::FieldGetter* get = game_->engine().scene()->registry().field(name);
  return get ? (*get)() : "<no " + name + ">";
}

std::string Device::pref(const std::string& key) {
  if (!store_) return "<stopped>";
  for (const store::Entry& e : store_->entries()) {
    if (e.key == key) return app::formatEntryValue(e);
  }
  return "<absent>";
}

std::string Device::dump() {
  return app::dumpPreferences(*store_);
}

void Device::frame() {
  auto t0 = std::chrono::steady_clock::now();
  game_->engine().runFrame(app::Game::kDefaultFrameTime);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (ms > longestFrameMs_) longestFrameMs_ = ms;
}

// The condition is tested before each frame, so one that already holds runs none. The deadline is
// checked between frames, so a slow frame can overrun it.
bool Device::runUntil(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool Device::settle(double seconds) {
  net::HttpClient* http = game_->online().http();
  // Both must hold at once: a delivered profile can leave nothing in flight while the garage
  // reload is still waiting.
  return runUntil([&] { return http->pending() == 0 && game_->engine().pendingScene() < 0; },
                  seconds);
}

void Device::pause(bool on) {
  game_->engine().setPaused(on);
}

}  // namespace cs::test
