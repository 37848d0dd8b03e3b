/*
 * Reads and writes the numbered custom values, the keyed custom values and the debug text of the
 * user statistics. The value setters ask _beginRecording() before they touch _userData;
 * _sendDataToServer() then saves the change and uploads it if the pacing allows.
 * _writeAndPackLater() instead leaves the sending to a scheduler callback, so that a burst of
 * writes costs one.
 */
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace gtuser2 {
namespace {

/// The upload carries ad values in place of the first two.
constexpr int kFirstFreePosition = 3;

// Positions count from 1, so position 1 is customInts[0], and 0 is already out of range.
bool isPosition(int position) {
    return position >= 1 && position <= GTDataUser::kCustomIntCount;
}

}  // namespace

int GTUser::getCustomInt(int position) const {
    return isPosition(position) ? _userData.customInts[position - 1] : 0;
}

void GTUser::customInt(int position, int value) {
    if (!_beginRecording()) return;
    if (isPosition(position)) _userData.customInt(position) = value;
    _sendDataToServer();
}

void GTUser::setCustomInt(int position, int value) {
    if (_writeCustomInt(position, value)) _sendDataToServer();
}

void GTUser::_addToCustomInt(int position, int amount) {
    setCustomInt(position, base::addedToCount(getCustomInt(position), amount, "a custom value of user statistics"));
}

// Returns false, with nothing written, for positions 1 and 2, for one out of range and when
// recording cannot begin. The position is tested first, so a bad one does not begin recording.
bool GTUser::_writeCustomInt(int position, int value) {
    if (position < kFirstFreePosition || !isPosition(position) || !_beginRecording()) return false;
    _userData.customInt(position) = value;
    return true;
}

void GTUser::_writeAndPackLater(int position, int value) {
    constexpr float kFrame = 0.016f;
    engine::Scheduler& scheduler = *engine::Scheduler::getInstance();
    // The write comes before the question to the scheduler, so a second value in the same frame is
    // still stored and goes out with the callback already waiting.
    if (!_writeCustomInt(position, value) || scheduler.isScheduled(this, &GTUser::timerCallback)) return;
    scheduler.schedule(this, &GTUser::timerCallback, {.interval = kFrame, .repeat = 0});
}

void GTUser::timerCallback(float /*elapsed*/) {
    getInstance()->packToServer();
    engine::Scheduler::getInstance()->unschedule(this, &GTUser::timerCallback);
}

int GTUser::getCustomIntDic(int key, int fallback) {
    const auto found = _userData.customIntDic.find(key);
    return _loadCurrentDayIndex() && found != _userData.customIntDic.end() ? found->second : fallback;
}

void GTUser::updateCustomIntDic(int key, int value, bool save) {
    if (!_beginRecording()) return;
    _userData.customIntDic[key] = value;
    // Without save the value waits in memory until some later call saves.
    if (save) _sendDataToServer();
}

void GTUser::updateCustomIntDic(const std::map<int, int>& entries) {
    std::map<int, int> changes = entries;
    // {5: 0, 7: 3} writes only key 7 and leaves an older value of key 5 standing. The overload for
    // one key does store a zero.
    std::erase_if(changes, [](const auto& entry) { return entry.second == 0; });
    if (changes.empty() || !_beginRecording()) return;
    for (const auto& [key, value] : changes) _userData.customIntDic[key] = value;
    _sendDataToServer();
}

void GTUser::dbgInfo(std::string text) {
    if (!_loadCurrentDayIndex()) return;
    _userData.dbgInfo.clear();
    appendDbgInfo(std::move(text));
}

void GTUser::appendDbgInfo(std::string text) {
    if (!_isSetUp) return;
    std::erase(text, '\'');
    _userData.dbgInfo += text;
    _sendDataToServer();
}

}  // namespace gtuser2
