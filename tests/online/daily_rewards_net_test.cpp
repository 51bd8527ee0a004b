// The online-time and version check against scripted replies.

#include "online/daily_rewards_net.h"

#include <gtest/gtest.h>

#include "online/session_time.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/net/fake_http_client.h"
#include "platform/net/net_settings.h"
#include "platform/store/memory_store.h"

namespace cs {
namespace {

// Puts DailyRewardsNet through garage starts with a fake HTTP client and reads the outcome from
// the captured log and the LastSessionNet key. TimeCheck ties the client, settings, store and
// engine together, and run queues one date and one version reply, loads the scene and plays one
// frame. The store outlasts a scene load, so a second run on the same TimeCheck acts as the next
// start, with the earlier time still kept.
struct TimeCheck {
  net::FakeHttpClient http;
  net::NetSettings settings{"", "https://time.test"};
  store::MemoryStore store;
  engine::Engine engine{store};
  log::Capture logs;

  TimeCheck() {
    engine.addFrameService(&http);
    engine.setService<net::HttpClient>(&http);
    // Passed by address, so a test can still change the settings up to the moment it loads the
    // scene.
    engine.setService<net::NetSettings>(&settings);
    engine.setSceneBuilder([](int, engine::Scene& scene) {
      scene.create("DailyRewardsNet").addComponent<DailyRewardsNet>();
      return true;
    });
  }
  // One garage start with these replies; the log lines it wrote.
  void run(const std::string& date, const std::string& version = "1") {
    // The replies are queued before the load, so they are ready whenever the new component asks
    // for them.
    http.replyOnce("/date.php", date);
    http.replyOnce("/version.php", version);
    engine.loadSceneNow(0);
    engine.runFrame(1.0f / 60.0f);
  }
};

TEST(DailyRewardsNet, AbsenceIsTheDifferenceOfTheServerTimes) {
  struct Case {
    const char* before;
    const char* now;
    const char* logged;
  };
  // Every part of a negative absence carries the sign and is cut towards zero: from 10:00:30 back
  // to 09:59:00 is -90 seconds, logged as -1 minute and -30 seconds. Over the leap day, one second
  // reaches 29 February and one more day reaches 1 March.
  const Case cases[] = {
      {"2024-03-01-10-00-00", "2024-03-03-12-30-15",
       "Вы отсутствовали: 2 дней, 2 часов, 30 минут, 15 секунд"},
      {"2024-02-28-23-59-59", "2024-03-01-00-00-00",  // over a leap day
       "Вы отсутствовали: 1 дней, 0 часов, 0 минут, 1 секунд"},
      {"2023-12-31-23-00-00", "2024-01-01-01-02-03",
       "Вы отсутствовали: 0 дней, 2 часов, 2 минут, 3 секунд"},
      {"2024-03-03-12-30-15", "2024-03-01-10-00-00",  // the server's clock went back
       "Вы отсутствовали: -2 дней, -2 часов, -30 минут, -15 секунд"},
      {"2024-03-01-10-00-30", "2024-03-01-09-59-00",
       "Вы отсутствовали: 0 дней, 0 часов, -1 минут, -30 секунд"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    TimeCheck t;
    t.store.setString("LastSessionNet", c.before);
    t.run(c.now);
    EXPECT_TRUE(t.logs.contains(c.logged));
    // The new time is stored even when it lies before the old one.
    EXPECT_EQ(t.store.getString("LastSessionNet"), c.now);
  }
}

TEST(DailyRewardsNet, OnlyATimeThatParsesIsStored) {
  {
    TimeCheck first;  // nothing stored yet: no absence, the time is kept
    first.run("2024-05-05-05-05-05");
    EXPECT_FALSE(first.logs.contains("Вы отсутствовали"));
    EXPECT_EQ(first.store.getString("LastSessionNet"), "2024-05-05-05-05-05");
  }
  // Each reply fails in its own way: fields without leading zeros, a 30 February, the wrong
  // separators, hour 24, and text that is no time at all.
  for (const char* reply : {"2024-5-5-5-5-5", "2024-02-30-10-00-00", "2024-05-05 05:05:05",
                            "2024-05-05-24-00-00", "<html>"}) {
    SCOPED_TRACE(reply);
    TimeCheck t;
    t.run(reply);
    EXPECT_FALSE(t.store.hasKey("LastSessionNet"));
    // The second run starts from a good stored time, to show that a bad reply does not overwrite
    // it either.
    t.store.setString("LastSessionNet", "2024-01-01-00-00-00");
    t.run(reply);
    EXPECT_EQ(t.store.getString("LastSessionNet"), "2024-01-01-00-00-00");
  }
  TimeCheck damaged;  // an unreadable stored time is replaced, so later checks work again
  damaged.store.setString("LastSessionNet", "yesterday");
  damaged.run("2024-05-05-05-05-05");
  EXPECT_EQ(damaged.store.getString("LastSessionNet"), "2024-05-05-05-05-05");
  // Five seconds after the time just stored, so the logged absence proves that the replacement can
  // be read back.
  damaged.run("2024-05-05-05-05-10");
  EXPECT_TRUE(damaged.logs.contains("Вы отсутствовали: 0 дней, 0 часов, 0 минут, 5 секунд"));
}

TEST(DailyRewardsNet, TransportErrorsAreLoggedAndKeepTheStoredTime) {
  TimeCheck t;
  t.store.setString("LastSessionNet", "2024-01-01-00-00-00");
  t.http.failOnce("/date.php", "Connection refused");
  t.http.failOnce("/version.php", "Connection refused");
  // Loads the scene by hand, because run would queue good replies as well.
  t.engine.loadSceneNow(0);
  t.engine.runFrame(1.0f / 60.0f);
  EXPECT_TRUE(t.logs.contains("Ошибка: Connection refused"));
  EXPECT_EQ(t.store.getString("LastSessionNet"), "2024-01-01-00-00-00");

  TimeCheck offline;  // no time server set
  // Both changes must come before the load. No frame is played here, so the log line has to be
  // written during the load itself.
  offline.settings.timeServer.clear();
  offline.engine.setService<net::HttpClient>(nullptr);
  offline.engine.loadSceneNow(0);
  EXPECT_TRUE(offline.logs.contains("offline"));
}

TEST(DailyRewardsNet, VersionReply) {
  struct Case {
    const char* reply;
    const char* logged;  // nullptr: nothing
  };
  const Case cases[] = {
      {"1", "newest version!!!!!!!"}, {"2", " not newest version!!!!!!!"}, {"new", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    TimeCheck t;
    t.run("2024-05-05-05-05-05", c.reply);
    // The text for an old version contains this one, so the check holds for the replies "1" and
    // "2" alike and fails only for "new".
    bool newest = t.logs.contains("newest version!!!!!!!");
    EXPECT_EQ(newest, c.logged != nullptr);
    if (c.logged) {
      EXPECT_TRUE(t.logs.contains(c.logged));
    }
    // Tells the two apart by the leading space: only the text logged for "2" starts with one. The
    // null test comes first because "new" has no text to look into.
    EXPECT_EQ(t.logs.contains(" not newest"), c.logged && c.logged[0] == ' ');
  }
}

}  // namespace
}  // namespace cs
