/*
 * Checks how the content folder is chosen: a path relative to the program's own folder wins if it
 * holds catalog.json, and otherwise the given fallback is returned.
 */
#include "platform/core/content_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../store/temp_dir.h"

namespace cs::content_dir {
namespace {

namespace fs = std::filesystem;

TEST(ContentDir, AnInstalledProgramUsesTheContentBesideIt) {
  store::testing::TempDir root;
  fs::create_directories(root.file("usr/bin"));
  fs::create_directories(root.file("usr/share/countersteer"));
  const std::string exe = root.file("usr/bin/countersteer");

  // Before the catalog is there (a build folder, a half-copied tree) the build's own folder.
  EXPECT_EQ(resolve(exe, "../share/countersteer", "/src/content"), "/src/content");
  std::ofstream(root.file("usr/share/countersteer/catalog.json")) << "{}";
  // From usr/bin, ../share/countersteer leads to usr/share/countersteer, and the result comes back
  // without the dots.
  EXPECT_EQ(resolve(exe, "../share/countersteer", "/src/content"),
            root.file("usr/share/countersteer"));
  // With an empty program path there is no folder to start from.
  EXPECT_EQ(resolve("", "../share/countersteer", "/src/content"), "/src/content");
}

TEST(ContentDir, ThisProgramFindsTheCatalog) {
  EXPECT_TRUE(fs::is_regular_file(get() + "/catalog.json")) << get();
}

}  // namespace
}  // namespace cs::content_dir
