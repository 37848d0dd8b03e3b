/*
 * Turns a sum of gold into a burst of flying coins, with the scene and sound chosen by the size of
 * the sum. init() loads the coins, and must have succeeded before show() reads them. show() locks
 * the screen and starts update(), which sends off each coin once the timeline has made it visible.
 * Each landing reports a share, and the last one leads to _finish(), which reports the remainder,
 * unlocks the screen and removes the node.
 */
#include "bubble/HomeUI/gold/AddGoldUI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "audio/Sound.h"
#include "bubble/HomeUI/gold/CoinFlight.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

namespace {

constexpr int kLockTag = 1099;
constexpr float kSpeed = 1000;
constexpr char kBurstTimeline[] = "进入";

/// The first whose `least` the total reaches is taken. The numbers in the scenes' names are not amounts.
constexpr struct Burst {
    int least;
    const char* scene;
    const char* sound;
} kBursts[] = {
    {2000, "通用_金币收集_2000", "sg_a_25.mp3"}, {1000, "通用_金币收集_1000", "sg_a_25.mp3"},
    {500, "ui_jinbishouji500", "sg_a_25.mp3"},   {100, "通用_金币收集_15", "sg_a_24.mp3"},
    {20, "通用_金币收集_500", "sg_a_24.mp3"},    {10, "通用_金币收集_20", "sg_a_14.mp3"},
    {2, "通用_金币收集_9", "sg_a_14.mp3"},       {1, "通用_金币收集_1", "sg_a_14.mp3"},
    {INT_MIN, "通用_金币收集_9", "sg_a_14.mp3"},
};

}  // namespace

bool AddGoldUI::init(int gold) {
    // The INT_MIN row matches every sum, so the search never runs off the end. A sum of 999 takes
    // the row of 500, while 0 or less takes the last row.
    const Burst& burst = *std::ranges::find_if(kBursts, [gold](const Burst& row) { return gold >= row.least; });
    _total = gold;
    Sound::shared()->playEffect(burst.sound, 0);
    _coins = QCoreLayer::Layer(burst.scene);
    if (_coins) addChild(_coins);
    return _coins != nullptr;
}

void AddGoldUI::show(engine::Vec2 start, engine::Vec2 target, const Arrival& onArrival) {
    _onArrival = onArrival;
    _start = start;
    _target = target;
    _waiting.assign(_coins->getChildren().begin(), _coins->getChildren().end());
    // Without coins, _perCoin is still 0, so _finish() reports the whole sum in one call.
    if (_waiting.empty()) return _finish();

    CoreFunc::lockScreenByTag(kLockTag);
    _locking = true;
    // Rounded down, so the shares may fall short: 100 over 15 coins gives 6 each, and _finish()
    // reports the other 10.
    _perCoin = static_cast<int>(std::floor(static_cast<double>(_total) / _waiting.size()));
    _coins->setPosition(start);
    _coins->playAnim(kBurstTimeline, [this] {
        // A coin that the timeline forgot would keep the screen locked.
        for (Node* coin : _waiting) coin->setVisible(true);
    });
    _showTotal();
    scheduleUpdate();
}

void AddGoldUI::_showTotal() const {
    auto* number = QCoreLayer::Layer("通用_金币数字_动画2");
    if (!number) return;
    number->setOutletText("lb", "+" + std::to_string(_total));
    number->setPosition(_start);
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(number);
    number->playAnim("进入_1", nullptr, true);
}

void AddGoldUI::update(float) {
    // erase() yields the element after the one taken, so the search goes on from there and several
    // coins can leave in one frame.
    for (auto next = _waiting.begin();
         (next = std::ranges::find_if(next, _waiting.end(), &Node::isVisible)) != _waiting.end();) {
        Node* coin = *next;
        next = _waiting.erase(next);
        _launch(coin, _waiting.empty());
    }
}

void AddGoldUI::_launch(Node* coin, bool last) {
    if (QCoreLayer* spinner = CoinFlight::spinner(coin); spinner && spinner->getTag() < 1) {
        spinner->playAnim("原地旋转");
    } else if (spinner) {
        spinner->playAnimInRange("上下旋转_");
    }
    CoinFlight::popIn(coin);
    // All coins get the same wait and the same two points, so their flights last equally long and
    // the one launched last is not overtaken.
    CoinFlight::fly(coin, _coins->getAnimTime(kBurstTimeline), _start, _target, kSpeed, [this, last] {
        // The callback may drop the node from the stage, yet _finish() still needs its members.
        const engine::RefPtr keepAlive(this);
        if (_onArrival) _onArrival(_perCoin, false);
        if (last) _finish();
    });
}

void AddGoldUI::_finish() {
    const engine::RefPtr keepAlive(this);
    // Landed coins are hidden but remain children, so the count is still that of the coins that
    // reported a share.
    if (_onArrival) _onArrival(_total - static_cast<int>(_coins->getChildrenCount()) * _perCoin, true);
    _unlockScreen();
    removeFromParent();
}

void AddGoldUI::_unlockScreen() {
    // The exchange lets only one unlock through, although both _finish() and the onExit() that
    // follows its removal come here.
    if (std::exchange(_locking, false)) CoreFunc::unLockScreenByTag(kLockTag);
}

void AddGoldUI::onExit() {
    Node::onExit();
    unscheduleUpdate();
    _unlockScreen();
}
