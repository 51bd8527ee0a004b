// Entry point of the countersteer program.

#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return cs::app::runProgram(args, std::cin, std::cout, std::cerr);
}
