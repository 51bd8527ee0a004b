#pragma once
// The writes of one frame of the crash test, shared by the writer child and the checker, so the
// checker can replay exactly what every completed frame stored.

#include <cstdint>
#include <string>

#include "platform/store/preference_store.h"

namespace cs::store::crash {

inline void writeFrame(PreferenceStore& s, int32_t f) {
  if (f % 97 == 96) s.deleteAll();
  s.setInt("frame", f);
  int count = 1 + f % 30;
  for (int j = 0; j < count; ++j) s.setInt("k" + std::to_string((f * 13 + j) % 101), f);
  s.setString("s" + std::to_string(f % 7), "frame " + std::to_string(f));
  s.setFloat("f" + std::to_string(f % 5), static_cast<float>(f) * 0.5f);
  if (f % 11 == 0) s.deleteKey("k" + std::to_string(f % 101));
}

}  // namespace cs::store::crash
