// The game's executable. The window, the stage and the entry class are added
// as the runtime layers land; for now it runs the frame loop headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"

int main(int argc, char** argv) {
  long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: zandermoor [--frames N]");
      return 0;
    }
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || frames < 0) {
        std::fprintf(stderr, "zandermoor: --frames takes a whole number, not \"%s\"\n", argv[i]);
        return 2;
      }
      continue;
    }
    std::fprintf(stderr, "zandermoor: unknown option \"%s\" (try --help)\n", argv[i]);
    return 2;
  }
  for (long f = 0; f < frames; ++f) rt::frameLoop().step();
  return 0;
}
