#include "app/program.h"

#include <cstdio>

int vurnzemMain(int, char**) {
  std::puts("vurnzem: not yet built");
  return 0;
}
