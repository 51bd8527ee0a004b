#pragma once
// Values from the network go into log lines only through logField: cut to a bounded length, with
// control, invisible and direction characters and bytes that are not UTF-8 written as escapes, so
// a request can neither flood the log nor forge or disguise a line.

#include <cstddef>
#include <string>
#include <string_view>

namespace cs::server {

std::string logField(std::string_view value, std::size_t maxChars = 40);

}  // namespace cs::server
