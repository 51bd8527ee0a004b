// Atomic files: a write replaces the whole file with mode 0600; reads refuse what is not a
// plain file of a sane size, a FIFO included, without blocking.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/atomic_file.h"

namespace cs::files {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder named after the process id, so test processes running side by
// side don't share files. TearDown() removes it even after a failed ASSERT.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cs-atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AtomicFile, AWriteReplacesTheFileWholeAndPrivately) {
  const std::string path = (dir / "f").string();
  // The second content is shorter than the first, so leftover bytes of the old file would make the
  // read differ or exceed the 100-byte limit.
  const std::vector<uint8_t> first(1000, 1), second = {7, 8, 9};
  ASSERT_TRUE(writeAtomically(path, first));
  ASSERT_TRUE(writeAtomically(path, second));
  EXPECT_EQ(readBounded(path, 100), second);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(AtomicFile, AFailedWriteReportsAndKeepsNothingHalfDone) {
  std::string why;
  // The parent folder doesn't exist, and the write fails instead of creating it.
  EXPECT_FALSE(writeAtomically((dir / "missing" / "f").string(), std::vector<uint8_t>{1}, &why));
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

TEST_F(AtomicFile, ReadsRefuseMissingLargeAndSpecialFiles) {
  std::string why;
  EXPECT_FALSE(readBounded((dir / "none").string(), 10, &why));
  const std::string big = (dir / "big").string();
  // Eleven bytes are one more than the limit of 10 used for the read.
  ASSERT_TRUE(writeAtomically(big, std::vector<uint8_t>(11, 0)));
  EXPECT_FALSE(readBounded(big, 10, &why));
  EXPECT_NE(why.find("larger than"), std::string::npos);
  const std::string fifo = (dir / "fifo").string();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readBounded(fifo, 10, &why)) << "and it returns instead of blocking";
  EXPECT_NE(why.find("not a regular file"), std::string::npos);
  EXPECT_FALSE(readBounded(dir.string(), 10));
}

TEST_F(AtomicFile, SetAsideMovesTheFileToADatedNameEachTimeANewOne) {
  const std::string path = (dir / "save").string();
  ASSERT_TRUE(writeAtomically(path, std::vector<uint8_t>{1}));
  const std::string a = setAside(path);
  ASSERT_TRUE(writeAtomically(path, std::vector<uint8_t>{2}));
  // The same path is moved a second time straight away; the new name has to differ from a, or this
  // move would replace the first copy.
  const std::string b = setAside(path);
  EXPECT_NE(a.find("save.unreadable-"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace cs::files
