/*
 * Feeds the tree workspace its frame count and elapsed time, and stores string variables shared by
 * all trees. startGame must come first: it sets the start that elapsed time is measured from and
 * schedules the per-frame update.
 */
#include "sandove/trees/BTManger.h"

#include "base/Clock.h"
#include "btree/Workspace.h"
#include "engine/core/Scheduler.h"
#include "sandove/trees/TesmorFileManager.h"

BTManger* BTManger::getInstance() {
    // Never released: trees of every scene read its variables until the process ends.
    static BTManger* instance = new BTManger;
    return instance;
}

BTManger::BTManger() : _fileManager(std::make_unique<sandove::TesmorFileManager>()) {}

BTManger::~BTManger() = default;

void BTManger::startGame() {
    _frameCount = 0;
    _startTime = base::MonotonicClock::nowSeconds();
    engine::Scheduler::getInstance()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, 0, false);
}

void BTManger::update(float) {
    // Counted before it is handed over, so the first frame is number 1.
    ++_frameCount;
    btree::Workspace::getInstance()->SetFrameSinceStartup(_frameCount);
    feedTime();
}

void BTManger::updateTime(float) {
    feedTime();
}

void BTManger::feedTime() {
    // Read once, so that both workspace values agree.
    const double seconds = base::MonotonicClock::nowSeconds() - _startTime;
    btree::Workspace* workspace = btree::Workspace::getInstance();
    workspace->SetTimeSinceStartup(seconds);
    workspace->SetDoubleValueSinceStartup(seconds);
}

void BTManger::setGlobalDataVar(const std::string& name, const std::string& value) {
    _globalDataVars.insert_or_assign(name, value);
}

std::string BTManger::getGlobalDataVar(const std::string& name, sandove::TesmorErrorInfo& error) const {
    const auto found = _globalDataVars.find(name);
    if (found != _globalDataVars.end()) return found->second;
    // The code tells an unknown name from a variable that holds an empty text.
    error.set(sandove::TesmorErrorInfo::kManager, "没有找到全局变量[{}]", name);
    return {};
}
