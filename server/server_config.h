#pragma once
// The server's configuration file: its command-line options as "key = value" lines, read before
// the command line so that the command line overrides them.
//
//   # comment
//   cert = /etc/countersteer/cert.pem
//   port = 8443
//   auto-confirm = true        (an option without a value: true/yes/on, or false/no/off)

#include <string>
#include <vector>

namespace cs::server {

inline constexpr const char* kDefaultConfigFile = "/etc/countersteer/server.conf";
extern const char* const kConfigUsage;

// Turns the file's text into the command-line words it stands for ("--port", "8443", ...).
// On a fault `error` names the file and line and nothing is returned.
bool configArgs(const std::string& text, const std::string& fileName, std::vector<std::string>& out,
                std::string& error);

// The command line to parse: the configuration file's words, then the command line's own, less
// "--config FILE" (which picks another file than the default). A missing or unreadable default
// file is no fault (a server run from a build folder; an unreadable one is logged); the same for
// a file given with --config is. A default file that is there but has a bad line is a fault.
class ServerArgs {
 public:
  bool load(int argc, char** argv, std::string& error,
            const std::string& defaultFile = kDefaultConfigFile);
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }
  // The words after the program's name.
  std::vector<std::string> optionWords() const {
    if (words_.empty()) return {};
    return {words_.begin() + 1, words_.end()};
  }
  // The file that was read, empty when none was.
  const std::string& file() const { return file_; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
  std::string file_;
};

}  // namespace cs::server
