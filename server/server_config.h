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
// "--config FILE" (which picks another file than the default). A missing default file is no
// fault (a server run from a build folder); a missing file given with --config is.
class ServerArgs {
 public:
  bool load(int argc, char** argv, std::string& error,
            const std::string& defaultFile = kDefaultConfigFile);
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }
  const std::vector<std::string>& words() const { return words_; }
  // The file that was read, empty when none was.
  const std::string& file() const { return file_; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
  std::string file_;
};

}  // namespace cs::server
