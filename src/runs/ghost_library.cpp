/*
 * Keeps one encoded run per course, mode and car on disk, with the file name as the key. offer()
 * goes through best() first, so a damaged file is moved out of the way before a new run is written
 * in its place.
 */
#include "runs/ghost_library.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace cs::runs {
namespace {
// A 30-minute run at 120 Hz is about 3 MB; anything far past that is not ours.
constexpr size_t kMaxFileBytes = 8u << 20;
}  // namespace

GhostLibrary::GhostLibrary(std::string dataDir) : folder_(std::move(dataDir) + "/ghosts") {}

std::string GhostLibrary::pathFor(int level, int map, int mode, int carId) const {
  // Level 2, map 0, mode 1 and car 5 give "level2-map0-mode1-car5.run".
  return folder_ + "/level" + std::to_string(level) + "-map" + std::to_string(map) + "-mode" +
         std::to_string(mode) + "-car" + std::to_string(carId) + ".run";
}

std::optional<GhostRun> GhostLibrary::best(int level, int map, int mode, int carId) const {
  const std::string path = pathFor(level, map, mode, carId);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string why;
  auto bytes = files::readBounded(path, kMaxFileBytes, &why);
  if (bytes) {
    if (auto run = decodeGhostRun(*bytes, &why)) {
      // A valid file under the wrong name, such as a renamed copy, must not pass for this key's
      // best run.
      if (run->level == level && run->map == map && run->mode == mode && run->carId == carId)
        return run;
      why = "it is the run of another course, mode or car";
    }
  }
  std::string kept = files::setAside(path);
  log::warn("ghost: ", path, " is unreadable (", why, "); ",
            kept.empty() ? "it could not be moved aside" : "set aside as " + kept);
  return std::nullopt;
}

bool GhostLibrary::offer(const GhostRun& run) const {
  // No kept run, or an unreadable one, lets the new run in whatever its score; a tie leaves the
  // old file alone.
  auto kept = best(run.level, run.map, run.mode, run.carId);
  if (kept && !isBetterRun(run, *kept)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  ::chmod(folder_.c_str(), 0700);
  std::string why;
  const auto bytes = encodeGhostRun(run);
  if (!files::writeAtomically(pathFor(run.level, run.map, run.mode, run.carId), bytes, &why)) {
    log::warn("ghost: the best run could not be kept: ", why);
    return false;
  }
  return true;
}

}  // namespace cs::runs
