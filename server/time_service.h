#pragma once
// The time-and-version replies.

#include <chrono>
#include <string>

namespace cs::server {

// "yyyy-MM-dd-HH-mm-ss" in UTC.
std::string dateReply(std::chrono::system_clock::time_point now);

}  // namespace cs::server
