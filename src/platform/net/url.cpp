/*
 * Takes addresses apart and puts them together by plain text search, without checking host, port
 * or escapes.
 */
#include "platform/net/url.h"

#include <cctype>

namespace cs::net {

bool isHttpsUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

std::string urlPath(std::string_view url) {
  size_t start = 0;
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    start = url.find('/', scheme + 3);
    if (start == std::string_view::npos) return "/";
  }
  std::string_view rest = url.substr(start);
  rest = rest.substr(0, rest.find_first_of("?#"));
  return rest.empty() ? "/" : std::string(rest);
}

std::string joinUrl(std::string_view server, std::string_view path) {
  if (server.empty()) return {};
  while (!server.empty() && server.back() == '/') server.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string out(server);
  out += '/';
  out += path;
  return out;
}

}  // namespace cs::net
