// The GL driver and SDL keep a few allocations for the whole process; the leak checker of the
// sanitizer build is told to ignore what they hold, not what the game holds.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\n"
         "leak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libglapi\nleak:libepoxy\n"
         "leak:libasound\nleak:libpulse\nleak:libfontconfig\n";
}
