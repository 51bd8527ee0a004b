#pragma once
// One line of an automation script split into words. Words are separated by blanks; a word in
// double quotes keeps its blanks and may use \" \\ \n \t; '#' outside quotes starts a comment.

#include <string>
#include <string_view>
#include <vector>

namespace cs::app {

struct ScriptWord {
  std::string text;
  bool quoted = false;
};

// False with a reason on an unterminated quote or a bad escape.
bool splitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string* error);

}  // namespace cs::app
