/*
 * Runs one launch of the game as a driver, with its script read from standard input.
 */
#include <iostream>

#include "drive/GameDriver.h"

int main(int argc, char** argv) {
    return shell::runProgram(shell::Program::Driver, argc, argv, [](const shell::Options& options) {
        drive::Driver::endOnSignals();
        drive::GameDriver(options, std::cout).runScript(std::cin);
    });
}
