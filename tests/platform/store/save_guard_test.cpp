// A damaged save never starts a new game silently: the last good copy comes back (the damaged file
// kept under a dated name), or start-up stops with a reason and the file left as it was.
#include "platform/store/save_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "temp_dir.h"

namespace cs::store {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The temporary stream is closed at the end of the statement, so the bytes can be read back as
// soon as this returns. Truncation matters because several damages are shorter than the save they
// replace.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A save of several pages, closed cleanly (no log file beside it), with its good copy.
void makeSave(const std::string& path, int value) {
  // The helper returns void because the ASSERT macros need it; a failed one leaves this helper but
  // not the test that called it.
  std::string error;
  auto s = SqliteStore::open(path, &error);
  ASSERT_NE(s, nullptr) << error;
  // 300 rows of 40 characters spread the save over several pages, which the damages at offsets
  // 4096 and 8192 depend on.
  for (int i = 0; i < 300; ++i)
    s->setString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
  s->setInt("coins", value);
  // Must come before writeCopy, which refuses to copy while writes are pending.
  s->commit();
  ASSERT_TRUE(s->writeCopy(goodCopyPath(path), &error)) << error;
}

// Counts saves that were set aside. The -wal and -shm files that SQLite keeps beside a database
// are skipped, so one damaged save counts once even if its side files moved with it.
int damagedFiles(const std::string& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      ++n;
    }
  }
  return n;
}

// Takes the sound bytes by value and returns the damaged version. The lambdas below capture
// nothing, which is what lets them convert to this plain function pointer.
struct Damage {
  const char* what;
  std::string (*apply)(std::string bytes);
};

// Offsets assume pages of 4096 bytes: page 2 starts at 4096 and page 3 at 8192. The last entry
// flips a single bit, so the length and the file header stay right and the damage shows only
// inside the page.
const Damage kDamages[] = {
    {"emptied", [](std::string) { return std::string(); }},
    {"cut to 1 KB", [](std::string b) { return b.substr(0, 1024); }},
    {"cut to 60%", [](std::string b) { return b.substr(0, b.size() * 6 / 10); }},
    {"cut by one page", [](std::string b) { return b.substr(0, b.size() - 4096); }},
    {"page 2 zeroed", [](std::string b) { return b.replace(4096, 4096, 4096, '\0'); }},
    {"header zeroed", [](std::string b) { return b.replace(0, 100, 100, '\0'); }},
    {"page 3 header bit",
     [](std::string b) { return b.replace(8192, 1, 1, char(b[8192] ^ 0x40)); }},
};

TEST(SaveGuard, ADamagedSaveIsSetAsideAndTheGoodCopyRestored) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    testing::TempDir dir;
    const std::string path = dir.file("preferences.sqlite");
    makeSave(path, 1234);
    const std::string good = readBytes(path);
    // The deepest damage touches byte 8192, so a save that had shrunk to two pages would make the
    // table meaningless.
    ASSERT_GT(good.size(), 12'000u);
    {
      // Makes the save and its copy differ: 99 in the save, 1234 in the copy, so the value read
      // later tells which one was opened. The store closes at the end of the block, before the
      // bytes are read for damaging.
      auto s = SqliteStore::open(path, nullptr);
      s->setInt("coins", 99);
    }  // after the copy
    const std::string broken = d.apply(readBytes(path));
    writeBytes(path, broken);

    OpenedSave opened = openSave(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.store->getInt("coins"), 1234) << "the good copy, not a new game";
    // The last key proves the copy came back in full: 299 % 26 is 13, so it holds forty times the
    // letter 'n'.
    EXPECT_EQ(opened.store->getString("key299"), std::string(40, 'a' + 299 % 26));
    EXPECT_NE(opened.notice.find("restored from the last good copy"), std::string::npos);
    EXPECT_EQ(damagedFiles(dir.path()), 1);
    EXPECT_TRUE(opened.store->integrityOk());
  }
}

TEST(SaveGuard, ABitFlipAnywhereNeverStartsANewGame) {
  testing::TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  makeSave(path, 1234);
  const std::string sound = readBytes(path);
  const std::string copy = readBytes(goodCopyPath(path));
  // A fixed seed gives the same byte positions on repeated runs, so a failure can be reproduced.
  std::mt19937 rng(7);
  int restored = 0;
  for (int i = 0; i < 40; ++i) {
    std::string bytes = sound;
    size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng);
    // The bit index cycles through 0 to 7, so 40 rounds hit each bit position five times while the
    // byte is random.
    bytes[at] = char(bytes[at] ^ (1 << (i % 8)));
    SCOPED_TRACE("bit " + std::to_string(i % 8) + " of byte " + std::to_string(at));
    // Both files are written afresh because the previous round may have replaced the save, and the
    // copy must be the known good one.
    writeBytes(path, bytes);
    writeBytes(goodCopyPath(path), copy);
    OpenedSave opened = openSave(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // Either the damage is found and the copy comes back, or the save opens with its keys.
    if (!opened.notice.empty()) {
      ++restored;
      EXPECT_EQ(opened.store->getInt("coins"), 1234);
    }
    // The sound save holds 301 entries, 300 numbered keys plus coins, so this bound tolerates one
    // missing entry but not an empty new game.
    EXPECT_GE(opened.store->entries().size(), 300u);
  }
  // Without this the loop could pass with no damage ever detected.
  EXPECT_GT(restored, 0);
}

TEST(SaveGuard, WithoutAGoodCopyStartUpStopsAndTheFileStays) {
  for (const Damage& d : kDamages) {
    // An empty file with no copy beside it opens as a new game, so it cannot belong to a test that
    // expects start-up to stop.
    if (std::string(d.what) == "emptied") continue;  // a start cut short: see below
    SCOPED_TRACE(d.what);
    testing::TempDir dir;
    const std::string path = dir.file("preferences.sqlite");
    makeSave(path, 1);
    fs::remove(goodCopyPath(path));
    const std::string broken = d.apply(readBytes(path));
    writeBytes(path, broken);

    OpenedSave opened = openSave(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find("no good copy"), std::string::npos) << opened.error;
    // Compared byte for byte: a refused start must neither repair the file nor move it away.
    EXPECT_EQ(readBytes(path), broken);
    EXPECT_EQ(damagedFiles(dir.path()), 0);
  }
}

TEST(SaveGuard, ADamagedGoodCopyIsNotRestored) {
  testing::TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  makeSave(path, 1);
  // 5000 bytes end 904 bytes into the second page, so both the copy and the save are cut mid-page
  // and neither can be used.
  writeBytes(goodCopyPath(path), readBytes(goodCopyPath(path)).substr(0, 5000));
  writeBytes(path, readBytes(path).substr(0, 5000));
  OpenedSave opened = openSave(path);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.error.find("no good copy"), std::string::npos) << opened.error;
}

TEST(SaveGuard, FirstStartsAndSoundSaves) {
  testing::TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  // A new game: the store and its first good copy.
  {
    OpenedSave opened = openSave(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.notice.empty());
    // There is no commit here; closing the store at the end of the block writes the value, and the
    // next start reads it back as 5.
    opened.store->setInt("coins", 5);
  }
  // The test never calls writeCopy itself, so starting a new game through openSave must have led
  // to a copy.
  EXPECT_TRUE(SqliteStore::fileIsSound(goodCopyPath(path)));
  // A sound save opens as it is; its copy is not touched.
  std::string copy = readBytes(goodCopyPath(path));
  {
    OpenedSave opened = openSave(path);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.store->getInt("coins"), 5);
    EXPECT_TRUE(opened.notice.empty());
  }
  EXPECT_EQ(readBytes(goodCopyPath(path)), copy);
  // An empty file with nothing beside it is what a first start killed early leaves.
  testing::TempDir other;
  writeBytes(other.file("preferences.sqlite"), "");
  OpenedSave opened = openSave(other.file("preferences.sqlite"));
  EXPECT_NE(opened.store, nullptr) << opened.error;
  EXPECT_NE(opened.notice.find("new game"), std::string::npos) << "said, not silent";
}

TEST(SaveGuard, OnlyTheNewestDamagedFilesAreKept) {
  testing::TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  makeSave(path, 7);
  // The digit is appended without padding, so the names sort by age only while kDamagedKept + 3 is
  // at most ten.
  for (int i = 0; i < kDamagedKept + 3; ++i)
    writeBytes(path + ".damaged-2020010" + std::to_string(i), "x");
  // Setting this file aside adds one more to the kDamagedKept + 3 already there, so four have to
  // go, starting with the one ending in 0.
  writeBytes(path, "garbage that is no database at all, long enough to be read as a header....");
  OpenedSave opened = openSave(path);
  ASSERT_NE(opened.store, nullptr) << opened.error;
  EXPECT_EQ(opened.store->getInt("coins"), 7);
  EXPECT_EQ(damagedFiles(dir.path()), kDamagedKept);
  EXPECT_FALSE(fs::exists(path + ".damaged-20200100")) << "the oldest go first";
}

TEST(SaveGuard, ACopyIsWholeAndRefusedWhileWritesArePending) {
  testing::TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  std::string error;
  auto s = SqliteStore::open(path, &error);
  s->setInt("a", 1);
  EXPECT_FALSE(s->writeCopy(dir.file("copy"), &error)) << "an open frame is not a good copy";
  s->commit();
  ASSERT_TRUE(s->writeCopy(dir.file("copy"), &error)) << error;
  // A finished copy must leave no temporary file behind under the .tmp name.
  EXPECT_FALSE(fs::exists(dir.file("copy.tmp")));
  auto back = SqliteStore::open(dir.file("copy"), &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->getInt("a"), 1);
}

}  // namespace
}  // namespace cs::store
