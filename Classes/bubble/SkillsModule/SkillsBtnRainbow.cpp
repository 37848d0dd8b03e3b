/*
 * Charges the rainbow by rounds and releases it. `onEliminate` counts active rounds in a row and,
 * on reaching the full count, grants the item and returns how long the full timeline lasts. A tap
 * on a full button flies an effect to the shooter, empties the charge and creates the rainbow on
 * landing; a tap before that only shows an explanation. A locked button hides the charging scene
 * behind another one, whose tap opens its own tip. Timelines come in normal and double forms,
 * chosen when they are played.
 */
#include "bubble/SkillsModule/SkillsBtnRainbow.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Numbers.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnRainbow_Guide.h"
#include "bubble/SkillsModule/SkillsChargedTip.h"
#include "bubble/SkillsModule/SkillsCommon_Guide.h"
#include "bubble/SkillsModule/SkillsGenerator.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr char kTipScene[] = "道具_充能彩虹_功能说明";
constexpr float kFlyWait = 0.3f, kFlyTime = 0.3f, kJumpHeight = 100;
constexpr char kScene[] = "道具_充能彩虹_合集";
constexpr char kHintPrefix[] = "连击提示_";

/// How many combos in a row the combo hint has a timeline for, from the first: each combo up to a full rainbow shows
/// the hint of its count.
int hintedCombos(const QCoreLayer* hints) {
    // Counts up from 1 and stops at the first gap: with hints 1, 2, 3 and 5 the result is 3. A
    // null scene gives 0.
    int count = 0;
    while (hints && hints->getSceneSequenceByName(fmt::format("{}{}", kHintPrefix, count + 1))) ++count;
    return count;
}

/// The combos that fill the rainbow: the stored count, within those that the scene shows a hint for. A count past
/// them would leave the last combos without a hint, which the player counts by; a scene that shows none has lost its
/// timelines, which the scene's own line names, and takes the stored count.
int fullCount(const QCoreLayer& scene) {
    // With hints for 5 combos, a stored 7 becomes 5 and a stored 4 stays 4.
    const int stored = SuperPropsModule::getInstance()->getRainbowFullCount();
    const int hinted = hintedCombos(scene.getOutletByName<QCoreLayer>("combo"));
    if (hinted == 0 || stored <= hinted) return stored;
    base::logWarning(
        "the stored \"rainb_f_cnt\" of {} combos is more than the {} that the scene {} shows a hint for; "
        "the rainbow fills at {}",
        stored, hinted, kScene, hinted);
    return hinted;
}

}  // namespace

bool SkillsBtnRainbow::init(SkillsBarUI* bar) {
    if (!bar || !Node::init()) return false;
    _bar = bar;
    auto* container = Node::create();
    addChild(container);
    _scene = QCoreLayer::Layer(kScene);
    if (!_scene) return false;
    container->addChild(_scene);
    // Must be set before `_refreshProgress` below, which divides by it.
    _fullCount = static_cast<float>(fullCount(*_scene));

    // The charging scene is loaded even when locked, since the other methods use `_scene`
    // unchecked; only its container is hidden.
    _unlocked = SuperPropsModule::getInstance()->isRainbowUnlock(bar->getGameLayer()->getLevel());
    if (!_unlocked) {
        container->setVisible(false);
        _lockedScene = QCoreLayer::Layer("道具_充能道具_右侧锁定");
        if (_lockedScene) {
            addChild(_lockedScene);
            _lockedScene->bindControlSelector(this, "btn", &SkillsBtnRainbow::_onClickLockedBtn);
        }
    }
    _progress = _scene->getOutletByName<ProgressTimer>("progress");
    _refreshProgress();
    _scene->playAnim(_byMode("常态循环", "双倍循环"));
    _scene->bindControlSelector(this, "btn", &SkillsBtnRainbow::_onClick);
    return true;
}

// Asked anew on each call and not stored, so a change of mode shows at the next timeline played.
bool SkillsBtnRainbow::_isDoubleMode() const {
    return SuperPropsModule::getInstance()->isFull();
}

void SkillsBtnRainbow::_refreshProgress() {
    const float percent = static_cast<float>(_energy) / _fullCount * 100;
    if (_progress) _progress->setPercentage(percent);
    // The label cuts off the fraction while the gauge keeps it: 2 of 3 combos give 66.67 on the
    // gauge and "66%" in the text.
    if (auto* label = _scene->getOutletByName<Label>("lbl_percent")) {
        label->setString(fmt::format("{}%", base::truncate(percent)));
    }
}

float SkillsBtnRainbow::onEliminate(float hit) {
    // A full rainbow ignores further rounds: a miss can't empty it, and the grant below runs once
    // per charge.
    if (isEnergyFull()) return 0;
    // With a full count of 5, an active round takes 4 to 5, while a round without a hit takes 4
    // back to 0.
    _energy = hit > 0 ? std::min(_energy + 1, base::truncate(_fullCount)) : 0;
    _refreshProgress();
    float result = 0;
    if (!isEnergyFull()) {
        _scene->playAnim(_byMode("常态接受能量", "双倍接受能量"));
    } else {
        // The rainbow is counted and granted at the moment of filling, not when it is released.
        auto* statistics = SuperPropsStatistics::getInstance();
        statistics->setGenRainbowCount(statistics->getGenRainbowCount() + 1);
        const ItemModule::Amounts granted{{ItemProp_ChargedRainbow, 1}};
        ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_None, 0, &granted);
        const char* full = _byMode("常态能量满_进入", "双倍能量满_进入");
        _scene->playAnim(full);
        result = _scene->getAnimTime(full);
    }
    // The hint's timeline is picked by the new count, which is why `fullCount` keeps within the
    // hints that exist.
    if (_energy > 0) {
        if (auto* combo = _scene->getOutletByName<QCoreLayer>("combo"))
            combo->playAnim(fmt::format("连击提示_{}", _energy));
    }
    return result;
}

void SkillsBtnRainbow::_onClick(Ref*, Control::EventType) {
    BsGameLayer* layer = _bar->getGameLayer();
    Node* flyAnchor = _scene->getOutletByName("anchor_fly");
    if (!isEnergyFull()) {
        if (flyAnchor) SkillsChargedTip::show(kTipScene, layer, CoreFunc::getWorldPosition(flyAnchor));
        return;
    }
    const Vec2 target = layer->convertToWorldSpace(layer->getShootOrginLocalPos());
    const float flight = playFxBubbleToShootPos(target);
    // Emptied at the start of the flight, so a second tap while it is in the air finds the button
    // not full and can't release another rainbow.
    clearEnergy();
    CoreFunc::delayNodeFunction([layer] { SkillsGenerator::createRainbowAtTop(layer); }, this, flight);
    if (_guide) {
        _guide->showNext([this] {
            if (_guide) _guide->removeFromParent();
            _guide = nullptr;
        });
    }
}

void SkillsBtnRainbow::_onClickLockedBtn(Ref*, Control::EventType) {
    BsGameLayer* layer = _bar->getGameLayer();
    // At most one tip is open: a repeated tap replaces it.
    if (_tip) _tip->removeFromParent();
    _tip = QCoreLayer::Layer(kTipScene);
    if (!_tip) return;
    layer->addChild(_tip);
    auto* closer = BlankButton::create();
    closer->setSwallowTouches(false);
    _tip->addChild(closer);
    if (Node* anchor = _lockedScene->getOutletByName("anchor_tips")) {
        _tip->setPosition(layer->convertToNodeSpace(CoreFunc::getWorldPosition(anchor)));
    }
    QCoreLayer* tip = _tip;
    // The closing action is attached only once the entry timeline ends, so earlier touches don't
    // dismiss the tip.
    _tip->playAnim("未解锁_进入", [this, tip, closer] {
        closer->setActionOnTouchBegan([this, tip](Node*) {
            tip->playAnim("未解锁_退出", {}, true);
            // Removal is deferred because the running handler belongs to a child of the tip; the
            // weak reference covers a button destroyed in the meantime.
            CoreFunc::delayFunction(
                [button = WeakRef(this), tip] {
                    // Another tap may have replaced or removed this tip already, so the raw
                    // pointer is used only while `_tip` still equals it.
                    if (!button || button->_tip != tip) return;
                    tip->removeFromParent();
                    button->_tip = nullptr;
                },
                this, 0);
            return false;
        });
    });
}

// The effect travels in the running scene, not under the button, so the world target is converted
// to that scene's space. It waits hidden for 0.3 s, jumps for 0.3 s and removes itself; the result
// is 0.6 s even if the effect failed to load, so the caller's timing holds.
float SkillsBtnRainbow::playFxBubbleToShootPos(Vec2 target) {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* carrier = Node::create();
    running->addChild(carrier);
    if (QCoreLayer* effect = QCoreLayer::Layer("道具_充能彩虹_动画")) {
        carrier->addChild(effect);
        effect->playAnim(_byMode("常态_循环", "双倍_循环"));
    }
    carrier->setVisible(false);
    if (Node* anchor = _scene->getOutletByName("anchor_fly"))
        CoreFunc::setWorldPosition(carrier, CoreFunc::getWorldPosition(anchor));
    carrier->runAction(Sequence::create(DelayTime::create(kFlyWait), Show::create(),
                                        JumpTo::create(kFlyTime, running->convertToNodeSpace(target), kJumpHeight, 1),
                                        RemoveSelf::create()));
    return kFlyWait + kFlyTime;
}

void SkillsBtnRainbow::clearEnergy() {
    _energy = 0;
    _refreshProgress();
    // Leaves the full timeline for the idle loop, in step with the emptied gauge.
    _scene->playAnim(_byMode("常态循环", "双倍循环"));
}

void SkillsBtnRainbow::showGuide(std::function<void()> done) {
    auto* guide = SkillsBtnRainbow_Guide::create(this);
    if (!guide) {
        // If the guide can't be created, `done` still runs, so that whatever waits for it goes on.
        if (done) done();
        return;
    }
    Director::getInstance()->getRunningScene()->addChild(guide);
    guide->show(SkillsChargedTip::outletWorldPos(_scene, "guide_arrow"),
                SkillsChargedTip::outletWorldPos(_scene, "arrow_text"), std::move(done));
}
