/*
 * Builds an engine whose services are all fakes owned by the fixture, so a test can script
 * replies, start the garage and step it frame by frame. Set the store, settings and any reply to
 * the start's own requests before start(), which builds the scene at once. A press or a pause
 * records requests in the fake client, and frame() delivers the answers.
 */
#pragma once
// The account garage over an in-memory store with a scripted HTTP client and advert service:
// every reply is chosen by the test and arrives with the next frame.

#include <string>

#include <gtest/gtest.h>

#include "account_garage.h"
#include "online/db_manager.h"
#include "platform/ads/fake_ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/net/fake_http_client.h"
#include "platform/net/net_settings.h"
#include "platform/secure/sealer.h"
#include "platform/store/memory_store.h"

namespace cs::test {

class OnlineFixture {
 public:
  // The services outlive the engine, as the application keeps them.
  net::FakeHttpClient http;
  ads::FakeAdService adverts;
  net::NetSettings settings{"https://accounts.test", "https://time.test"};
  secure::Sealer sealer{secure::DeviceKey::fromBytes({})};
  store::MemoryStore store;
  // Members are destroyed in reverse order, so the engine must stay declared after the store and
  // the services it points to.
  engine::Engine engine{store};
  int garagesBuilt = 0;

  OnlineFixture() {
    // The fakes are registered twice: as frame services, so that each frame advances them, and by
    // interface, so that the scene's code can find them.
    engine.addFrameService(&http);
    engine.addFrameService(&adverts);
    engine.setService<net::HttpClient>(&http);
    engine.setService<ads::AdService>(&adverts);
    engine.setService<net::NetSettings>(&settings);
    engine.setService<secure::Sealer>(&sealer);
    engine.setSceneExists([](int n) { return n == 0; });
    // Runs for every load of scene 0, so garagesBuilt is 1 after the start and 2 after one reload.
    engine.setSceneBuilder([this](int, engine::Scene& scene) {
      ++garagesBuilt;
      buildAccountGarage(scene);
      return true;
    });
  }

  void start() { engine.loadSceneNow(0); }
  void frame() { engine.runFrame(1.0f / 60.0f); }

  engine::Registry& registry() { return engine.scene()->registry(); }
  // Looked up on each call, because a reload replaces the scene and a kept reference would dangle.
  DBmanager& db() { return *engine.scene()->componentsOfType<DBmanager>().front(); }
  Menu& menu() { return *engine.scene()->componentsOfType<Menu>().front(); }
  engine::Scene* scene() { return engine.scene(); }

  void type(const std::string& name, const std::string& text) {
    registry().object(name)->getComponent<engine::InputField>()->setTextAsPlayer(text);
  }
  void press(const std::string& name) {
    EXPECT_TRUE(registry().object(name)->getComponent<engine::Button>()->click()) << name;
  }
  std::string text(const std::string& name) {
    return registry().object(name)->getComponent<engine::Text>()->text;
  }
  bool visible(const std::string& name) { return registry().object(name)->activeInHierarchy(); }

  std::size_t sent(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : http.requests()) n += r.path == path;
    return n;
  }
};

}  // namespace cs::test
