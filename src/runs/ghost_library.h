#pragma once
// The player's best run for each course, mode and car, one file each in the data folder's
// "ghosts" folder. A new run replaces the kept one only when it is better; an unreadable file
// is set aside with a log line and counts as no run.

#include <optional>
#include <string>

#include "runs/ghost_run.h"

namespace cs::runs {

class GhostLibrary {
 public:
  explicit GhostLibrary(std::string dataDir);

  std::string pathFor(int level, int map, int mode, int carId) const;
  std::optional<GhostRun> best(int level, int map, int mode, int carId) const;
  // Keeps `run` when there is no better one; true when it is now the kept run.
  bool offer(const GhostRun& run) const;

 private:
  std::string folder_;
};

}  // namespace cs::runs
