#include <iostream>

#include "drive/Driver.h"
#include "drive/SceneButtons.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shell/Game.h"
#include "shell/Runtime.h"

int main(int argc, char** argv) {
    return shell::runProgram(shell::Program::Driver, argc, argv, [](const shell::Options& options) {
        const shell::Runtime runtime(options, shell::makeGame);
        drive::Driver driver(runtime.application(), options, std::cout);
        // TODO(wire): the game's commands (level, bot, console) through Driver::addCommand, and its fields of `state`
        // (screen, level, status, moves, bubbles, boardHash, lastLevel, gold) through Driver::addStateFields.
        driver.setButtonFinder(
            [] { return drive::findSceneButtons(engine::Director::getInstance()->getRunningScene()); });
        driver.runScript(std::cin);
    });
}
