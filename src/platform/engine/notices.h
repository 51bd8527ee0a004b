#pragma once
// Messages for the player that outlive a scene (a restored save, an unreadable profile, a disk
// that cannot be written): posted by whoever finds the fault, shown by the notice overlay.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace cs::engine {

class Notices {
 public:
  // A notice under `key` replaces the one posted before it under the same key.
  void post(const std::string& key, std::string text) {
    for (auto& [k, t] : items_) {
      if (k == key) {
        t = std::move(text);
        ++version_;
        return;
      }
    }
    items_.emplace_back(key, std::move(text));
    ++version_;
  }
  void clear(const std::string& key) {
    std::erase_if(items_, [&](const auto& item) { return item.first == key; });
    ++version_;
  }
  void clearAll() {
    items_.clear();
    ++version_;
  }
  bool has(const std::string& key) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& item) { return item.first == key; });
  }
  // Every notice, oldest first, one a line.
  std::string text() const {
    std::string out;
    for (const auto& [key, t] : items_) out += (out.empty() ? "" : "\n") + t;
    return out;
  }
  bool empty() const { return items_.empty(); }
  // Goes up with every change, so a display redraws only then.
  unsigned version() const { return version_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
  unsigned version_ = 0;
};

}  // namespace cs::engine
