#pragma once
// How the window is opened and what the run does with it.

#include <functional>
#include <string>

namespace cs::frontend {

struct FrontendOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;  // off for benchmarks
  bool resizable = true;
  bool audio = true;  // no device is fine either way
  std::string title = "Countersteer";
  // After `screenshotFrames` frames, save a PNG here and quit. Empty: play until quit.
  std::string screenshotPath;
  int screenshotFrames = 1;
  // Fixed frame time instead of the clock (screenshots and tests draw the same frames each run).
  float fixedFrameTime = 0;
  // Asked every frame; true ends the run as a quit does (the OS asking the program to stop).
  std::function<bool()> stopRequested;
};

}  // namespace cs::frontend
