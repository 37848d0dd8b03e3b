#include <iostream>

#include "drive/Driver.h"
#include "shell/Game.h"
#include "shell/Runtime.h"

int main(int argc, char** argv) {
    return shell::runProgram(shell::Program::Driver, argc, argv, [](const shell::Options& options) {
        const shell::Runtime runtime(options, shell::makeGame);
        drive::Driver driver(runtime.application(), options, std::cout);
        // TODO(wire): the game's commands (level, bot, console) through Driver::addCommand, its fields of `state`
        // (screen, level, status, moves, bubbles, boardHash, lastLevel, gold) through Driver::addStateFields, and its
        // buttons by outlet and selector name through Driver::setButtonFinder.
        driver.runScript(std::cin);
    });
}
