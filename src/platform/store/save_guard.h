#pragma once
// Opening the save with its last good copy beside it: a damaged save is set aside under a dated
// name and the good copy takes its place; only without a good copy does start-up stop.

#include <memory>
#include <string>

#include "platform/store/sqlite_store.h"

namespace cs::store {

// The last good copy beside the save, and how many damaged files are kept.
std::string goodCopyPath(const std::string& storePath);
inline constexpr int kDamagedKept = 5;

struct OpenedSave {
  std::unique_ptr<SqliteStore> store;  // null: start-up stops with `error`
  std::string error;
  std::string notice;  // for the player when the save was restored, else empty
};

// Opens the save at `storePath`, checking it; restores the good copy when the save is damaged, and
// writes a first good copy when there is none yet.
OpenedSave openSave(const std::string& storePath);

// "YYYYMMDD-HHMMSS" in local time, for the names of things set aside.
std::string fileStamp();

}  // namespace cs::store
