#include "server_config.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace cs::server {

const char* const kConfigUsage =
    "  --config FILE         read options from FILE first (default "
    "/etc/countersteer/server.conf,\n"
    "                        when present): one \"option = value\" a line, the option without "
    "its --\n";

namespace {

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\r";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

bool isKey(const std::string& key) {
  if (key.empty() || key.front() == '-') return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

enum class Read { Ok, Missing, Failed };

Read readFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return Read::Missing;
  if (st.type() == std::filesystem::file_type::directory) {
    error = path + " is not a file";
    return Read::Failed;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return Read::Failed;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return Read::Ok;
}

}  // namespace

bool configArgs(const std::string& text, const std::string& fileName, std::vector<std::string>& out,
                std::string& error) {
  std::vector<std::string> words;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string where = fileName + ":" + std::to_string(number) + ": ";
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    size_t eq = line.find('=');
    std::string key = trimmed(line.substr(0, eq));
    bool hasValue = eq != std::string::npos;
    std::string value = hasValue ? trimmed(line.substr(eq + 1)) : std::string();
    if (!isKey(key)) {
      error = where + "\"" + key + "\" is not an option name (write it without the --)";
      return false;
    }
    // These two choose what the file is or replace the server run; they cannot come from it.
    if (key == "config" || key == "make-cert") {
      error = where + key + " is only for the command line";
      return false;
    }
    if (hasValue && value.empty()) {
      error = where + key + " has no value";
      return false;
    }
    if (!hasValue || value == "true" || value == "yes" || value == "on") {
      words.push_back("--" + key);
    } else if (value == "false" || value == "no" || value == "off") {
      // An option left off.
    } else {
      words.push_back("--" + key);
      words.push_back(value);
    }
  }
  out = std::move(words);
  return true;
}

bool ServerArgs::load(int argc, char** argv, std::string& error, const std::string& defaultFile) {
  words_.clear();
  file_.clear();
  std::vector<std::string> commandLine;
  std::string chosen;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--config") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--config needs a file";
        return false;
      }
      chosen = argv[++i];
    } else {
      commandLine.push_back(std::move(a));
    }
  }

  std::string path = chosen.empty() ? defaultFile : chosen;
  std::vector<std::string> fromFile;
  if (!path.empty()) {
    std::string text;
    switch (readFile(path, text, error)) {
      case Read::Missing:
        if (!chosen.empty()) {
          error = "no configuration file " + path;
          return false;
        }
        break;
      case Read::Failed:
        // The machine's file may belong to the service's group; a server started by hand
        // from a build folder still runs, on its command line alone.
        if (chosen.empty()) {
          log::warn(error, "; going on without it");
          error.clear();
          break;
        }
        return false;
      case Read::Ok:
        if (!configArgs(text, path, fromFile, error)) return false;
        file_ = path;
        break;
    }
  }

  words_.push_back(argc > 0 ? argv[0] : "countersteer-server");
  words_.insert(words_.end(), fromFile.begin(), fromFile.end());
  words_.insert(words_.end(), commandLine.begin(), commandLine.end());
  pointers_.clear();
  for (std::string& w : words_) pointers_.push_back(w.data());
  pointers_.push_back(nullptr);
  return true;
}

}  // namespace cs::server
