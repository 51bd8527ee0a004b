#pragma once
// The few address operations the client needs.

#include <string>
#include <string_view>

namespace cs::net {

// True for an absolute "https://host..." address (scheme compared without case).
bool isHttpsUrl(std::string_view url);
// The path of an address without query or fragment: "https://h:1/a/b.php?x" -> "/a/b.php".
std::string urlPath(std::string_view url);
// Joins a server address and a fixed path with exactly one slash between them. An empty server
// stays empty: the game is offline and the client refuses the request.
std::string joinUrl(std::string_view server, std::string_view path);

}  // namespace cs::net
