#pragma once
// Where the game's content files (catalog, garage decoration) live: beside an installed program
// (bin/../share/countersteer), else the source tree the build came from.

#include <string>

namespace cs::content_dir {

// The folder for a program at `exePath`: `installedRel` resolved against the program's folder
// when it holds the catalog, otherwise `fallback`.
std::string resolve(const std::string& exePath, const std::string& installedRel,
                    const std::string& fallback);

// This program's content folder, worked out once.
const std::string& get();

}  // namespace cs::content_dir
