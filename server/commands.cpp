/*
 * Turns one typed line into a call on AccountService and the text to print. Verbs are matched in
 * lower case only, and the quit flag is left for the caller to act on.
 */
#include "commands.h"

#include "account_service.h"

namespace cs::server {

namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

CommandResult runCommand(const std::string& line, AccountService& accounts) {
  std::string text = trim(line);
  if (text.empty()) return {};
  // Splits at the first space only, so a name may hold spaces: "ban  Big Bob" gives the verb "ban"
  // and the name "Big Bob".
  size_t space = text.find(' ');
  std::string verb = text.substr(0, space);
  std::string name = space == std::string::npos ? std::string() : trim(text.substr(space + 1));
  if (verb == "quit" || verb == "exit") return {"stopping", true};
  if (verb == "help") return {"commands: confirm NAME, ban NAME, unban NAME, quit"};
  if (verb == "confirm" || verb == "ban" || verb == "unban") {
    if (name.empty()) return {"usage: " + verb + " NAME"};
    if (verb == "confirm") return {accounts.confirm(name)};
    return {accounts.ban(name, verb == "ban")};
  }
  return {"unknown command: " + verb + " (try help)"};
}

}  // namespace cs::server
