// Writes frames into a store until it is killed, reporting each committed frame's number as four
// bytes on standard output. Usage: store_crash_child STORE_PATH FIRST_FRAME
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_writes.h"
#include "platform/store/sqlite_store.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string error;
  auto store = cs::store::SqliteStore::open(argv[1], &error);
  if (!store) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  int32_t first = std::atoi(argv[2]);
  for (int32_t f = first; f < first + 10'000'000; ++f) {
    cs::store::crash::writeFrame(*store, f);
    store->commit();
    if (write(STDOUT_FILENO, &f, sizeof f) != sizeof f) return 4;
  }
  return 0;
}
