/*
 * Presents one or more copies of an item, then flies them to a point of the home screen. init()
 * builds the two scenes, show() fills and plays them, and the button starts the burst and the
 * flight. _count ties the steps together: it picks the timeline of the slots, sets how many icons
 * are made and tells how many landings to wait for. The last landing runs the end callback and
 * removes the guide.
 */
#include "bubble/HomeUI/guides/Props_Guide.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>

#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

/// Between the icons bursting out of their slots.
constexpr float kBurstStep = 0.06f;
/// Before each icon takes off, at most.
constexpr float kMaxTakeOffWait = 0.4f;
// The move and the shrinking share this time, so an icon reaches its final size just as it lands.
constexpr float kFlight = 0.8f;
constexpr float kLandingScale = 0.65f;

/// 0 for an item that has no guide.
int titleOf(ItemProp item) {
    // The values are text ids for the title. An item that is missing here makes init() fail, so a
    // new item needs its entry.
    static const std::map<int, int> titles{{ItemProp_Flash, 113},          {ItemProp_Bomb, 111},
                                           {ItemProp_Rocket, 114},         {ItemProp_Rainbow, 112},
                                           {ItemProp_PlusThreeBalls, 262}, {ItemProp_Dye, 265}};
    const auto found = titles.find(item);
    return found == titles.end() ? 0 : found->second;
}

std::string iconTimeline(ItemProp item) {
    // Used for the large picture as well as the icons that fly, so both scenes need a timeline of
    // this name for the item.
    return ItemModule::getItemPropName(item) + "_常态";
}

}  // namespace

bool Props_Guide::init(MHomeLayer* home, ItemProp item, int count, Vec2 flyTarget) {
    const int title = titleOf(item);
    // An item without a title has no guide, which the home screen goes without as it does a guide left out.
    if (title == 0 || !Layer::init()) return false;
    _home = home;
    _item = item;
    // With a count of 0 no icon would land, _finish() would not run and the guide would go on
    // blocking touches.
    _count = std::max(count, 1);
    _flyTarget = flyTarget;

    // Added before the scenes, so that they lie above it and the button can still be pressed.
    addChild(BsBlockTouch::create());
    _main = QCoreLayer::Layer("道具_首次解锁界面");
    _slots = QCoreLayer::Layer("道具_首次解锁界面_位置点");
    if (!_main || !_slots) return false;
    // It blocks every touch until its button is pressed.
    _main->requireOutlet<Control>("btn");
    addChild(_main);
    CoreFunc::smartScaleHeightNoContentSize(_main->getOutletByName("node_for_fit"));
    addChild(_slots);
    CoreFunc::smartScaleHeightNoContentSize(_slots->getOutletByName("node_for_fit"));
    _main->bindControlSelector(this, "btn", &Props_Guide::_clickContinue);
    if (auto* label = _main->getOutletByName<Label>("lbl_title"))
        label->setString(GetText::shared()->getStrByID(title));
    return true;
}

void Props_Guide::show(Action onEnd) {
    _onEnd = std::move(onEnd);
    if (auto* icon = _main->getOutletByName<QCoreLayer>("prop_icon")) icon->playAnim(iconTimeline(_item));
    if (auto* label = _main->getOutletByName<Label>("lbl_count")) label->setString(fmt::format("x{}", _count));
    // A count of 3 plays "3个道具_进入", and _showReward() then looks for anchor_0 to anchor_2.
    _slots->playAnim(fmt::format("{}个道具_进入", _count));
    _main->playAnim("进入");
}

void Props_Guide::_clickContinue(Ref*, Control::EventType) {
    auto* button = _main->getOutletByName<Control>("btn");
    // The first press disables the button, so a second one cannot make another set of icons, which
    // would upset the count of landings.
    if (button && !button->isEnabled()) return;
    if (button) button->setEnabled(false);
    _main->playAnim("退出");
    _showReward();
}

void Props_Guide::_showReward() {
    float longest = 0;
    for (int i = 0; i < _count; ++i) {
        Node* slot = _slots->getOutletByName(fmt::format("anchor_{}", i));
        // The icon is a bare node that carries the burst. It is made even when the slot or the
        // burst scene is missing, because each of the _count icons has to report a landing.
        auto* icon = Node::create();
        addChild(icon);
        CoreFunc::smartScaleHeightNoContentSize(icon);
        if (slot) CoreFunc::setWorldPosition(icon, CoreFunc::getWorldPosition(slot));
        QCoreLayer* burst = QCoreLayer::Layer("道具_按钮_收集粒子");
        if (burst) {
            icon->addChild(burst);
            burst->setPosition({0, 0});
            if (auto* picture = burst->getOutletByName<QCoreLayer>("prop_icon")) picture->playAnim(iconTimeline(_item));
        }
        icon->setVisible(false);
        // Three icons wait 0, 0.06 and 0.12 seconds, which makes `longest` 0.12.
        const float wait = static_cast<float>(i) * kBurstStep;
        longest = std::max(longest, wait);
        // The icon is shown before its burst plays, so none is seen ahead of its turn.
        icon->runAction(Sequence::create(DelayTime::create(wait), Show::create(), CallFunc::create([burst] {
                                             if (burst) burst->playAnim("收集反馈");
                                         })));
        _icons.push_back(icon);
    }
    // The flights are set up once the last icon's wait is over; the burst timelines themselves are
    // not waited for.
    CoreFunc::delayNodeFunction(
        [this] {
            // A fraction in [0, 1) from the process's own generator; the flight decides nothing in play.
            const auto fraction = [] { return std::rand() / (RAND_MAX + 1.0); };
            for (Node* icon : _icons) {
                const Vec2 target = icon->getParent()->convertToNodeSpace(_flyTarget);
                // Each icon draws its own wait, so they land in any order, at most about 1.2
                // seconds after this point.
                icon->runAction(Sequence::create(DelayTime::create(static_cast<float>(fraction() * kMaxTakeOffWait)),
                                                 Spawn::create(EaseBackIn::create(MoveTo::create(kFlight, target)),
                                                               ScaleTo::create(kFlight, kLandingScale)),
                                                 Hide::create(), CallFunc::create([this] {
                                                     // Comes before _onFlyEnd(), since the last landing
                                                     // removes the guide there.
                                                     if (_home) _home->playLevelBtnShake();
                                                     _onFlyEnd();
                                                 })));
            }
        },
        this, longest);
}

void Props_Guide::_onFlyEnd() {
    // Counting makes the order of landings irrelevant: whichever icon comes last ends the guide.
    if (++_arrived == _count) _finish();
}

void Props_Guide::_finish() {
    // Moving the callback out first means that it can run only once, and it runs while the guide
    // is still on stage.
    if (auto onEnd = std::exchange(_onEnd, {})) onEnd();
    removeFromParent();
}
