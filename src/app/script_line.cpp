/*
 * Splits a line in one pass from left to right, with `i` at the next unread character. Each turn
 * of the outer loop skips one blank, stops at a comment or reads one whole word.
 */
#include "app/script_line.h"

namespace cs::app {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

bool splitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string* error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    // Seen only where a word would start: a#b is a single plain word.
    if (line[i] == '#') break;
    ScriptWord word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word.text += c;
          continue;
        }
        // A backslash at the very end leaves `closed` false and is reported as an unclosed quote.
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
          case '"':
            word.text += '"';
            break;
          case '\\':
            word.text += '\\';
            break;
          case 'n':
            word.text += '\n';
            break;
          case 't':
            word.text += '\t';
            break;
          default:
            if (error) *error = std::string("unknown escape \\") + e + " in quoted text";
            return false;
        }
      }
      if (!closed) {
        if (error) *error = "quoted text is not closed";
        return false;
      }
      // "a"b is refused, while "a"#note is a word followed by a comment.
      if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
        if (error) *error = "quoted text must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && !isBlank(line[i])) word.text += line[i++];
    }
    // Empty quotes still give a word, with empty text.
    words.push_back(std::move(word));
  }
  return true;
}

}  // namespace cs::app
