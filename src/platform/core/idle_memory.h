#pragma once
// Handing back heap the process has freed but the allocator still holds: a scene's loading frees
// many small blocks (mesh arrays, shader sources) that the allocator keeps for reuse unless told.
// Called once a scene has loaded.

namespace cs::idle_memory {

// Resident memory in KiB, from the system's accounting; zeros where it is not known.
struct Resident {
  long anonKiB = 0;
  long fileKiB = 0;
  long peakKiB = 0;  // the most the process has held at once
};

Resident resident();

// Returns the allocator's free pages to the system, those between blocks still in use included.
// A no-op where the allocator offers no way to.
void release();

}  // namespace cs::idle_memory
