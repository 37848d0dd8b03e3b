/*
 * Ties the scripted driver to a live run of the game. The constructor hands the Driver base a wait
 * for pending loads, a button finder and the game's state fields, then adds commands that open
 * levels, feed the debug console and let the bot play. These read the current scene through
 * scene() at the moment they run, so nothing here caches game objects between steps. Opening a
 * level takes two waits, one for the scene to finish loading and one, after levelNew, for it to
 * settle.
 */
#include "drive/GameDriver.h"

#include <stdexcept>

#include "base/Md5.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/debug/DebugNode.h"
#include "bubble/board/BsBoard.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "drive/GameBot.h"
#include "drive/SceneButtons.h"
#include "engine/core/TaskPool.h"
#include "engine/render/TextureCache.h"
#include "shell/Game.h"

using base::Json;

namespace drive {
namespace {

// Bounds each wait separately: openLevel makes two of them, so it can take up to twice this before
// it gives up.
constexpr double kPatienceSeconds = 60;
constexpr size_t kHashDigits = 16;

// Needs a game scene to exist, since the pointer is dereferenced unchecked. Looked up on every
// call, so callers follow a replaced scene.
BsGameScene& scene() {
    return *BsGameMgr::getInstance()->getGameScene();
}

/// Depends on what lies where, not on ids or on the order of making.
std::string hashOf(const BsBoard& board) {
    // One text per bubble, made of its elements' grid index, type and attributes, so a change in
    // any of these changes the hash.
    std::vector<std::string> bubbles;
    for (const BsBubbleObj* bubble : board.getBubbles()) {
        std::string& text = bubbles.emplace_back();
        for (const BsElementObj* element : bubble->getElements()) {
            BsValueMap attributes;
            element->getAttributeAll(attributes);
            text += fmt::format("{} {} {};", element->getGridIndex(), element->getTid(),
                                BsValue(attributes).getDescription());
        }
    }
    // Removes the order in which the board lists its bubbles. Elements within one bubble are not
    // sorted, so their order still counts.
    std::ranges::sort(bubbles);
    return base::md5Hex(fmt::format("{}", fmt::join(bubbles, "\n"))).substr(0, kHashDigits);
}

void addGameState(Json::Object& state) {
    // Null outside a level. The fields that depend on it are then written as JSON null rather than
    // left out, so a script finds the same keys on every screen.
    const BsGameLayer* level = scene().getGameLayer();
    const BsBoard* board = level ? level->getBoard() : nullptr;
    // Indexed by getStatus(), so the order must match the values of that status, starting from 0.
    constexpr const char* kStatusNames[] = {"playing", "won", "lost"};
    // An existing level layer wins over the loading check: the screen reads "level" even while the
    // scene is still loading.
    state["screen"] = level ? "level" : !scene().isLoading() && scene().getHomeLayer() ? "home" : "loading";
    // The game counts levels from 0 and scripts from 1: the game's level 11 is reported as 12, and
    // openLevel(12) turns it back into 11.
    state["level"] = level ? Json(level->getLevel() + 1) : Json();
    state["status"] = level ? Json(kStatusNames[level->getStatus()]) : Json();
    const MShooterUI* queue = level ? level->getShooterUI() : nullptr;
    state["moves"] = queue ? Json(queue->getStepCount()) : Json();
    state["bubbles"] = board ? Json(std::ranges::distance(board->getBubbles())) : Json();
    state["boardHash"] = board ? Json(hashOf(*board)) : Json();
    state["lastLevel"] = MPlayerData::getInstance()->getLastLevel();
    state["gold"] = ItemModule::getInstance()->getGoldCoins();
}

/// Frames pass far faster here than files load, so each waits for them: a script then repeats frame for frame.
void awaitLoads() {
    if (!scene().isLoading()) return;
    engine::TextureCache::getInstance()->waitForPendingImages();
    engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Io);
}

}  // namespace

GameDriver::GameDriver(const shell::Options& options, std::ostream& output)
    : Runtime(options, shell::makeGame), Driver(Runtime::application(), options, output) {
    setBeforeStep(awaitLoads);
    setButtonFinder([] { return findSceneButtons(&scene()); });
    addStateFields(addGameState);
    addCommand("level N", "opens level N, counted from 1, and waits until its opening has played",
               [this](Arguments& arguments) {
                   const int number = arguments.count();
                   arguments.expectEnd();
                   openLevel(number);
               });
    addCommand("console LINE", "runs a debug-console command", [this](Arguments& arguments) {
        scene().getDebugNode()->_onCMDConfirm(arguments.rest());
        step();
    });
    addCommand("bot [SHOTS]", "plays by touches until the level is won or out of moves, or for that many shots",
               [this](Arguments& arguments) {
                   // With no argument the limit stays empty, which is different from a limit of 0.
                   const auto shots = arguments.empty() ? std::nullopt : std::optional(arguments.count());
                   arguments.expectEnd();
                   GameBot(*this).play(shots);
               });
}

void GameDriver::finishLoading() {
    if (!waitUntil([this] { return _isSettled(); }, kPatienceSeconds))
        throw std::runtime_error("the screen did not open");
}

void GameDriver::openLevel(int number) {
    // Must come before levelNew, which acts on the scene and so has to find it loaded.
    if (!waitUntil([] { return !scene().isLoading(); }, kPatienceSeconds))
        throw std::runtime_error("the game did not load");
    scene().levelNew(number - 1);
    finishLoading();
}

// With no level, as on the home screen, the end of loading and of the transition is enough. That
// lets finishLoading serve both the launch and openLevel.
bool GameDriver::_isSettled() const {
    const BsGameLayer* level = scene().getGameLayer();
    // A level is ready once its opening has played, so that what is drawn then is what a player sees.
    return !scene().isLoading() && !scene().isInTransition() && (!level || level->hasOpeningPlayed());
}

}  // namespace drive
