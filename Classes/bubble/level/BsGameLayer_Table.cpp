// The table as a world of rigid bodies: what bubbles, gold and fruit meet once they have left the board.
// Nothing here decides play.

#include <fmt/printf.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/app/config/BubbleSkinConfig.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsRecords.h"
#include "bubble/board/view/BsActionFactory.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"
#include "bubble/level/physics/DropFruitsEffect.h"
#include "bubble/level/physics/DropFruitsNode.h"
#include "bubble/level/physics/PhysicsWorld.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

using RigidParams = PhysicsWorld::RigidParams;

// Each group is one bit, so masks can be added up: 1 + 2 + 4 + 8 = 15 is all of them.
constexpr uint16_t kFloorGroup = 1;
constexpr uint16_t kFallingGroup = 2;
constexpr uint16_t kObstacleGroup = 4;
constexpr uint16_t kWallGroup = 8;
constexpr uint16_t kAllGroups = 15;

// Mass 0 makes a body immovable in Bullet. The mask names falling bodies alone, so walls, floor
// and obstacles are not tested against one another.
constexpr RigidParams slab(uint16_t group, bool reportContacts) {
    return {0, 0, 0.2f, 0.2f, group, kFallingGroup, reportContacts};
}

/// Bullet multiplies the restitutions of two bodies, and that of a bubble is small.
constexpr RigidParams bumper(float restitution) {
    // Hence values far above 1: against a bubble's 0.03, the launcher's 15 gives 0.45, the bucket
    // rim's 10 gives 0.3 and a rock's 3 gives 0.09.
    return {0, restitution, 0, 0, kObstacleGroup, kFallingGroup, true};
}

// Falling bodies accept all groups, their own included, so bubbles and fruits also push one
// another. They do not report contacts; the table's bodies do that for them.
constexpr RigidParams kBubbleBody{10, 0.03f, 0.01f, 0.01f, kFallingGroup, kAllGroups, false};
constexpr RigidParams kFruitBody{5, 0.01f, 0.3f, 0.3f, kFallingGroup, kAllGroups, false};
constexpr float kFruitMassSpread = 20;
constexpr Vec3 kFruitImpulse{0, 40, 60};

// Bodies are created from positions in points but report theirs in physics units, so every
// position read from a body here is multiplied by this.
constexpr float kUnit = PhysicsWorld::kPointsPerUnit;
constexpr float kTableLength = 10000;
// With a length of 10000 around this middle, floor and walls reach from -2000 to 8000, well past
// both ends of the screen.
constexpr float kTableMiddle = 3000;
constexpr Vec3 kWallSize{0.1f, kTableLength, 300};
constexpr int kSpheresPerRock = 5;
constexpr float kRockRadius = 15;
constexpr float kLauncherRadius = 30;
constexpr float kBucketWallWidth = 20;
constexpr float kBucketWallLength = 500;
/// How far below the screen a body is forgotten.
constexpr float kFallOutMargin = 80;
/// A contact any shallower is a bubble resting, not a bump.
constexpr float kBumpDepth = 0.05f;

constexpr int kAboveBoardZOrder = 1000000;
constexpr int kZOrderPerRow = 50;
/// Rows of gold lie above the top row, and no more of them than the board's tallest view can come into sight; the
/// table's number is kept within, where a number far beyond built a sprite for each row and z-orders past an int.
constexpr int kMostGoldRows = BsBoardLayout::kMaxVisibleRows;
// Length of the action that stands in for falling. The fall itself is left to the physics world
// and goes on after it.
constexpr float kReleaseSeconds = 0.1f;
constexpr float kGoldFallSeconds = 3;
constexpr float kFruitFallSeconds = 4;
constexpr float kLogInterval = 2;
constexpr float kRollSoundInterval = 0.1f;

/// The level whose builder `BsActionFactory` holds for falling.
const BsGameLayer* releaseOwner = nullptr;

/// The start of the line for a constant whose scene or picture the game does not have: the line names the table and
/// the constant, where a name that is no scene's was told only as a damaged scene file.
std::string namedBy(int id, const char* what, const std::string& name) {
    return fmt::format("The constant {} of {} names the {} '{}'", id, GameConfig::kFileName, what, name);
}

/// The scene that a constant names, which the level cannot go without.
QCoreLayer* requireConstantScene(int id) {
    const std::string name = GameConfig::getInstance()->getStr(id);
    QCoreLayer* layer = QCoreLayer::Layer(name);
    // The line names the scene's file as well, which is what a patch brings and the trial of a patch looks for.
    if (!layer)
        throw std::runtime_error(
            namedBy(id, "scene", name) +
            fmt::format(", which is missing or damaged: the game cannot go on without {}.sandove", name));
    return layer;
}

float constant(int id, GameConstant::Range range) {
    return GameConfig::getInstance()->getFloat(id, range);
}

/// Lifts a falling bubble over those still on the board, and lets it down again once it is `below` the lowest row.
float hopHeight(float y, float below) {
    constexpr float kAmplitude = 20;
    constexpr float kRadiansPerUnit = 0.02f;
    constexpr float kFadeDistance = 120;
    // The wave runs from 0 to 40 and is 20 at y = 0. The last factor fades it: full while the
    // bubble is above the lowest row, where `below` is negative and clamped to 0, half at 60
    // below, and nothing from 120 on.
    return kAmplitude * (std::sin(kRadiansPerUnit * y) + 1) * (1 - std::clamp(below / kFadeDistance, 0.0f, 1.0f));
}

Vec3 convertBetween(const Node* from, const Node* to, const Vec3& point) {
    return BsUtils::convertToNodeSpace(to, BsUtils::convertToWorldSpace(from, point));
}

/// False for a contact too soft to be heard.
bool soundBump(float distance) {
    // Bullet gives a negative distance for bodies that overlap, so the size is compared, not the
    // sign. A depth of exactly 0.05 is still silent.
    if (std::abs(distance) <= kBumpDepth) return false;
    Sound::shared()->postEvent("Ball_bump_v3", true);
    return true;
}

}  // namespace

Vec3 BsGameLayer::_toPhysicsSpace(const Node& node) const {
    return convertBetween(node.getParent(), _physicsNode, node.getPosition3D());
}

// Creates the fixed bodies and the table's picture. The ids of floor, rocks and launcher are kept,
// because `_onCollision` tells them apart by id alone.
void BsGameLayer::_buildTable() {
    for (float edge : {0.0f, _boardWidth}) {
        _physicsWorld->rigidBoxCreate({edge + kWallSize.x / 2, kTableMiddle, _tableZ}, kWallSize,
                                      slab(kWallGroup, false));
    }
    // A thin slab at the table's height. It reports contacts, unlike the side walls, so that a
    // bubble can be told it has landed.
    _floorBodyId = _physicsWorld->rigidBoxCreate({_boardWidth / 2, kTableMiddle, _tableZ},
                                                 {_boardWidth, kTableLength, 1}, slab(kFloorGroup, true));

    auto* table = requireConstantScene(GameConstant::kTableScene);
    _physicsNode->addChild(table);
    // Scale and position are set before the rocks are built, since the rocks' places are read
    // through the table's transform.
    table->setScale(_tableScale());
    table->setPosition3D({_boardWidth / 2, 0, _tableZ});
    _buildRocks(*table);

    // The shoot origin is in board coordinates and has to be converted, or the body would not lie
    // under the launcher that the player sees.
    const Vec3 launcher = convertBetween(_boardLayer, _physicsNode, Vec3(_shootOrigin, _tableZ));
    _shooterBodyId = _physicsWorld->rigidSphereCreate(launcher, kLauncherRadius * _tableScale(), bumper(15));
}

void BsGameLayer::_buildRocks(QCoreLayer& table) {
    const float radius = kRockRadius * _tableScale();
    // The rocks and the bucket's walls are bodies that falling bubbles meet, so that they decide play.
    for (const auto& rock : table.requireOutlet("rocks")->getChildren()) {
        // The index of the scene about to be added. A missing scene is stored as null rather than
        // skipped, which keeps this list in step with the indices in `_rockBodyIds`.
        const size_t index = _rockScenes.size();
        const std::string outlet = fmt::format("rock_{}", index + 1);
        // A rock that the table lacks, or of another kind, is said to be so with the file (and both kinds), and is
        // listed among the missing outlets; it goes without its looks.
        _rockScenes.push_back(table.getOutletByName<QCoreLayer>(outlet));

        // A pillar, so that a bubble in mid-hop meets it too.
        const Vec3 foot = _toPhysicsSpace(*rock);
        for (int level = 0; level < kSpheresPerRock; ++level) {
            // Centres lie one diameter apart, so the spheres touch: with a radius of 15 they stand
            // 0, 30, 60, 90 and 120 above the first.
            const Vec3 centre(foot.x, foot.y, 2 * foot.z + 2 * radius * level);
            // All five spheres of a pillar map to the same rock, so a hit at any height plays that
            // rock's animation.
            _rockBodyIds[_physicsWorld->rigidSphereCreate(centre, radius, bumper(3))] = index;
        }
    }
}

QCoreLayer* BsGameLayer::_addBucketHalf(const char* hiddenOutlet, int zOrder) {
    auto* bucket = QCoreLayer::requireLayer("关卡内_收集筒");
    bucket->setOutletVisible(hiddenOutlet, false);
    _physicsNode->addChild(bucket, zOrder);
    bucket->setScale(_tableScale());
    // Height and depth come from the screen's lower left corner, while x stays at 0 in the physics
    // node.
    const Vec3 corner = convetWorldPosToPhysicsNode({0, 0});
    bucket->setPosition3D({0, corner.y, corner.z});
    return bucket;
}

// Each wall becomes a bouncy sphere at its head with a long box under it, so bubbles spring off
// the rim and cannot pass through the side.
void BsGameLayer::_buildBucket() {
    const float width = kBucketWallWidth * _tableScale();
    for (const auto& wall : _addBucketHalf("back", 1)->requireOutlet("anchor_wall")->getChildren()) {
        const Vec3 head = _toPhysicsSpace(*wall);
        _physicsWorld->rigidSphereCreate(head, width, bumper(10));
        // The box is placed by its centre, so half its length is taken off: with the head at y =
        // 100 it reaches from 100 down to -400.
        _physicsWorld->rigidBoxCreate(head - Vec3(0, kBucketWallLength / 2, 0),
                                      {width, kBucketWallLength, kBucketWallLength}, slab(kObstacleGroup, true));
        // The first head marks the height at which a bubble counts as inside. Without a bucket
        // this stays empty, and `_moveFallingViews` skips that check.
        if (!_bucketPosition) _bucketPosition = head;
    }
}

void BsGameLayer::_buildFruits() {
    Node* bubbles = _boardLayer->getBubbleLayer();
    const std::string layout = GameConfig::getInstance()->getStr(GameConstant::kFruitLayout);
    _dropFruits = DropFruitsEffect::create(layout, bubbles);
    // Without its scenes there are no fruits, and a win drops gold bubbles instead.
    if (!_dropFruits) {
        base::logWarning("{}, from which no fruits can be built; the level drops no fruit",
                         namedBy(GameConstant::kFruitLayout, "scene", layout));
        return;
    }
    // The large negative z-order keeps the fruits behind the bubbles and the rows of gold.
    bubbles->addChild(_dropFruits, -kAboveBoardZOrder);
    _dropFruits->setScale(_tableScale());
    _dropFruits->setPosition(0, 60);
}

void BsGameLayer::_buildGoldRows() {
    const int asked = GameConfig::getInstance()->getInt(GameConstant::kGoldRows, 0, std::numeric_limits<int>::max());
    // Limited before the loop, so both the number of sprites and the z-orders derived from `row`
    // stay small.
    const int rows = std::min(asked, kMostGoldRows);
    if (rows != asked)
        base::logWarning("{} asks for {} rows of gold, more than the {} that can be seen; the board has {}",
                         GameConfig::kFileName, asked, kMostGoldRows, rows);
    CoreFunc::bubLog(fmt::format("金排数：{}", rows));
    // The pattern is given the level's width and nothing else: another conversion would read what is not there.
    const std::string pattern = GameConfig::getInstance()->getStr(GameConstant::kGoldRowFrame);
    if (!BubbleSkinConfig::holdsOneInteger(pattern))
        GameConfig::refuse(GameConstant::kGoldRowFrame, fmt::format("'{}'", pattern),
                           "a frame name with exactly one integer conversion, such as gold_row_%d.png");
    const auto frame = fmt::sprintf(pattern, _levelWidth);
    // Goes from the highest row down, so `_goldRowSprites` begins with the top one. With three
    // rows the list holds 3, 2, 1, and `_dropGoldRow` finds row 1 at index 3 - 1 = 2.
    for (int row = rows; row >= 1; --row) {
        auto* sprite = Sprite::createWithSpriteFrameName(frame);
        // The frame is the same for all rows, so a missing one shows on the first pass and the
        // list stays empty.
        if (!sprite) {
            base::logWarning("{}, which no atlas holds; the level has no rows of gold",
                             namedBy(GameConstant::kGoldRowFrame, "frame", frame));
            return;
        }
        // Stretches the picture over a full row of bubbles: with a radius of 20 and a width of 11
        // a row is 440 points, so a picture 880 wide gets a scale of 0.5.
        const float scale = 2 * _bubbleRadius * _levelWidth / sprite->getContentSize().width;
        const Vec2 first = _boardLayout->gridToBoard(_boardLayout->offsetToAxial({0, row}));
        faceCamera(sprite);
        sprite->setAnchorPoint({0, 1});
        sprite->setScale(scale);
        sprite->setPosition3D({first + Vec2(-1, 1) * _bubbleRadius * scale, 30});
        // The further a row is above the board, the further back it is drawn.
        _boardLayer->getBubbleLayer()->addChild(sprite, -kZOrderPerRow * row);
        _goldRowSprites.push_back(sprite);
    }
}

// Replaces the shared factory's fall action, so that a bubble told to fall is handed to the
// physics world. The builder holds a plain pointer to this layer, so `_restoreActions` has to run
// before the layer is destroyed.
void BsGameLayer::_overrideActions() {
    auto* factory = BsActionFactory::getInstance();
    factory->unregisterCreateFunc(BsActionId::kFall);
    factory->registerCreateFunc(BsActionId::kFall,
                                [this](const BsActionAnimation& animation, const BsActionRunData& data) {
                                    _releaseView(data.node, animation.params.contains("jump"));
                                    return DelayTime::create(kReleaseSeconds);
                                });
    releaseOwner = this;
}

void BsGameLayer::_restoreActions() {
    // If another layer has registered its own builder since, that one must stay; removing it would
    // leave the newer level without a fall action.
    if (releaseOwner != this) return;
    BsActionFactory::getInstance()->unregisterCreateFunc(BsActionId::kFall);
    releaseOwner = nullptr;
}

// Turns a view on the board into a freely falling one by replacing its body, and starts its drop.
// `_viewBodyIds` and `_bodyViews` are the two directions of one relation and are changed together
// here.
void BsGameLayer::_releaseView(Node* node, bool jump) {
    // Null for a node without a physical view, which is then left alone, as is a view with no
    // entry in `_viewBodyIds`.
    const RefPtr view = dynamic_cast<BsElmPhysic_Anim_Base*>(node);
    const auto entry = _viewBodyIds.find(node);
    if (!view || entry == _viewBodyIds.end()) return;

    // A reference into the map, so assigning the new body's id below updates the entry as well.
    int& id = entry->second;
    Vec3 position = _toPhysicsSpace(*view);
    // Where a body exists, its position counts rather than the view's, and it has to be read
    // before the body is removed.
    if (auto* old = _physicsWorld->getRigidBody(id)) {
        position = old->getPositionForMoationState() * kUnit;
        _physicsWorld->rigidRemove(id);
        _bodyViews.erase(id);
    }
    id = _physicsWorld->rigidSphereCreate(position, view->getCollisionSphereRadius(), kBubbleBody);
    _bodyViews[id] = view;

    // Looked up by the new id; `old` points to a body that has been removed.
    auto* body = _physicsWorld->getRigidBody(id);
    if (view->isGold()) {
        body->setGravity(_fruitGravity);
        body->applyCentralImpulse({0, 0, constant(GameConstant::kGoldImpulse, GameConstant::kImpulseRange)});
    }
    if (jump) {
        body->applyCentralImpulse({0, 0, constant(GameConstant::kJumpImpulse, GameConstant::kImpulseRange)});
        // Raised above the bubbles still on the board, in step with the hop that
        // `_moveFallingViews` adds to its height.
        if (_jumpOut) view->setLocalZOrder(view->getLocalZOrder() + kAboveBoardZOrder);
    }
    view->onDropStart();
}

// Drops the rows one after another from the lowest up. With five rows and a delay of 0.1 they
// start at 0, 0.1, 0.2, 0.3 and 0.4 seconds, and `done` follows 3 seconds after the last, at 3.4.
void BsGameLayer::_generateAndDropAllGoldBubble(const Next& done) {
    const float interval = constant(GameConstant::kGoldRowDelay, GameConstant::kGoldRowDelayRange);
    const int rows = static_cast<int>(_goldRowSprites.size());
    for (int row = 1; row <= rows; ++row) {
        CoreFunc::delayNodeFunction([this, row] { _dropGoldRow(row); }, this, interval * (row - 1));
    }
    Sound::shared()->postEvent("Ball_gold", false);
    CoreFunc::delayNodeFunction(done, this, kGoldFallSeconds + interval * (rows - 1));
}

// Swaps the row's single picture for real bubbles in the same cells and lets them fall at once
// through the board's events, so they take the same way as any dropped bubble.
void BsGameLayer::_dropGoldRow(int row) {
    _goldRowSprites[_goldRowSprites.size() - row]->setVisible(false);
    BsElementInitParams gold = BsElementMetaMgr::getInstance()->getInitParams(BsKind::kNormal);
    gold.attributes[BsAttr::kColor] = {true, int{BsBubColor_Red}};
    gold.initialParams["金球"] = true;
    gold.initialParams["skin"] =
        GameConfig::getInstance()->getInt(GameConstant::kGoldSkin, 0, GameConstant::kMostGoldSkin);

    // Starts at the row's first column and goes right one cell at a time, so the offset row is
    // converted to a grid position just once.
    Vec2 grid = _boardLayout->offsetToAxial({0, row});
    for (int column = 0; column < _boardLayout->getColumnCount(); ++column, grid += Grid_Right) {
        const int id = _board->createInstanceId();
        _board->createBubble(id, {{BsKind::kNormal, _board->createInstanceId(), BsGrid::gridToIndex(grid), gold}});
        _board->pushEvent({id, _board->getTime(), BSE_Drop_Data()});
    }
}

// The fruits get their bodies after the door animation has run, and `done` is called 4 seconds
// after that.
void BsGameLayer::_generateAndDropAllFruits(const Next& done) {
    _runSequence({DelayTime::create(_dropFruits->playOpenDoor()), CallFunc::create([this] { _dropFruitBodies(); }),
                  DelayTime::create(kFruitFallSeconds), CallFunc::create(done)});
}

void BsGameLayer::_dropFruitBodies() {
    Sound::shared()->postEvent("Fruit_roll", false);
    _dropFruits->foreachItem([this](DropFruitsNode* fruit) {
        RigidParams params = kFruitBody;
        // Where `RAND_MAX` is 2^31 - 1, the shift by -31 brings the random number between 0 and 1,
        // so a fruit's mass lies between 5 and 25 and the fruits do not roll alike.
        params.mass += kFruitMassSpread * std::ldexp(static_cast<float>(std::rand()), -31);
        const int id = _physicsWorld->rigidSphereCreate(_toPhysicsSpace(*fruit), fruit->getRadius(), params);
        auto* body = _physicsWorld->getRigidBody(id);
        body->setGravity(_fruitGravity);
        body->applyCentralImpulse(kFruitImpulse);
        // `_moveFruits` finds a fruit's body through this id; until it is bound, the fruit stays
        // where its scene put it.
        _dropFruits->bindRigidId(fruit->getIndex(), id);
        fruit->onDropStart();
    });
}

// Copies position and rotation from the bodies to the fruits. Fruits without a body are skipped,
// so this can run before the drop as well.
void BsGameLayer::_moveFruits() {
    if (!_dropFruits) return;
    _dropFruits->foreachItem([this](DropFruitsNode* fruit) {
        auto* body = _physicsWorld->getRigidBody(fruit->getRigidIdx());
        if (!body) return;
        float angle = 0;
        const Vec3 position = body->getPositionForMoationState(&angle) * kUnit;
        fruit->setPosition3D(convertBetween(_physicsNode, fruit->getParent(), position));
        fruit->setRotation(angle);
    });
}

// Moves the views after their bodies, drops those that are finished, and sets the rolling sound by
// how many lie on the ground.
void BsGameLayer::_moveFallingViews(float dt) {
    int rolling = 0;
    if (!_bodyViews.empty()) {
        // Worked out once for all views, because both nodes are the same for each of them.
        const Mat4 toBubbles =
            _boardLayer->getBubbleLayer()->getWorldToNodeTransform() * _physicsNode->getNodeToWorldTransform();
        const float lowestRowY = transformPoint(toBubbles, Vec2(0, _boardLayer->getEmptyHeight())).y;
        // Returning true removes the entry during the walk, so the map must not be changed in any
        // other way inside.
        std::erase_if(_bodyViews, [&](const auto& entry) {
            const auto& [id, view] = entry;
            auto* body = _physicsWorld->getRigidBody(id);
            const Vec3 position = body->getPositionForMoationState() * kUnit;
            rolling += view->isDropOnGround();
            if (_bucketPosition && position.y <= _bucketPosition->y) view->onEnterBucket();

            Vec3 shown = transformPoint(toBubbles, position);
            // The hop changes what is shown, not the body, so it has no effect on collisions.
            if (_jumpOut) shown.z += hopHeight(shown.y, lowestRowY - shown.y);
            view->setPosition3D(shown);

            // Stays while it is awake and less than 80 below the floor position: with that at
            // -400, a body is dropped from -480 on. One that has come to rest goes as well,
            // wherever it lies.
            if (position.y > _floorPosition.y - kFallOutMargin && !body->isSleeping()) return false;
            _physicsWorld->rigidRemove(id);
            // Body, id and node go together. The entry still holds the view, so the pointer is
            // valid for both lines.
            _viewBodyIds.erase(view.get());
            view->removeFromParent();
            return true;
        });
        // Reached just on the tick that removes the last view, as an empty map skips the whole
        // block.
        if (_bodyViews.empty()) Sound::shared()->postEvent("Roll_stop", true);
    }
    _playRollSound(dt, rolling);
    if ((_logCountdown -= dt) <= 0) {
        _logCountdown = kLogInterval;
        CoreFunc::bubLog(fmt::format("剩余小球:{}", _bodyViews.size()));
    }
}

void BsGameLayer::_playRollSound(float dt, int rolling) {
    // The sound is chosen anew ten times a second at most, not on each tick.
    if ((_rollSoundCountdown -= dt) > 0) return;
    _rollSoundCountdown = kRollSoundInterval;
    // Up to 3 rolling bubbles give the smallest sound, 4 to 10 the next, 11 to 25 the third, and
    // more than that the largest.
    const char* event = rolling <= 3    ? "Ballroll_Min"
                        : rolling <= 10 ? "Ballroll_Small"
                        : rolling <= 25 ? "Ballroll_Mid"
                                        : "Ballroll_Large";
    Sound::shared()->postEvent(event, false);
}

// Sorts a contact by the table body that reported it. Bucket walls report too but match no branch
// here.
void BsGameLayer::_onCollision(int reporter, int other, float distance) {
    if (reporter == _floorBodyId) {
        // Fruits are not in `_bodyViews`, so their landing on the floor is passed over.
        if (const auto falling = _bodyViews.find(other); falling != _bodyViews.end()) {
            falling->second->onCollisionGround();
        }
    } else if (const auto rock = _rockBodyIds.find(reporter); rock != _rockBodyIds.end()) {
        _onRockCollisionByBubble(distance, rock->second);
    } else if (reporter == _shooterBodyId) {
        _onShooterCollisionByBubble(distance);
    }
}

void BsGameLayer::_onRockCollisionByBubble(float distance, size_t rock) {
    QCoreLayer* scene = rock < _rockScenes.size() ? _rockScenes[rock] : nullptr;
    // The sound is tried first, so a rock without a scene is still heard; a contact too soft for
    // the sound plays no animation either.
    if (soundBump(distance) && scene) scene->playAnim("撞击");
}

void BsGameLayer::_onShooterCollisionByBubble(float distance) {
    soundBump(distance);
}
