/*
 * Puts booster texts on the running scene as child nodes that remove themselves once their
 * entering and leaving animations have had their time. Callers share one instance. Full texts are
 * fired and forgotten, while combo tips are also kept in a queue of weak references, so that a
 * rising count can relabel a tip already on screen instead of stacking another.
 */
#include "bubble/SkillsModule/SkillsTips.h"

#include <fmt/format.h>

#include "audio/Sound.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnRocket.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr int kComboTipZ = 100;

// For example, 0.4 s of entering and 0.3 s of leaving give 0.7 s, after which the tip's timer
// removes it.
float showingTime(const QCoreLayer* tip) {
    return tip->getAnimTime("进入") + tip->getAnimTime("退出");
}

SkillsBtnRocket* rocketButton() {
    BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    BsGameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    SkillsBarUI* bar = layer ? layer->getSkillsBar() : nullptr;
    return bar ? bar->getRocketBtn() : nullptr;
}

}  // namespace

SkillsTips* SkillsTips::getInstance() {
    static SkillsTips instance;
    return &instance;
}

SkillsTips::SkillsTips() {
    init();
}

bool SkillsTips::init() {
    auto* settings = UserDefault::getInstance();
    _bombSeen = settings->getBoolForKey(kBombSeenKey, false);
    _rocketSeen = settings->getBoolForKey(kRocketSeenKey, false);
    return true;
}

void SkillsTips::addFullSound() {
    Sound::shared()->playEffect("powerFull.mp3", 0);
}

void SkillsTips::addBombTips() {
    _addFullTips(_bombHeldBack, "道具_旧充能炸弹_集满文字");
}

void SkillsTips::addRocketTips() {
    _addFullTips(_rocketHeldBack, "道具_旧充能火箭_集满文字");
}

void SkillsTips::_addFullTips(bool heldBack, const char* scene) {
    if (heldBack) return;
    addFullSound();
    QCoreLayer* tip = QCoreLayer::Layer(scene);
    if (!tip) return;
    Director::getInstance()->getRunningScene()->addChild(tip);
    tip->playAnim("进入");
    // The wait is hosted on the tip itself, so a tip that goes early with its scene takes the
    // timer along.
    CoreFunc::delayNodeFunction([tip] { tip->removeFromParent(); }, tip, showingTime(tip));
}

void SkillsTips::addRocketComboTips(int count) {
    // A count of 1 is no combo yet; 2 is the first that shows.
    if (count <= 1) return;
    // Must come before the uses of front() below, where a dead reference would be null.
    _dropGone();
    if (_comboTips.empty() || _comboTips.front()->getRunningSequenceName() == "out") {
        // The tip floats over the rocket; without a bar that holds one there is nowhere to show it.
        SkillsBtnRocket* rocket = rocketButton();
        if (!rocket) return;
        QCoreLayer* tip = QCoreLayer::Layer("道具_旧充能火箭_连击数");
        if (!tip) return;
        _comboTips.push_back(tip);
        Director::getInstance()->getRunningScene()->addChild(tip, kComboTipZ);
        tip->setPosition(rocket->getAnchorCenterWorldPos());
        tip->playAnim("进入");
        CoreFunc::delayNodeFunction(
            [this, tip] {
                // reset() may have emptied the queue while this tip was still showing.
                if (!_comboTips.empty()) _comboTips.pop_front();
                tip->removeFromParent();
            },
            tip, showingTime(tip));
    }
    if (auto* label = _comboTips.front()->getOutletByName<Label>("lb")) label->setString(fmt::format("x{}", count));
}

// Stops at the first live tip, so a dead one behind it stays: dead, live, dead becomes live, dead.
// That is why comboTipCount() counts instead of taking the size.
void SkillsTips::_dropGone() {
    while (!_comboTips.empty() && !_comboTips.front()) _comboTips.pop_front();
}

size_t SkillsTips::comboTipCount() const {
    return static_cast<size_t>(std::ranges::count_if(_comboTips, [](const auto& tip) { return bool(tip); }));
}

void SkillsTips::resetTips(const SkillType& kind) {
    if (kind == SkillType_Rocket) _rocketHeldBack = false;
    if (kind == SkillType_Bomb) _bombHeldBack = false;
}

void SkillsTips::reset() {
    _bombHeldBack = _rocketHeldBack = false;
    _comboTips.clear();
}
