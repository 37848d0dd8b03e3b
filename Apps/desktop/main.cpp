/*
 * Hands the command line to the shared runner, with a callback that opens the game in a window.
 */
#include "desktop/Window.h"
#include "shell/Game.h"

int main(int argc, char** argv) {
    return shell::runProgram(shell::Program::Desktop, argc, argv,
                             [](const shell::Options& options) { desktop::runInWindow(options, shell::makeGame); });
}
