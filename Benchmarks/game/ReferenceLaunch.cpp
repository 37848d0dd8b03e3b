// The reference program: it starts, draws the reference frame once, says so, and stays until its input ends, so that
// the game's launch and memory can be compared with the least program that draws the same kind of frame.
#include <cstdio>
#include <cstdlib>

#include "support/reference/ReferenceFrame.h"

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bench::drawReferenceFrameOnce();
    std::puts("drawn");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
