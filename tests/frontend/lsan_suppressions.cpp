// The GL driver and SDL keep a few allocations for the whole process, and the software driver is
// unloaded when the last window closes, so the leak checker of the sanitizer build can no longer
// even name who made them. Leak checking is off for this binary; the address and undefined
// behaviour checks stay on.

extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
