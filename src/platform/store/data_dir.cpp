/*
 * Works out where the game's data lives and makes that folder. defaultDataDir only builds a path
 * from the environment, ensureDir creates the folder, and storePath names the store inside it
 * without checking that either exists.
 */
#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cs::store {
namespace {

std::string homeDir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset. The user database comes next, and the current directory is the
  // last resort.
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string defaultDataDir() {
  // The base directory convention ignores relative values.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/countersteer";
  return homeDir() + "/.local/share/countersteer";
}

bool ensureDir(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that already exists is accepted as it is, with its permissions unchanged.
  if (fs::is_directory(dir, ec)) return true;
  if (dir.empty()) {
    if (error) *error = "no data folder given";
    return false;
  }
  // Missing parents are made too, but only the last folder is then narrowed to its owner. The
  // error pointer may be null throughout.
  fs::create_directories(dir, ec);
  // The player's folder alone: it holds the save, the log and the sealed password's key.
  if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec || !fs::is_directory(dir)) {
    if (error) {
      *error = "cannot create the data folder " + dir + ": " +
               (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return false;
  }
  return true;
}

std::string storePath(const std::string& dataDir) {
  return dataDir + "/" + kStoreFileName;
}

}  // namespace cs::store
