/*
 * Flies a coloured bubble along the aimed path and turns it into a bubble of the board. fire notes
 * the cells that the path crosses and runs the moves; its last step calls _makeShootEvent, which
 * bursts crossed bubbles of one kind, creates the landed bubble and has _sendCollisions tell it
 * and its neighbours. The projectile itself is only a picture and removes itself after that.
 */
#include "bubble/shooter/ShootBubble_Normal.h"

#include <algorithm>
#include <limits>

#include "audio/Sound.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/board/view/BsElmAnimNode.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

constexpr int kShakeRings = 4;
constexpr float kShakeRadius = 180;
constexpr float kShakeStrength = 40;
constexpr float kLandingPush = 35;

// Serves both kinds of view. One that is neither, or null, is left alone, as the casts then give
// null.
void knock(BsElementAnimationInterface* view, const Vec2& speed) {
    if (auto* flat = dynamic_cast<BsElmAnimNode*>(view)) flat->addSpeed(speed);
    if (auto* solid = dynamic_cast<BsElmPhysic_Anim_Base*>(view)) solid->addSpeed(speed);
}

}  // namespace

ShootBubble_Normal* ShootBubble_Normal::create(int color, BsBoardLayer* boardLayer, BsShooterCalculator* calculator) {
    return autoreleased(new ShootBubble_Normal(color, boardLayer, calculator));
}

ShootBubble_Normal::ShootBubble_Normal(int color, BsBoardLayer* boardLayer, BsShooterCalculator* calculator)
    : ShootBubble(boardLayer, calculator), _color(color) {
    setCascadeOpacityEnabled(true);
    auto* sprite = Sprite::createWithSpriteFrameName(_spriteName());
    // A damaged sheet lacks the frame; the shot still flies, unseen.
    if (!sprite) sprite = Sprite::create();
    addChild(sprite);
    // In the queue and in flight alike, the skin follows the colour-blind mode as soon as it changes.
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent,
                      [this, sprite](CustomEvent&) { sprite->setSpriteFrame(_spriteName()); });
}

std::string ShootBubble_Normal::_spriteName() const {
    return _board->getGameDelegate()->getNormalBubSpriteName(_color);
}

int ShootBubble_Normal::getAimLineStyle() const {
    return BsColorUtils::getColorIndex(_color);
}

// A colour of 0 or less fires nothing. The path needs at least one segment, since its front and
// back are used unchecked.
void ShootBubble_Normal::fire(const Path& aimed, const Vec2& landing, int) {
    if (_color <= 0) return;
    Sound::shared()->playEffect("Sound_Bubble_Shoot");

    _crossedGrids.clear();
    // Crossed cells are taken from the line as aimed, before its end is moved to the centre of the
    // landing cell.
    for (const auto& segment : aimed) _calculator->findIntersectGrid(segment.a, segment.b, _crossedGrids);

    Path path = aimed;
    path.back().b = _gridToParent(landing);
    const Vec2 lastLeg = path.back().b - path.back().a;
    // A last leg without length has no direction, and normalizing it would divide by zero; it
    // stays zero and gives no push on landing.
    const Vec2 direction = lastLeg == Vec2(0) ? lastLeg : glm::normalize(lastLeg);

    const float speed = GameConfig::getInstance()->getFloat(GameConstant::kShotSpeed, GameConstant::kShotSpeedRange);
    ActionList legs;
    // Each leg lasts its length divided by the speed, so the pace is even across bounces. The
    // sound comes before every leg but the first: a path of three segments plays it twice.
    for (const auto& segment : path) {
        if (!legs.empty()) legs.push_back(CallFunc::create([] { Sound::shared()->playEffect("_SFX_Bounce%d.mp3"); }));
        legs.push_back(MoveTo::create(glm::distance(segment.a, segment.b) / speed, segment.b));
    }
    auto* flight = Sequence::create(legs);
    auto* land = CallFunc::create([=, this] { _makeShootEvent(BsGrid::gridToIndex(landing), _color, direction); });

    setPosition(path.front().a);
    // Must come before runAction, or it would stop the new flight as well.
    stopAllActions();
    runAction(
        Sequence::create(Spawn::create(flight, ScaleTo::create(flight->getDuration(), 1)), land, RemoveSelf::create()));
}

void ShootBubble_Normal::_makeShootEvent(int gridIndex, int color, const Vec2& direction) {
    // These bubbles burst when the shot lands, not as it passes them, and are looked up only now,
    // as the board may have changed during the flight.
    for (const Vec2& grid : _crossedGrids) {
        const BsBubbleObj* bubble = _board->findBubble(grid);
        if (bubble && bubble->isExistsElementByTid(BsKind::kAir))
            _board->pushEvent({bubble->getID(), BsEventType::Explode, _board->getTime()});
    }

    BsElementInitParams params = BsElementMetaMgr::getInstance()->getInitParams(BsKind::kNormal);
    params.attributes[BsAttr::kColor] = {true, color};
    const int elementId = _board->createInstanceId();
    const int bubbleId = _board->createInstanceId();
    BsBubbleObj* landed = _board->createBubble(bubbleId, {{BsKind::kNormal, elementId, gridIndex, std::move(params)}});
    // Without a landed bubble there is nobody to collide with, but the bursts queued above still
    // stand.
    if (!landed) return;

    _sendCollisions(landed);
    _boardLayer->makeShake(BsGrid::indexToGrid(gridIndex), kShakeRings, kShakeRadius, kShakeStrength, knock);
    knock(_board->getElement(elementId)->getAnimation(), direction * kLandingPush);
}

// Events go out from the highest priority to the lowest. The landed bubble is listed first and the
// sort is stable, so it precedes neighbours of equal priority: with 0 for itself and neighbours of
// 5 and 0, the order is 5, itself, 0.
void ShootBubble_Normal::_sendCollisions(BsBubbleObj* landed) {
    std::vector<int> around;
    BsGrid::getAroundGrids(landed->getGrid(), 1, around);
    std::vector<const BsBubbleObj*> bubbles{landed};
    for (const int grid : around) {
        if (const BsBubbleObj* neighbour = _board->findBubble(grid)) bubbles.push_back(neighbour);
    }
    std::ranges::stable_sort(bubbles, std::greater(), _getCollisionPriority);

    const float now = _board->getTime();
    for (const BsBubbleObj* bubble : bubbles) {
        _board->pushEvent(bubble == landed ? BsEvent(bubble->getID(), BsEventType::ShotLanded, now)
                                           : BsEvent(bubble->getID(), now, BSE_Collision_Data{landed->getID()}));
        // The bubble that breaks the chain still gets its own event, but those after it get none;
        // that can include the landed one.
        if (bubble->getAttribute("break_collision").asBool()) break;
    }
}

// The highest priority among the elements whose "幽灵" is not 1. If 9 belongs to such an element and
// 3 to another, the result is 3. A bubble with no element left gets the lowest int and sorts last.
int ShootBubble_Normal::_getCollisionPriority(const BsBubbleObj* bubble) {
    int priority = std::numeric_limits<int>::min();
    for (const BsElementObj* element : bubble->getElements()) {
        if (element->getAttribute("幽灵").asInt() != 1)
            priority = std::max(priority, element->getPriority(BsEventType::Collision));
    }
    return priority;
}
