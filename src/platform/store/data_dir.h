#pragma once
// Where the game keeps its files: the store, the log, the device key, settings.json.

#include <string>

namespace cs::store {

// The store file's name inside the data folder.
inline constexpr const char* kStoreFileName = "preferences.sqlite";

// $XDG_DATA_HOME/countersteer when that is an absolute path, else ~/.local/share/countersteer.
// The program's --data-dir replaces it.
std::string defaultDataDir();
// Creates the folder and its parents. False with a reason when it cannot be had.
bool ensureDir(const std::string& dir, std::string* error);
// dataDir + "/" + kStoreFileName.
std::string storePath(const std::string& dataDir);

}  // namespace cs::store
