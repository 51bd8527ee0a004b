// A full disk under the store (a small tmpfs, so only when the tests run as root): the writes stay
// in memory, one log line says so, and everything reaches the file once space frees.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace cs::store {
namespace {

namespace fs = std::filesystem;

// A tmpfs of a few hundred kilobytes, unmounted at the end.
class SmallDisk {
 public:
  SmallDisk() {
    if (geteuid() != 0) return;
    mounted_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=384k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string file(const std::string& name) const { return dir_.file(name); }
  // Fills what is left with a file of its own.
  void fill() {
    std::ofstream out(file("filler"), std::ios::binary);
    std::string block(4096, 'x');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
  }
  void free() { fs::remove(file("filler")); }

 private:
  testing::TempDir dir_;
  bool mounted_ = false;
};

int linesWith(const log::Capture& logs, const std::string& fragment) {
  int n = 0;
  for (const std::string& line : logs.lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

TEST(SqliteStoreFullDisk, KeepsEveryWriteUntilSpaceFreesAndLogsTheErrorOnce) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  std::string error;
  auto store = SqliteStore::open(disk.file("prefs.sqlite"), &error);
  ASSERT_NE(store, nullptr) << error;
  store->setInt("before", 1);
  store->commit();
  store->setRetryInterval(std::chrono::milliseconds(100));

  log::Capture logs;
  disk.fill();
  const std::string big(3000, 'p');
  for (int frame = 0; frame < 40; ++frame) {
    store->setString("k" + std::to_string(frame), big + std::to_string(frame));
    store->commit();
  }
  ASSERT_TRUE(store->writeFailing());
  EXPECT_NE(store->writeError().find("full"), std::string::npos) << store->writeError();
  EXPECT_EQ(linesWith(logs, "Preference store"), 1) << "a repeated error is logged once";
  EXPECT_EQ(store->getString("k39"), big + "39") << "the game plays on from memory";

  disk.free();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  store->setInt("after", 2);
  store->commit();
  EXPECT_FALSE(store->writeFailing());
  EXPECT_EQ(linesWith(logs, "written again after"), 1);
  store.reset();

  auto back = SqliteStore::open(disk.file("prefs.sqlite"), &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_TRUE(back->integrityOk());
  EXPECT_EQ(back->getInt("before"), 1);
  EXPECT_EQ(back->getInt("after"), 2);
  for (int frame = 0; frame < 40; ++frame) {
    ASSERT_EQ(back->getString("k" + std::to_string(frame)), big + std::to_string(frame)) << frame;
  }
}

TEST(SqliteStoreFullDisk, RetriesAtMostOncePerInterval) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  std::string error;
  auto store = SqliteStore::open(disk.file("prefs.sqlite"), &error);
  ASSERT_NE(store, nullptr) << error;
  store->commit();
  disk.fill();
  // The default interval is a second: twenty frames in a burst make one attempt.
  log::Capture logs;
  for (int frame = 0; frame < 20; ++frame) {
    store->setString("k" + std::to_string(frame), std::string(5000, 'q'));
    store->commit();
  }
  ASSERT_TRUE(store->writeFailing());
  disk.free();
  EXPECT_TRUE(store->flush()) << "a flush does not wait for the interval";
  EXPECT_EQ(linesWith(logs, "after 1 failed attempt "), 1) << logs.lines().back();
}

}  // namespace
}  // namespace cs::store
