/*
 * Builds the console, fills it from the log event and passes typed lines on to `_onCMD`. It also
 * runs the level test, which advances by callbacks: `startLevelTest` calls `_onLevelTestFinished`
 * with null to open the first level, and each level calls it again when done to open the next.
 * `_levelTest` holds the place and is empty while no test runs.
 */
#include "bubble/app/debug/DebugNode.h"

#include "base/Strings.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/BsBubConsole.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/Device.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using base::format;
using CoreFunc::bubLog;
using namespace engine;

namespace {

constexpr const char* kTestedLevelKey = "--test-lv-at";
constexpr const char* kTestTag = "lvt";
constexpr float kConsoleTopMargin = 20;
constexpr float kTestedLevelLingers = 0.1f;

}  // namespace

bool DebugNode::init() {
    const Size window = Director::getInstance()->getWinSize(), size = BsBubConsole::getDesignSize();
    _console = BsBubConsole::create();
    _console->setPosition((window.width - size.width) / 2, window.height - size.height - kConsoleTopMargin);
    addChild(_console);
    _console->cmdListenerAdd([this](const std::string& line) { _onCMDConfirm(line); });
    // The event must carry at least three strings, the third a number written as text; `at` throws
    // on a shorter list.
    _logListener = ScopedListener(CoreFunc::kLogEvent, [this](CustomEvent& event) {
        const auto& line = *static_cast<const std::vector<std::string>*>(event.userData);
        _console->Log(base::toInt(line.at(2)), line.at(1), line.at(0));
    });
    // Comes after the listener is set, so that the console can show this message.
    _showBasicMsg();
    if (AbTestMgr::getInstance()->isForExtern()) _addWatermark();
    return true;
}

void DebugNode::onEnter() {
    Node::onEnter();
    setVisible(UserDefault::getInstance()->getBoolForKey(CoreFunc::kLogSwitchKey, false));
}

void DebugNode::_showBasicMsg() {
    bubLog(format("用户分组: %d", CoreFunc::getUserGroup()), "", 1);
}

void DebugNode::_addWatermark() {
    constexpr int kLines = 10;
    for (int i = 0; i < kLines; ++i) {
        Label* line = Label::createWithSystemFont("VUZ测试用 VUZ测试用 VUZ测试用 VUZ测试用 VUZ测试用", "Arial", 66);
        line->setRotation(45);
        line->setOpacity(70);
        line->setPosition(Director::getInstance()->getWinSize().toVec2() * (static_cast<float>(i) / kLines));
        addChild(line);
    }
}

// Leading spaces are cut, or the first word would be empty. "  lvt 3 5" gives the command "lvt"
// with "3" and "5"; a double space between words gives an empty argument.
void DebugNode::_onCMDConfirm(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == line.npos) return;
    const auto words = base::split(line.substr(start), " ");
    _onCMD(words.front(), {words.begin() + 1, words.end()});
}

void DebugNode::logLastTestedLevel() {
    bubLog(format("上次测试完成在，关卡：%d", UserDefault::getInstance()->getIntegerForKey(kTestedLevelKey, -1)),
           kTestTag);
}

void DebugNode::startLevelTest(int first, int last) {
    if (_levelTest) return bubLog("测试正在运行");
    if (first < 1 || last < first) return bubLog("参数错误：lvt [关卡id from] [关卡id to]");
    UserDefault::getInstance()->setIntegerForKey(kTestedLevelKey, -1);
    // Numbers become indexes: "lvt 3 5" gives next 2 and last 4.
    _levelTest = {first - 1, last - 1};
    _onLevelTestFinished(nullptr);
}

void DebugNode::_onLevelTestFinished(BsGameLayer* finished) {
    if (finished) {
        const int number = finished->getLevel() + 1;
        if (Device::getTargetPlatform() == PlatformCode::Mac)
            UserDefault::getInstance()->setIntegerForKey(kTestedLevelKey, number);
        bubLog(format("测试完成，关卡：%d", number), kTestTag);
        // The call comes from the finished layer's own callback, so the layer is removed a moment
        // later, and the RefPtr keeps it alive until then.
        CoreFunc::delayNodeFunction([layer = RefPtr(finished)] { layer->removeFromParent(); }, this,
                                    kTestedLevelLingers);
    }
    if (_levelTest->next > _levelTest->last) {
        _levelTest.reset();
        return bubLog("关卡测试结束");
    }
    const auto goOn = [this](void* layer) { _onLevelTestFinished(static_cast<BsGameLayer*>(layer)); };
    // `next` moves on before the level starts, so the callback finds the following one. For levels
    // 3 to 5 it opens indexes 2, 3 and 4, and 5 then ends the test.
    auto* layer =
        BsGameLayer::create({.levelIndex = _levelTest->next++, .onLevelTestFinished = goOn, .isLevelTest = true});
    getScene()->addChild(layer);
    layer->start();
}
