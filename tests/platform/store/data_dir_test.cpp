/*
 * Checks how the data folder is picked from the environment and how folders are made on disk,
 * using scoped overrides that put the variables back so one test's settings do not leak into the
 * next.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "temp_dir.h"

namespace cs::store {
namespace {

// Sets an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the value copied at construction, or unsets a variable that was absent, so absent and
  // empty stay distinct.
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeElseHome) {
  EnvVar home("HOME", "/home/player");
  {
    EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(defaultDataDir(), "/data/xdg/countersteer");
  }
  // Unset, empty and relative values must each fall back to the folder under HOME.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EnvVar xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/countersteer");
  }
}

TEST(DataDir, CreatesNestedFoldersOrSaysWhyNot) {
  testing::TempDir tmp;
  std::string error;
  std::string nested = tmp.file("a/b/countersteer");
  EXPECT_TRUE(ensureDir(nested, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(ensureDir(nested, &error));  // already there

  std::ofstream(tmp.file("file")) << "x";
  EXPECT_FALSE(ensureDir(tmp.file("file"), &error));
  EXPECT_NE(error.find(tmp.file("file")), std::string::npos) << error;
  // A regular file cannot be the parent of a folder, so creation fails one level down too.
  EXPECT_FALSE(ensureDir(tmp.file("file/sub"), &error));
  EXPECT_EQ(storePath("/d"), std::string("/d/") + kStoreFileName);
}

}  // namespace
}  // namespace cs::store
