#pragma once
// One device playing the game end to end: a data folder with its store, settings and device
// key, the game built over it as the program builds it, and the player's hands (type, press,
// read) through the automation names. Frames run in real time while requests are in flight.

#include <functional>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/store/sqlite_store.h"

namespace cs::test {

class Device {
 public:
  // `gameGarage`: the game's own scene table (the full garage) instead of the small test garage.
  explicit Device(std::string dataDir, bool gameGarage = false)
      : dataDir_(std::move(dataDir)), gameGarage_(gameGarage) {}
  ~Device() { stop(); }

  // Starts the game (the garage scene is created) with these command-line server settings.
  void start(const std::string& accountServer, const std::string& timeServer,
             const std::string& caFile);
  // Quits as the program does (the pause path runs) and closes the store.
  void stop();
  bool running() const { return game_ != nullptr; }

  app::Game& game() { return *game_; }
  store::PreferenceStore& prefs() { return *store_; }
  const std::string& dataDir() const { return dataDir_; }

  void type(const std::string& name, const std::string& text);
  void press(const std::string& name);
  std::string text(const std::string& name);
  bool visible(const std::string& name);
  std::string field(const std::string& name);
  std::string pref(const std::string& key);  // "<absent>" when absent
  // Every key, type and value, one a line.
  std::string dump();

  void frame();
  // Frames until `done` holds or `seconds` of real time passed; false on the time-out.
  bool runUntil(const std::function<bool()>& done, double seconds = 30);
  // Frames until no request is in flight (replies delivered, scene reloads done).
  bool settle(double seconds = 30);
  void pause(bool on);

  // The longest single frame since the last reset, in milliseconds.
  double longestFrameMs() const { return longestFrameMs_; }
  void resetFrameTimes() { longestFrameMs_ = 0; }

 private:
  std::string dataDir_;
  bool gameGarage_;
  std::unique_ptr<store::SqliteStore> store_;
  std::unique_ptr<app::Game> game_;
  double longestFrameMs_ = 0;
};

}  // namespace cs::test
