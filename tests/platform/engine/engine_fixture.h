#pragma once
// A recording component and an engine over an in-memory store that counts commits.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"

namespace cs::engine::testing {

class CountingStore : public store::MemoryStore {
 public:
  void commit() override {
    ++commits;
    if (onCommit) onCommit();
  }
  int commits = 0;
  std::function<void()> onCommit;
};

// Appends "<name>.<hook>" to a shared log for every call; hooks can be given extra work.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void onCreate() override { note("create", onCreateDo); }
  void onEnable() override { note("enable", nullptr); }
  void onDisable() override { note("disable", nullptr); }
  void onFirstFrame() override { note("first", onFirstFrameDo); }
  void onFrame() override { note("frame", onFrameDo); }
  void onAfterFrame() override { note("after", nullptr); }
  void onPhysicsStep() override { note("physics", nullptr); }
  void onApplicationPause(bool p) override { note(p ? "pause" : "resume", nullptr); }
  void onDestroy() override { note("destroy", nullptr); }

  std::function<void()> onCreateDo, onFirstFrameDo, onFrameDo;

 private:
  void note(const char* hook, const std::function<void()>& extra) {
    log_.push_back(name_ + "." + hook);
    if (extra) extra();
  }
  std::vector<std::string>& log_;
  std::string name_;
};

struct EngineFixture {
  // The log outlives the engine: the scene's components write to it as they are destroyed.
  std::vector<std::string> log;
  CountingStore store;
  Engine engine{store};
  // Scene builders by number; scene n is built by builders[n].
  std::vector<std::function<void(Scene&)>> builders;

  EngineFixture() {
    engine.setSceneExists(
        [this](int n) { return n >= 0 && n < static_cast<int>(builders.size()); });
    engine.setSceneBuilder([this](int n, Scene& s) {
      builders[static_cast<size_t>(n)](s);
      return true;
    });
  }
  Recorder& recorder(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
    return s.create(name, parent).addComponent<Recorder>(log, name);
  }
  // The log entries containing `fragment`.
  std::vector<std::string> only(const std::string& fragment) const {
    std::vector<std::string> out;
    for (const auto& l : log) {
      if (l.find(fragment) != std::string::npos) out.push_back(l);
    }
    return out;
  }
};

}  // namespace cs::engine::testing
