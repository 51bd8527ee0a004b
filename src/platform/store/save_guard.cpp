/*
 * Opens the save at start-up and, when the store reports damage, puts the good copy in its place.
 * openSave() clears leftover temporary files and tries the save; on damage it checks the good
 * copy, renames the save aside, prunes older damaged files, copies the good copy in and opens the
 * result. The save is not moved until the good copy has passed its check, so a failure before that
 * leaves it where it was. The caller gets either a store or an error text.
 */
#include "platform/store/save_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace cs::store {
namespace fs = std::filesystem;
namespace {

// SQLite finds a database's log by these suffixes on its name, and the log can hold commits the
// main file lacks, so both move and go with the save.
constexpr const char* kSidecars[] = {"-wal", "-shm"};

std::string localTime(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Copies `from` to `to` through a synced file beside it, so `to` is whole or untouched.
bool copyWhole(const std::string& from, const std::string& to, std::string* why) {
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces `to` in one step.
  const std::string tmp = to + ".tmp";
  std::error_code ec;
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  // The bytes must be on disk before the rename, or a power loss could leave the final name on
  // incomplete contents.
  int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!synced || std::rename(tmp.c_str(), to.c_str()) != 0) {
    *why = "cannot put the copy in place";
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// Moves the damaged save and its log files aside; returns the new name of the save.
std::string setAside(const std::string& path) {
  std::string base = path + ".damaged-" + fileStamp();
  std::string aside = base;
  std::error_code ec;
  // Two saves set aside within the same second share a stamp: the second gets "-2", the third
  // "-3".
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  // The save goes first: if this fails nothing has moved, and the empty result makes openSave()
  // stop.
  fs::rename(path, aside, ec);
  if (ec) return {};
  // A log left under the old name would lie beside the restored copy as if it were its own.
  for (const char* s : kSidecars) {
    if (fs::exists(path + s, ec)) fs::rename(path + s, aside + s, ec);
  }
  return aside;
}

// Keeps the newest damaged files; their names sort by date.
void pruneDamaged(const std::string& path) {
  fs::path p(path);
  std::string prefix = p.filename().string() + ".damaged-";
  std::vector<std::string> kept;
  std::error_code ec;
  for (const auto& entry :
       fs::directory_iterator(p.parent_path().empty() ? "." : p.parent_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // Log files are removed with their save below; counted here, they would use up its places.
    if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
    kept.push_back(entry.path().string());
  }
  if (int(kept.size()) <= kDamagedKept) return;
  std::sort(kept.begin(), kept.end());
  // With 7 files and a limit of 5, i takes 0 and 1, so the two oldest go. Adding to i avoids an
  // unsigned subtraction.
  for (size_t i = 0; i + size_t(kDamagedKept) < kept.size(); ++i) {
    fs::remove(kept[i], ec);
    for (const char* s : kSidecars) fs::remove(kept[i] + s, ec);
  }
}

}  // namespace

std::string goodCopyPath(const std::string& storePath) {
  return storePath + ".good";
}

// Fixed-width fields with the largest unit first make names sort as text in clock order, which
// pruneDamaged() relies on.
std::string fileStamp() {
  return localTime(std::time(nullptr), "%Y%m%d-%H%M%S");
}

OpenedSave openSave(const std::string& storePath) {
  OpenedSave out;
  const std::string good = goodCopyPath(storePath);
  std::error_code ec;
  // Left by a copy that was cut short.
  for (const std::string& stale : {good + ".tmp", storePath + ".tmp"}) {
    fs::remove(stale, ec);
    for (const char* s : kSidecars) fs::remove(stale + s, ec);
  }

  bool haveGood = fs::exists(good, ec);
  bool damaged = false;
  std::string why;
  // A zero-length save with a log beside it does not count as empty, because the log may still
  // hold its contents.
  bool empty = fs::exists(storePath, ec) && fs::file_size(storePath, ec) == 0 && !ec &&
               !fs::exists(storePath + "-wal", ec);
  // An empty file is what a start cut short before its first write leaves; with a good copy
  // beside it, it is a save that lost its contents.
  if (empty && haveGood) {
    damaged = true;
    why = "cannot open the preference store " + storePath + ": the file is empty";
  } else {
    // A missing file, or an empty one with no good copy, becomes a new store here.
    out.store = SqliteStore::open(storePath, &why, &damaged);
  }
  if (out.store) {
    if (empty) {
      // Said, not silent: nothing was there to keep.
      log::warn("The save ", storePath, " was an empty file with no good copy; a new game starts");
      out.notice = "Your save was an empty file and there was no copy of it: a new game starts.";
    }
    // An existing good copy is not replaced here. Failing to write the first one is only logged,
    // since the open store works without it.
    if (!haveGood) {
      std::string copyWhy;
      if (!out.store->writeCopy(good, &copyWhy)) log::warn("Preference store: ", copyWhy);
    }
    return out;
  }
  // A save that merely cannot be reached may be sound, so it is not swapped for an older copy.
  if (!damaged) {
    out.error = why;
    return out;
  }

  log::error("The save is damaged: ", why);
  std::string goodWhy = "there is none";
  // Without a good copy the check is skipped and goodWhy keeps its "there is none".
  if (!haveGood || !SqliteStore::fileIsSound(good, &goodWhy)) {
    out.error = why + "; no good copy to restore (" + goodWhy +
                "). The file is left as it is: move it away to start a new game";
    return out;
  }
  std::string aside = setAside(storePath);
  if (aside.empty()) {
    out.error = why + "; it cannot be moved aside to restore the good copy";
    return out;
  }
  pruneDamaged(storePath);
  std::string copyWhy;
  // Copied, not renamed, so the good copy remains for another restore if this one fails.
  if (!copyWhole(good, storePath, &copyWhy)) {
    out.error = why + "; the good copy cannot be restored (" + copyWhy + ")";
    return out;
  }
  out.store = SqliteStore::open(storePath, &why);
  if (!out.store) {
    out.error = why;
    return out;
  }
  std::string date;
  struct stat st {};
  // The file's modification time tells the player how old the restored state is; if it cannot be
  // read, the messages simply leave the date out.
  if (stat(good.c_str(), &st) == 0) date = " of " + localTime(st.st_mtime, "%Y-%m-%d %H:%M");
  std::string keptAs = fs::path(aside).filename().string();
  log::warn("The save was restored from its last good copy", date, "; the damaged file is kept as ",
            aside);
  out.notice = "Your save was damaged and has been restored from the last good copy" + date +
               ". The damaged file is kept as " + keptAs + ".";
  return out;
}

}  // namespace cs::store
