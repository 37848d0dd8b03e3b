#include "sandove/trees/VuzTesmorTree.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "base/Log.h"
#include "base/Numbers.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorDebugDelegate.h"
#include "sandove/trees/TesmorSubTreeWaiters.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/TesmorWaiters.h"

namespace vuz {

namespace {

/// A JSON string, escaped as the one-line reports write them: the usual escapes, other control characters as \u00XX,
/// and the line and paragraph separators, which some readers of JSON take for line ends.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else if (text.compare(i, 2, "\xe2\x80") == 0 && i + 2 < text.size() &&
                           (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
                    out += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

float TesmorNumbers::parse(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // "nan" and "inf" are words to the trees, as to every other reader of numbers.
    if (end == text.c_str() || errno == ERANGE || !std::isfinite(value)) return 0;
    return value;
}

VuzTesmorTree::~VuzTesmorTree() {
    // A waiter that outlives its tree (an action still under way, a pool not yet drained) must not reach it.
    if (_waitableStateBase) _waitableStateBase->detach();
    _waitableStateBase = nullptr;
}

void VuzTesmorTree::setFunVars(std::map<std::string, bool> bools, std::map<std::string, std::string> strings) {
    _funBoolVars = {bools.begin(), bools.end()};
    _funStringVars = {strings.begin(), strings.end()};
}

// The run cycle.

namespace {

/// The first entry of the list that has not been told, counting a delegate listed twice as two entries; null when
/// every one has.
VuzTesmorTreeDelegate::Handle firstUntold(const std::vector<VuzTesmorTreeDelegate::Handle>& listed,
                                          const std::vector<VuzTesmorTreeDelegate::Handle>& told) {
    for (auto entry = listed.begin(); entry != listed.end(); ++entry) {
        const auto earlier = std::count(listed.begin(), entry, *entry);
        if (std::ranges::count(told, *entry) <= earlier) return *entry;
    }
    return nullptr;
}

/// Trees in their first ticks, one started inside another's; trees are run on the main thread only.
int firstTicks = 0;
/// Far more than a scene's trees nest in play, and well within the stack.
constexpr int kMostNestedStarts = 200;

}  // namespace

void VuzTesmorTree::runTesmorTree() {
    if (_debugDelegate) _debugDelegate->onTreeStart(_treeName);
    _isRunning = true;
    struct UnderWay {
        UnderWay() { ++firstTicks; }
        ~UnderWay() { --firstTicks; }
    } const underWay;
    update();
}

bool VuzTesmorTree::mayStartAnother(const std::string& treeName) {
    if (firstTicks < kMostNestedStarts) return true;
    static std::set<std::string> said;
    if (said.insert(treeName).second) {
        base::logError("The tree '{}' is not started: trees start one another {} deep in one step", treeName,
                       kMostNestedStarts);
    }
    return false;
}

void VuzTesmorTree::update() {
    if (!_isRunning) return;
    const Status status = btexec();
    if (status == Status::Running) return;

    const std::string name = _treeName;
    if (_debugDelegate) _debugDelegate->onTreeEnd(name, static_cast<int>(status), {});
    _isRunning = false;
    if (_tesmorVuzManager) _tesmorVuzManager->onTreeRunEnd(static_cast<int>(status), name);
    // The list is read again before each call, so that one added by an earlier delegate is told too; and every entry
    // still listed when its turn comes is told once, even when one before it left the list and so moved it forward.
    std::vector<VuzTesmorTreeDelegate::Handle> told;
    while (const VuzTesmorTreeDelegate::Handle next = firstUntold(_treeDelegates, told)) {
        told.push_back(next);
        if (VuzTesmorTreeDelegate* delegate = *next) delegate->onTreeRunningEnd(this, static_cast<int>(status), name);
    }
}

void VuzTesmorTree::updateBySubTree() {
    if (_waitingForStep) update();
}

void VuzTesmorTree::addVuzTesmorTreeDelegate(VuzTesmorTreeDelegate* delegate) {
    if (delegate) _treeDelegates.push_back(delegate->getDelegateHandle());
}

void VuzTesmorTree::removeVuzTesmorTreeDelegate(VuzTesmorTreeDelegate* delegate) {
    const auto found = std::ranges::find_if(_treeDelegates, [&](const auto& handle) { return *handle == delegate; });
    if (found != _treeDelegates.end()) _treeDelegates.erase(found);
}

void VuzTesmorTree::setWaitableStateBase(sandove::WaitableStateBase* waiter) {
    if (_waitableStateBase == waiter) return;
    const engine::RefPtr<sandove::WaitableStateBase> previous = std::move(_waitableStateBase);
    _waitableStateBase = waiter;
    // A step that is replaced is no longer this tree's: its late end must not tick the tree.
    if (previous) previous->detach();
}

void VuzTesmorTree::beginWaitableStep(sandove::WaitableStateBase* waiter) {
    _waitingForStep = false;
    setWaitableStateBase(waiter);
}

Status VuzTesmorTree::getWaitableState() {
    if (!_waitableStateBase) return Status::Failure;
    return static_cast<Status>(static_cast<int32_t>(_waitableStateBase->getRunningState() & 0xffffffffu));
}

Status VuzTesmorTree::pollWaitableStep(bool setsWaiting) {
    // With no step to poll there is nothing to wait for: the step failed before it made its waiter.
    const Status state = getWaitableState();
    if (setsWaiting) _waitingForStep = true;
    if (state == Status::Success) setWaitableStateBase(nullptr);
    return state;
}

void VuzTesmorTree::onTreeStepStart(const std::string& blockId) {
    if (_debugDelegate) _debugDelegate->onTreeStepStart(_treeName, blockId);
}

void VuzTesmorTree::processError(const std::string& blockId, const TesmorErrorInfo& error) {
    if (!_debugDelegate || error.code == 0) return;
    _debugDelegate->onTreeStepError(fmt::format(R"({{"blockId": {}, "errorDes": {}, "errorType": {}, "treeName": {}}})",
                                                jsonString(blockId), jsonString(error.text), error.code,
                                                jsonString(_treeName)));
}

// Variables.

std::string VuzTesmorTree::getGlobalString(std::string name) {
    TesmorErrorInfo error;
    std::string value = BTManger::getInstance()->getGlobalDataVar(name, error);
    processError({}, error);
    return value;
}

float VuzTesmorTree::getGlobalFloat(std::string name) {
    return TesmorNumbers::parse(getGlobalString(std::move(name)));
}

void VuzTesmorTree::setGlobalDataVar(std::string blockId, std::string name, std::string value) {
    onTreeStepStart(blockId);
    BTManger::getInstance()->setGlobalDataVar(name, value);
}

std::string VuzTesmorTree::getCoderString(std::string name) {
    TesmorErrorInfo error;
    std::string value = _tesmorVuzManager->getCoderString(name, error);
    processError({}, error);
    return value;
}

float VuzTesmorTree::getCoderFloat(std::string name) {
    return TesmorNumbers::parse(getCoderString(std::move(name)));
}

void VuzTesmorTree::setCoderDataVar(std::string blockId, std::string name, std::string value) {
    onTreeStepStart(blockId);
    _tesmorVuzManager->setCoderDataVar(name, value);
}

void VuzTesmorTree::setSubTesmorCoderDataVar(std::string blockId, std::string path, std::string name,
                                             std::string value) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    if (sandove::TesmorVuzManager* sub = _tesmorVuzManager->getTesmorVuzManagerByPath(path, error)) {
        sub->setCoderDataVar(name, value);
    }
    processError(blockId, error);
}

std::string VuzTesmorTree::getCustomString(std::string name) {
    TesmorErrorInfo error;
    std::string value = _tesmorVuzManager->getCustomString(name, error);
    processError({}, error);
    return value;
}

float VuzTesmorTree::getCustomFloat(std::string name) {
    return TesmorNumbers::parse(getCustomString(std::move(name)));
}

void VuzTesmorTree::setCustomDataVar(std::string blockId, std::string name, std::string value) {
    onTreeStepStart(blockId);
    _tesmorVuzManager->setCustomDataVar(name, value);
}

void VuzTesmorTree::addCustomDataVar(std::string blockId, std::string name, float delta) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    const float current = TesmorNumbers::parse(_tesmorVuzManager->getCustomString(name, error));
    processError(blockId, error);
    // Kept to six decimals, cut rather than rounded, as the stored text shows them. A sum whose millionths leave the
    // range of the integer that cuts them has no digit there to cut: it is kept as it is.
    constexpr float kMillionths = 1000000.0f;
    constexpr float kMillionthsRange = 9.2e18f;  // below 2^63, the most that an int64_t holds
    // The number is stored as text that the next read must give back: "inf" and "nan" read as 0. A sum past the
    // float range stays at its largest finite float, and a delta that is no number leaves the number as it was.
    const float sum = std::isnan(delta) ? current
                                        : std::clamp(current + delta, -std::numeric_limits<float>::max(),
                                                     std::numeric_limits<float>::max());
    const float millionths = sum * kMillionths;
    const float kept = std::fabs(millionths) < kMillionthsRange
                           ? static_cast<float>(static_cast<double>(base::truncate<int64_t>(millionths)) / kMillionths)
                           : sum;
    _tesmorVuzManager->setCustomDataVar(name, fmt::format("{:.6f}", kept));
}

void VuzTesmorTree::storageTemporaryVariables(std::string name, float value) {
    _localTreeFloats.insert_or_assign(std::move(name), value);
}

void VuzTesmorTree::storageTemporaryVariablesString(std::string name, std::string value) {
    _localTreeStrings.insert_or_assign(std::move(name), std::move(value));
}

float VuzTesmorTree::getLocalTreeFloat(std::string name) {
    if (const auto found = _localTreeFloats.find(name); found != _localTreeFloats.end()) return found->second;
    TesmorErrorInfo error;
    error.set(TesmorErrorInfo::kTree, "数字临时变量[{}]没有被储存", name);
    processError({}, error);
    return 0;
}

std::string VuzTesmorTree::getLocalTreeString(std::string name) {
    if (const auto found = _localTreeStrings.find(name); found != _localTreeStrings.end()) return found->second;
    TesmorErrorInfo error;
    error.set(TesmorErrorInfo::kTree, "字符串临时变量[{}]没有被储存", name);
    processError({}, error);
    return {};
}

void VuzTesmorTree::storageTemporaryVariableBool(bool value) {
    temporaryVariablesBool = value;
}

bool VuzTesmorTree::getFunBoolVar(std::string name) {
    if (const auto found = _funBoolVars.find(name); found != _funBoolVars.end()) return found->second;
    TesmorErrorInfo error;
    error.set(TesmorErrorInfo::kTree, "Bool函数参数[{}]没有被储存", name);
    processError({}, error);
    return false;
}

std::string VuzTesmorTree::getFunStringVar(std::string name) {
    if (const auto found = _funStringVars.find(name); found != _funStringVars.end()) return found->second;
    TesmorErrorInfo error;
    error.set(TesmorErrorInfo::kTree, "字符串函数参数[{}]没有被储存", name);
    processError({}, error);
    return {};
}

void VuzTesmorTree::addFunLocalBoolToMap(std::string name, bool value) {
    _funLocalBoolMap.insert_or_assign(std::move(name), value);
}

void VuzTesmorTree::addFunLocalStringToMap(std::string name, std::string value) {
    _funLocalStringMap.insert_or_assign(std::move(name), std::move(value));
}

void VuzTesmorTree::clearFunLocalMap() {
    _funLocalBoolMap.clear();
    _funLocalStringMap.clear();
}

void VuzTesmorTree::customFunc(std::string blockId, std::string treeName) {
    onTreeStepStart(blockId);
    _waitingForStep = false;
    startSubTree(_tesmorVuzManager, treeName);
}

void VuzTesmorTree::vuzCustomFunc(std::string blockId, std::string path, std::string treeName) {
    onTreeStepStart(blockId);
    _waitingForStep = false;
    TesmorErrorInfo error;
    sandove::TesmorVuzManager* target = _tesmorVuzManager->getTesmorVuzManagerByPath(path, error);
    processError(blockId, error);
    startSubTree(target, treeName);
}

void VuzTesmorTree::startSubTree(sandove::TesmorVuzManager* target, const std::string& treeName) {
    sandove::SubTreeWaiter* waiter =
        sandove::SubTreeWaiter::create(_tesmorVuzManager, this, _funLocalBoolMap, _funLocalStringMap, treeName, target);
    beginWaitableStep(waiter);
    waiter->run();
}

void VuzTesmorTree::startLoop(std::string treeName) {
    onTreeStepStart(treeName);
    _waitingForStep = false;
    sandove::LoopWaiter* waiter =
        sandove::LoopWaiter::create(_tesmorVuzManager, this, _funLocalBoolMap, _funLocalStringMap, treeName);
    beginWaitableStep(waiter);
    waiter->run();
}

float VuzTesmorTree::getLoopTimes() {
    return _loopWaiter ? static_cast<float>(_loopWaiter->getLoopTimes()) : 0;
}

void VuzTesmorTree::onLoopEnd() {
    if (sandove::LoopWaiter* loop = std::exchange(_loopWaiter, nullptr)) loop->onLoopEnd();
}

// State getters.

Status VuzTesmorTree::getTimeLineState(std::string) {
    onTreeStepStart({});
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getSubvuzTimeLineState(std::string, std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getNodeAnimState(std::string, std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getRotationAnimState(std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getScaleAnimState(std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getSubvuzRotationAnimState(std::string, std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getSubvuzScaleAnimState(std::string, std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getTreeState() {
    onTreeStepStart({});
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getSubVuzTreeState(std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getLoopState(std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getNotifyDevelopmentState(std::string) {
    return pollWaitableStep(true);
}
Status VuzTesmorTree::getInterstitialAdsState(std::string) {
    return pollWaitableStep(true);
}

Status VuzTesmorTree::getRewardVideoAdsState(std::string) {
    // It does not set waitingForStep, so the tree goes on at its next tick after the video.
    const Status state = getWaitableState();
    if (state == Status::Success) {
        videoIsSuccess = (_waitableStateBase->getRunningState() >> 32) == 2;
        setWaitableStateBase(nullptr);
    }
    return state;
}

}  // namespace vuz
