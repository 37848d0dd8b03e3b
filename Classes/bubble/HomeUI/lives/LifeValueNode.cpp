/*
 * Keeps the life widget in step with the player data. A refresh reads the count and three facts (a
 * maximum of six, infinite life, full) and hands them to setShown, which shows or hides the nodes
 * that kLooks lists. The tick in updateTime turns the time since the stored stamp into lives,
 * writes the stamp and the count back, and redraws. Outlets are looked up once, in setAnimManager,
 * and may be null, so the drawing code checks them before use. A flag shared by all widgets
 * carries infinite life from one tick to the next.
 */
#include "bubble/HomeUI/lives/LifeValueNode.h"

#include <algorithm>

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

namespace {

constexpr char kScene[] = "LifeValueNode";
constexpr char kTimeUpdated[] = "life_shop_time_update";
constexpr int kSecondsPerLife = MPlayerData::kSecondsPerLife;
/// How far ahead of now the stamp of a life's wait may lie: the game stamps moments up to now, and after the clock was
/// set back a little the wait is longer than a life's time, which the countdown shows up to "59:59". A stamp further
/// ahead (the clock set back far, a damaged save) is read as this far, so that the countdown is the time to the next
/// life and ends, where it showed a wait that was not one and the stamp stayed ahead for good.
constexpr long kMostSecondsAhead = kSecondsPerLife - 1;

/// Whether infinite life ran at the last countdown tick of any widget.
bool wasInfiniteAtLastTick = false;

// Pads to two digits but never cuts: 7 gives "07" and 120 gives "120". Sixteen characters hold any
// 32-bit int with its sign.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// Infinite wins over full; the count and the add sign belong to the finite looks.
const LifeValueNode::Look LifeValueNode::kLooks[16] = {
    {"life5_normal", [](bool six, bool inf, bool full) { return !six && !inf && !full; }},
    {"life5_infinity", [](bool six, bool inf, bool) { return !six && inf; }},
    {"life5_full", [](bool six, bool inf, bool full) { return !six && !inf && full; }},
    {"life6_nomal", [](bool six, bool inf, bool full) { return six && !inf && !full; }},
    {"life6_infinity", [](bool six, bool inf, bool) { return six && inf; }},
    {"life6_full", [](bool six, bool inf, bool full) { return six && !inf && full; }},
    {"bg_normal", [](bool, bool inf, bool) { return !inf; }},
    {"bg_infinity", [](bool, bool inf, bool) { return inf; }},
    {"cd_normal", [](bool, bool inf, bool full) { return !inf && !full; }},
    {"cd_infinity", [](bool, bool inf, bool) { return inf; }},
    {"label_count", [](bool, bool inf, bool) { return !inf; }},
    {"icon_infinity", [](bool, bool inf, bool) { return inf; }},
    {"icon5", [](bool six, bool, bool) { return !six; }},
    {"icon6", [](bool six, bool, bool) { return six; }},
    {"life_full", [](bool, bool inf, bool full) { return !inf && full; }},
    {"sprite_add", [](bool, bool inf, bool full) { return !inf && !full; }},
};

engine::Node* LifeValueNode::Layer() {
    return QCoreLayer::Layer(kScene, Loaders{{"LifeValueNode", LifeValueNodeLoader::loader()}});
}

bool LifeValueNode::wasInfinite() {
    return wasInfiniteAtLastTick;
}

void LifeValueNode::onEnter() {
    QCoreLayer::onEnter();
    refresh();
}

sandove::ControlSelector LifeValueNode::onResolveVUZControlSelector(engine::Ref* target, const std::string& name) {
    return target == this && name == "onLifeAddClick" ? sandove::asSelector(&LifeValueNode::onLifeAddClick) : nullptr;
}

// Lets a timeline of the scene call onAnimForm5to6, which redraws at that keyframe from the player
// data.
sandove::CallFuncSelector LifeValueNode::onResolveVUZCallFuncSelector(engine::Ref* target, const std::string& name) {
    return target == this && name == "on_switch_to_6" ? sandove::asSelector(&LifeValueNode::onAnimForm5to6) : nullptr;
}

bool LifeValueNode::onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) {
    return QCoreLayer::onAssignVUZMemberVariable(target, name, node);
}

void LifeValueNode::setAnimManager(const sandove::AnimationManagerMap& players) {
    QCoreLayer::setAnimManager(players);
    _second = getOutletByName<engine::Label>("lbSecond");
    _minute = getOutletByName<engine::Label>("lbMinute");
    _hour3 = getOutletByName<engine::Label>("lbhour3");
    _minute3 = getOutletByName<engine::Label>("lbMinute3");
    _second3 = getOutletByName<engine::Label>("lbSecond3");
    _heartCenter = getOutletByName("anchor_heart_center");
    // Entry i of _looks belongs to row i of kLooks; setShown relies on the two sharing an index.
    for (size_t i = 0; i < std::size(kLooks); ++i) _looks[i] = getOutletByName(kLooks[i].node);
    _count = getOutletByName<engine::Label>("label_count");
    _pop = getOutletByName<engine::Label>("number_pop");
    _add = getOutletByName("sprite_add");
    _fullMark = getOutletByName("life_full");
}

void LifeValueNode::refresh() {
    const MPlayerData* player = MPlayerData::getInstance();
    if (_count) _count->setString(std::to_string(player->getLife()));
    // A count above the maximum is full as well. The flags go straight to setShown, so the ones
    // kept by the setters below stay as they were.
    setShown(MPlayerData::isMax7Life(), !player->isInfinitLifeExpired(),
             player->getLife() >= MPlayerData::getMaxLife());
}

void LifeValueNode::setShown(bool sixLife, bool infinite, bool full) {
    // Each node is set either way, so the former look needs no clearing. With six lives, infinite
    // and full all true, life6_infinity, bg_infinity, cd_infinity, icon_infinity and icon6 show,
    // and life6_full stays hidden.
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        if (_looks[i]) _looks[i]->setVisible(kLooks[i].shows(sixLife, infinite, full));
    }
}

// Like the two setters after it, changes one kept flag and redraws from all three kept flags, not
// from the player data.
void LifeValueNode::setIsLife6Max(bool sixLife) {
    _sixLife = sixLife;
    setShown(_sixLife, _infinite, _full);
}

void LifeValueNode::setIsLifeInfinity(bool infinite) {
    _infinite = infinite;
    setShown(_sixLife, _infinite, _full);
}

void LifeValueNode::setIsLifeFull(bool full) {
    _full = full;
    setShown(_sixLife, _infinite, _full);
}

void LifeValueNode::switch2Max6LifeModel() {
    if (_count) _count->setString(std::to_string(MPlayerData::getInstance()->getLife()));
    // The count is already new while the timeline plays; the six-life look is settled from the
    // player data when it ends.
    playAnim("5to6", [this] { refresh(); });
}

void LifeValueNode::setPopNumber(int number) {
    if (_pop) _pop->setString("+" + std::to_string(number));
}

void LifeValueNode::_showCountdown(engine::Label* label, int value) {
    if (label) label->setString(twoDigits(std::max(value, 0)));
}

void LifeValueNode::updateTime() {
    MPlayerData* player = MPlayerData::getInstance();
    const bool expired = player->isInfinitLifeExpired();
    // The end of infinite life changes no count, so this tick has to bring back the finite look
    // itself. The flag is read before the next line overwrites it.
    if (expired && wasInfiniteAtLastTick) refresh();
    wasInfiniteAtLastTick = !expired;

    if (!expired) {
        if (UnlimitedLivesTips* tip = UnlimitedLivesTips::getInstance()) tip->timerTick();
        // Hours are not folded into days: 90061 s left shows 25, 01 and 01.
        const int left = player->getInfinitLifeCD();
        _showCountdown(_hour3, left / 3600);
        _showCountdown(_minute3, left % 3600 / 60);
        _showCountdown(_second3, left % 60);
        return;
    }
    // With full lives nothing is earned: the stamp stays as it is, and no time is shown or
    // announced.
    if (player->getLife() >= MPlayerData::getMaxLife()) return;
    const long now = MPlayerData::turn2Second();
    if (player->getLifeTime() > now + kMostSecondsAhead) {
        base::logWarning("The stamp of the next life lies {} s ahead of now, and is read as {} s ahead",
                         player->getLifeTime() - now, kMostSecondsAhead);
        // Writing the limited stamp back lets the wait run down from here; on the next tick it is
        // within the limit, so the warning is not repeated.
        player->setLifeTime(now + kMostSecondsAhead);
    }
    // With 1800 s per life and 4000 s elapsed, 2 lives are gained and 400 s rest, so 1400 s are
    // left, shown as 23:20. A stamp ahead of now makes elapsed negative; the division then gives 0
    // lives, and the negative rest lengthens the wait.
    const long elapsed = now - player->getLifeTime();
    const long gained = elapsed / kSecondsPerLife;
    const long rest = elapsed - gained * kSecondsPerLife;
    if (gained >= 1) {
        // The stamp moves to now less the rest, not to now, so that the part of the next life
        // already waited for is kept.
        player->setLifeTime(now - rest);
        // The sum is capped as a long before the cast, so a very long absence cannot overflow the
        // int.
        player->setLife(static_cast<int>(std::min<long>(player->getLife() + gained, MPlayerData::getMaxLife())));
        refresh();
    }
    const long left = kSecondsPerLife - rest;
    _showCountdown(_minute, static_cast<int>(left / 60));
    _showCountdown(_second, static_cast<int>(left % 60));
    // Reached only on ticks that showed a finite countdown, since infinite and full lives return
    // earlier.
    engine::NotificationCenter::getInstance()->postNotification(kTimeUpdated);
}

void LifeValueNode::onLifeAddClick(engine::Ref*, engine::Control::EventType) {
    Sound::shared()->playEffect("sg_shop_1.mp3", 0);
    const MPlayerData* player = MPlayerData::getInstance();
    // Infinite life is tested before full lives, the same precedence as in kLooks, so a tap then
    // tells the time left whatever the count is.
    if (!player->isInfinitLifeExpired()) return UnlimitedLivesTips::popUp({});
    if (player->getLife() >= MPlayerData::getMaxLife()) return;
    if (ItemModule::getInstance()->getGoldCoins() <= 0 && !NativeUtils::IsNetwork()) {
        NoNetworkUI::popUp();
    }
    if (_add) {
        _add->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.08f, 0.85f), engine::ScaleTo::create(0.06f, 1)));
    }
}
