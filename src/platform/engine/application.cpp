/*
 * Filters addresses before they reach the system browser and passes screenshot requests on, both
 * through callbacks that may be absent. openUrl asks isWebAddress first, records what passes and
 * only then calls the launcher; screenshot reports a missing handler through its return value and
 * the optional error text.
 */
#include "platform/engine/application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace cs::engine {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so the prefix must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool Application::isWebAddress(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // A host must follow, and nothing that a shell or launcher could read as more than an address.
  if (rest.empty() || rest.front() == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\';
  });
}

bool Application::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    log::warn("Refused to open an address that is not http or https: ", url);
    return false;
  }
  opened_.emplace_back(url);
  if (launcher_) launcher_(opened_.back());
  return true;
}

bool Application::screenshot(const std::string& file, std::string* error) {
  if (!screenshot_) {
    if (error) *error = "screenshots need a window";
    return false;
  }
  return screenshot_(file, error);
}

}  // namespace cs::engine
