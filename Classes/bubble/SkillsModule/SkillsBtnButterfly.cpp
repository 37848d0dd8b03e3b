/*
 * Gathers energy from bubbles of the lucky colour and turns each full charge into a batch of
 * butterflies sent to the board. collectEnergy flies a particle to the button, _arrive counts it
 * on landing, and reaching the full count starts createButterflyToBoard. That picks all the
 * targets up front into _batches, which _createButterfly then sends one after another, each batch
 * starting when the last butterfly of the one before reports done. Energy is kept as a float and
 * may exceed one full charge.
 */
#include "bubble/SkillsModule/SkillsBtnButterfly.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "base/Numbers.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnButterfly_Guide.h"
#include "bubble/SkillsModule/SkillsChargedTip.h"
#include "bubble/SkillsModule/SkillsGenerator.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsObjectPool.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/physics/GlobalObjectPool.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr char kParticle[] = "道具_充能道具_收集粒子";
/// Seconds per point of distance of an energy particle.
constexpr float kParticleSpeed = 1000;
constexpr float kParticleScale = 0.7f;
// Keeps a landed particle in place for a moment before it goes back to the pool and is removed.
constexpr float kParticleLinger = 0.5f;
constexpr int kParticleZ = 10000;
constexpr int kSceneLayerPool = 1;
/// Between the full timeline and the butterflies.
constexpr float kSendDelay = 0.9f;

// Matches the whole value, so a colour with several bits set, such as 3, finds nothing and the
// gauge keeps the picture from its scene.
const std::string* progressPicture(int luckyColour) {
    static const std::map<int, std::string> pictures{{1, "道具_充能进度条_0.png"},
                                                     {2, "道具_充能进度条_1.png"},
                                                     {4, "道具_充能进度条_2.png"},
                                                     {8, "道具_充能进度条_3.png"},
                                                     {16, "道具_充能进度条_4.png"}};
    const auto found = pictures.find(luckyColour);
    return found == pictures.end() ? nullptr : &found->second;
}

}  // namespace

// Held as a float so that dividing energy by it keeps the fraction; the setting must be above
// zero.
SkillsBtnButterfly::SkillsBtnButterfly()
    : _fullCount(static_cast<float>(SuperPropsModule::getInstance()->getButterflyFullCount())) {}

bool SkillsBtnButterfly::init(SkillsBarUI* bar) {
    if (!bar || !Node::init()) return false;
    _bar = bar;
    BsGameLayer* layer = bar->getGameLayer();
    _boardLayer = layer->getBoardLayer();
    _board = layer->getBoard();
    _luckyColour = SuperPropsModule::getInstance()->getLuckyColor();
    const int level = layer->getLevel();
    // Entries are used up in the order butterflies are created, so the first three on level 8 and
    // the first two on level 9 follow set paths. On other levels the list gets no entries here.
    if (level == 8) {
        _presets = {{{17, -27}, {20, -23}}, {{12, -14}, {12, -10}}, {{11, -12}, {9, -3}}};
    } else if (level == 9) {
        _presets = {{{16, -22}, {12, -20}}, {{9, -10}, {5, -1}}};
    }

    _scene = QCoreLayer::Layer("道具_充能蝴蝶_合集");
    if (!_scene) return false;
    addChild(_scene);
    _progress = _scene->getOutletByName<ProgressTimer>("progress");
    _refreshProgress();
    if (const std::string* picture = progressPicture(_luckyColour); picture && _progress && _progress->getSprite()) {
        if (auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(*picture)) {
            _progress->getSprite()->setSpriteFrame(frame);
        }
    }
    _scene->playAnim(_byMode("常态循环", "双倍循环"));
    auto* ball = _scene->getOutletByName<Sprite>("ball_bg");
    _paintBall();
    // The frame name comes from the board's delegate, so the ball is painted again when the
    // colour-blindness setting changes.
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [this](CustomEvent&) { _paintBall(); });
    const bool unlockLevel = level == SuperPropsModule::getInstance()->getButterflyUnlockLevel();
    // On the unlock level the ball stays hidden behind the unlock artwork until the guide's
    // arrival callback in showGuide swaps the two.
    if (Node* unlock = _scene->getOutletByName("ac_guide_unlock")) unlock->setVisible(unlockLevel);
    if (unlockLevel && ball) ball->setVisible(false);
    _scene->bindControlSelector(this, "btn", &SkillsBtnButterfly::_onClick);
    return true;
}

void SkillsBtnButterfly::_paintBall() {
    auto* ball = _scene->getOutletByName<Sprite>("ball_bg");
    if (!ball || !_board->getGameDelegate()) return;
    const std::string frameName = _board->getGameDelegate()->getNormalBubSpriteName(_luckyColour);
    if (auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) ball->setSpriteFrame(frame);
}

Node* SkillsBtnButterfly::getFlyTargetNode() const {
    return _scene->getOutletByName("anchor_fly");
}

void SkillsBtnButterfly::_refreshProgress() {
    // Not capped at 100: with a full count of 20, an energy of 50 gives 250 percent and a
    // multiplier of 2, shown as "x2" on the badge.
    const float percent = _energy / _fullCount * 100;
    if (_progress) _progress->setPercentage(percent);
    if (auto* label = _scene->getOutletByName<Label>("lbl_percent")) {
        label->setString(fmt::format("{}%", base::truncate(std::floor(percent))));
    }
    const int multiplier = base::truncate(_energy / _fullCount);
    auto* badge = _scene->getOutletByName<QCoreLayer>("combo_factor");
    if (!badge) return;
    // One charge or less needs no badge, so it first appears at two full charges.
    if (multiplier <= 1) {
        badge->setVisible(false);
        return;
    }
    if (auto* label = badge->getOutletByName<Label>("lbl_combo")) label->setString(fmt::format("x{}", multiplier));
    if (badge->isVisible()) {
        // An unchanged multiplier must not restart the change animation. On a real change,
        // lbl_anim gets the old number and lbl_combo the new one, so _shownMultiplier may be
        // updated only at the end.
        if (multiplier == _shownMultiplier) return;
        if (auto* old = badge->getOutletByName<Label>("lbl_anim")) old->setString(fmt::format("x{}", _shownMultiplier));
        badge->playAnim("变换");
    } else {
        badge->setVisible(true);
        badge->playAnim("出现");
    }
    _shownMultiplier = multiplier;
}

void SkillsBtnButterfly::_onClick(Ref*, Control::EventType) {
    // The explanation is offered only while the gauge is still filling.
    if (_energy >= _fullCount) return;
    if (Node* anchor = getFlyTargetNode()) {
        SkillsChargedTip::show("道具_充能蝴蝶_功能说明", _bar->getGameLayer(), CoreFunc::getWorldPosition(anchor));
    }
}

void SkillsBtnButterfly::collectEnergy(int colour, Vec2 position, Node* parent) {
    // A bit test, so a bubble carrying several colours counts as long as the lucky one is among
    // them.
    if ((colour & _luckyColour) == 0 || !parent) return;
    Node* anchor = getFlyTargetNode();
    // The position is given in the parent's space, so the target is converted to it before the
    // distance is measured. A flight of 500 points lasts 0.5 seconds.
    const Vec2 target = parent->convertToNodeSpace(anchor ? CoreFunc::getWorldPosition(anchor) : Vec2{});
    const float time = glm::distance(position, target) / kParticleSpeed;
    BsObjectPool* pool = GlobalObjectPool::getInstance()->getPool(kSceneLayerPool);
    auto* particle = pool ? dynamic_cast<QCoreLayer*>(pool->borrowObject(kParticle)) : QCoreLayer::Layer(kParticle);
    if (!particle) {
        // Without a particle the energy is credited at once, so a missing effect costs the player
        // nothing.
        _arrive();
        return;
    }
    particle->playAnim("飞行粒子_常态");
    parent->addChild(particle, kParticleZ);
    particle->setPosition(position);
    particle->runAction(Sequence::create(
        EaseSineIn::create(Spawn::create(MoveTo::create(time, target), ScaleTo::create(time, kParticleScale))),
        CallFunc::create([button = WeakRef(this)] {
            // The particle belongs to another parent and can outlive the button, hence the weak
            // reference.
            if (button) button->_arrive();
        }),
        DelayTime::create(kParticleLinger), CallFunc::create([pool, particle] {
            if (pool) pool->returnObject(particle);
        }),
        RemoveSelf::create()));
}

void SkillsBtnButterfly::_arrive() {
    _energy += 1;
    _refreshProgress();
    if (_energy < _fullCount) {
        _scene->playAnim(_byMode("常态接受能量", "双倍接受能量"));
    } else if (_energy == _fullCount) {
        _scene->playAnim(_byMode("常态能量满_进入", "双倍能量满_进入"));
        createButterflyToBoard(kSendDelay, {});
    }
}

void SkillsBtnButterfly::createButterflyToBoard(float delay, const std::function<void()>& done) {
    // Every batch draws from this one list and removes what it takes, so no two butterflies of a
    // release share a slot.
    std::set<int> candidates;
    SkillsGenerator::getButterflySlot(_board, candidates);
    std::vector<int> slots(candidates.begin(), candidates.end());
    _batches.clear();
    // Only whole charges count: 45 energy with a full count of 20 makes two batches and leaves 5.
    const int charges = base::truncate(_energy / _fullCount);
    for (int i = 0; i < charges; ++i) {
        std::vector<int> batch;
        _getBatchs(slots, batch);
        if (!batch.empty()) _batches.push_back(std::move(batch));
    }
    // With no free slot the caller is told at once and no energy is spent.
    if (_batches.empty()) {
        if (done) done();
        return;
    }
    _createButterfly(delay, done);
}

void SkillsBtnButterfly::_getBatchs(std::vector<int>& slots, std::vector<int>& batch) {
    const auto* props = SuperPropsModule::getInstance();
    const int count = _doubleMode ? props->getDoubleButterflyGenCount() : props->getNormalButterflyGenCount();
    // The count is a setting, up to the largest int: the slots run out long before.
    for (int i = 0; i < count && !slots.empty(); ++i) {
        // The modulo needs at least one slot, which the loop condition ensures, and a random
        // number that is not negative.
        const int pick = _bar->getGameLayer()->getRandom() % static_cast<int>(slots.size());
        batch.push_back(slots[pick]);
        slots.erase(slots.begin() + pick);
    }
}

void SkillsBtnButterfly::_createButterfly(float delay, const std::function<void()>& done) {
    if (_batches.empty()) {
        if (done) done();
        return;
    }
    // The released butterfly is added and taken away again, so the pair leaves the item count
    // where it was.
    const ItemModule::Amounts granted{{ItemProp_ButterflyReleased, 1}};
    ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_None, 0, &granted);
    ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_ButterflyReleased, -1);
    // Each batch pays one full count here, but the gauge is redrawn for it only after the delay.
    _energy -= _fullCount;
    // Taken out of the queue before sending, so that the callback below finds the next batch in
    // front. If the button is gone by then, the chain stops.
    const std::vector<int> batch = std::move(_batches.front());
    _batches.erase(_batches.begin());
    _createButterfly(batch, delay, [button = WeakRef(this), delay, done] {
        if (button) button->_createButterfly(delay, done);
    });
}

void SkillsBtnButterfly::_createButterfly(const std::vector<int>& batch, float delay,
                                          const std::function<void()>& done) {
    Node* anchor = getFlyTargetNode();
    // The butterflies are placed in the button's parent, so the start point is converted to that
    // space; the button must be attached to one.
    const Vec2 start = getParent()->convertToNodeSpace(anchor ? CoreFunc::getWorldPosition(anchor) : Vec2{});
    std::vector<SkillsGenerator::ButterflyInitParams> flights;
    for (size_t i = 0; i < batch.size(); ++i) {
        SkillsGenerator::ButterflyInitParams params;
        params.targetBubble = batch[i];
        params.startPos = start;
        params.parent = getParent();
        params.boardLayer = _boardLayer;
        // Only the last butterfly carries the callback, so it is handed on once per batch. An
        // empty batch would never report back, which is why createButterflyToBoard drops those.
        if (i + 1 == batch.size()) params.done = done;
        // The counter runs on across batches and releases, so each preset path is used once.
        if (_createdCount < static_cast<int>(_presets.size())) {
            const PresetPath& preset = _presets[_createdCount];
            params.presetTargetGrid = BsGrid::gridToIndex(preset.target);
            params.presetAttackGrid = BsGrid::gridToIndex(preset.attack);
        }
        ++_createdCount;
        flights.push_back(std::move(params));
    }
    // The flights are captured by value because the local list is gone when the delay ends.
    CoreFunc::delayNodeFunction(
        [this, flights] {
            _refreshProgress();
            for (const auto& params : flights) SkillsGenerator::createButterfly(params);
        },
        this, delay);
}

void SkillsBtnButterfly::clearEnergy() {
    // Removes one full charge without going below zero: with a full count of 20, 45 becomes 25 and
    // 5 becomes 0.
    _energy = std::max(0.0f, _energy - _fullCount);
    _refreshProgress();
    _scene->playAnim(_byMode("常态循环", "双倍循环"));
}

void SkillsBtnButterfly::setToDoubleMode() {
    // The exchange makes repeated calls harmless: only the first restarts the loop animation. From
    // then on _getBatchs uses the double count.
    if (!std::exchange(_doubleMode, true)) _scene->playAnim("双倍循环");
}

void SkillsBtnButterfly::showGuide(std::function<void()> done) {
    auto* guide = SkillsBtnButterfly_Guide::create(this);
    if (!guide) {
        if (done) done();
        return;
    }
    Director::getInstance()->getRunningScene()->addChild(guide);
    // The guide hangs on the running scene, not on the button, so the callback checks that the
    // button still exists before undoing what init hid.
    const auto arrived = [button = WeakRef(this)] {
        if (!button) return;
        if (Node* ball = button->_scene->getOutletByName("ball_bg")) ball->setVisible(true);
        if (Node* unlock = button->_scene->getOutletByName("ac_guide_unlock")) unlock->setVisible(false);
    };
    guide->show(SkillsChargedTip::outletWorldPos(_scene, "guide_arrow"),
                SkillsChargedTip::outletWorldPos(_scene, "arrow_text"), arrived, std::move(done));
}
