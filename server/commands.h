#pragma once
// The operator's commands, one a line on standard input.

#include <string>

namespace cs::server {

class AccountService;

struct CommandResult {
  std::string output;  // the line to print
  bool quit = false;
};

// "confirm NAME", "ban NAME", "unban NAME", "help", "quit".
CommandResult runCommand(const std::string& line, AccountService& accounts);

}  // namespace cs::server
