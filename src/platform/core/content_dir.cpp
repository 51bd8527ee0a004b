/*
 * Picks the content folder by looking for catalog.json relative to the running program, with a
 * path fixed at build time as the fallback. The search runs on the first call of the getter, and
 * the answer is kept for the life of the process.
 */
#include "platform/core/content_dir.h"

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

#ifndef COUNTERSTEER_INSTALLED_CONTENT_REL
#define COUNTERSTEER_INSTALLED_CONTENT_REL "../share/countersteer"
#endif

namespace cs::content_dir {

namespace fs = std::filesystem;

std::string resolve(const std::string& exePath, const std::string& installedRel,
                    const std::string& fallback) {
  if (!exePath.empty()) {
    std::error_code ec;
    // Worked out on the text alone: /opt/bin/game with ../share/x gives /opt/share/x.
    fs::path installed = (fs::path(exePath).parent_path() / installedRel).lexically_normal();
    if (fs::is_regular_file(installed / "catalog.json", ec)) return installed.string();
  }
  return fallback;
}

const std::string& get() {
  static const std::string dir = [] {
    std::error_code ec;
    // /proc/self/exe names the real file even when started through a symbolic link.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link becomes an empty path, which selects the fallback.
    std::string found = resolve(ec ? std::string() : exe.string(),
                                COUNTERSTEER_INSTALLED_CONTENT_REL, COUNTERSTEER_CONTENT_DIR);
    log::debug("Content: files from ", found);
    return found;
  }();
  return dir;
}

}  // namespace cs::content_dir
