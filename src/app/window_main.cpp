#include "app/window_main.h"

namespace cs::app {

// The window frontend replaces these bodies with its own.
bool windowAvailable() {
  return false;
}

int runWindowed(Game& /*game*/) {
  return 2;
}

}  // namespace cs::app
