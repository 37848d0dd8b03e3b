/*
 * Picks target bubbles, flies butterflies to them and puts rainbows into the shooter's queue.
 * `generateButterfly` draws distinct targets from `getButterflySlot` and starts one
 * `createButterfly` each. That builds the node and a sequence of waiting, flying, `_arrive` and
 * the hit animation. `_arrive` either adds the element or starts a new butterfly for another
 * target. The `done` callback travels along in the parameters, so exactly one butterfly of such a
 * chain has to call it. The board can change during a flight, which is why targets are kept as ids
 * and looked up again on landing.
 */
#include "bubble/SkillsModule/SkillsGenerator.h"

#include <fmt/format.h>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsBubbleObj.h"
#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine_ext/nodes/MotionStreakEasy.h"
#include "sandove/SandoveAnim/SandoveAnim.h"

using namespace engine;

namespace {

constexpr int kLowRows = 6;
constexpr int kRowsSearched = 10;
constexpr int kPathFiles = 3;
/// While a fresh rainbow scales into the queue.
constexpr float kAimPause = 0.5f;

constexpr char kButterflyScene[] = "ef_elm_50";
constexpr char kReady[] = "起飞_准备";
constexpr char kTakeOff[] = "起飞";
constexpr char kHit[] = "击打_死亡";

// The element check keeps a bubble from being chosen again once it carries a butterfly; `_arrive`
// repeats that check on landing.
bool isCandidate(const BsBubbleObj* bubble) {
    return bubble && bubble->getColor() > 0 && !bubble->isExistsElementByTid(SkillsGenerator::kButterflyElement);
}

BsValueMap rainbowParams() {
    // The mode is read when the rainbow is made and goes with it as a parameter.
    return {{"is_double_mode", BsValue(SuperPropsModule::getInstance()->isFull())}};
}

void addTrail(Node* butterfly) {
    constexpr float kFade = 0.3f, kSegment = 20, kWidth = 50;
    auto* trail = MotionStreakEasy::create(kFade, kSegment, kWidth, Color3B::kWhite, "单图_通用拖尾.png");
    if (!trail) return;
    // Additive blending: the trail brightens what lies behind it, and black parts of its texture
    // leave no mark.
    trail->setBlendFunc({GL_ONE, GL_ONE});
    trail->started = true;
    butterfly->addChild(trail);
}

}  // namespace

void SkillsGenerator::getButterflySlot(BsBoard* board, std::set<int>& slots) {
    const int lowest = static_cast<int>(board->getLeftBottomGrid().y);
    std::vector<std::vector<int>> rows;
    // Rows are counted upwards to 0 at most: a lowest row of -12 gives the range -12 to -2, one of
    // -4 gives -4 to 0.
    board->getLayout()->getValidGrids(lowest, std::min(lowest + kRowsSearched, 0), rows);
    const auto scan = [&](size_t from, size_t to) {
        for (size_t row = from; row < to; ++row) {
            for (const int grid : rows[row]) {
                const BsBubbleObj* bubble = board->findBubble(grid);
                // Collecting ids in a set counts a bubble once even if several grids lead to it,
                // and keeps the order fixed, which the random picks depend on.
                if (isCandidate(bubble)) slots.insert(bubble->getID());
            }
        }
    };
    const size_t low = std::min(rows.size(), size_t{kLowRows});
    const size_t before = slots.size();
    scan(0, low);
    // With 11 rows, rows 0 to 5 are scanned first, and 5 more only if those added nothing.
    // Comparing with `before` allows for a set that was not empty on entry.
    if (rows.size() > kLowRows && slots.size() == before) scan(low, rows.size());
}

int SkillsGenerator::_randomCandidate(BsBoard* board) {
    std::set<int> slots;
    getButterflySlot(board, slots);
    if (slots.empty()) return -1;
    // The draw comes after the empty check, as a remainder by zero is undefined.
    const int pick = board->getGameDelegate()->getRandom() % static_cast<int>(slots.size());
    return *std::next(slots.begin(), pick);
}

void SkillsGenerator::generateButterfly(int count, Vec2 start, BsBoardLayer* boardLayer, Node* parent,
                                        const std::function<void()>& done) {
    BsBoard* board = boardLayer->getBoard();
    std::set<int> slots;
    getButterflySlot(board, slots);
    // Never more than there are candidates: a count of 5 with 3 candidates makes 3. A count of
    // zero or less ends in the branch below.
    const int made = std::min(count, static_cast<int>(slots.size()));
    // With nothing to send the level start would wait for good.
    if (made < 1) {
        if (done) done();
        return;
    }
    std::vector<int> ids(slots.begin(), slots.end());
    for (int i = 1; i <= made; ++i) {
        const int pick = board->getGameDelegate()->getRandom() % static_cast<int>(ids.size());
        ButterflyInitParams params;
        params.targetBubble = ids[pick];
        // Removing the id gives each butterfly of this batch its own target.
        ids.erase(ids.begin() + pick);
        params.startPos = start;
        params.parent = parent;
        params.boardLayer = boardLayer;
        // Only the last butterfly started carries `done`, so the callback runs once for the batch.
        if (i == made) params.done = done;
        createButterfly(params);
    }
}

void SkillsGenerator::createButterfly(const ButterflyInitParams& params) {
    BsBoard* board = params.boardLayer->getBoard();
    BsBubbleObj* target = nullptr;
    // The preset grid goes first, then the id. If neither finds a bubble, a random candidate is
    // tried through a second call, which finds it by id, so the recursion ends there.
    if (params.presetTargetGrid >= 1) target = board->findBubble(params.presetTargetGrid);
    if (!target) target = board->getBubble(params.targetBubble);
    if (!target) {
        const int other = _randomCandidate(board);
        if (other < 1) {
            if (params.done) params.done();
            return;
        }
        ButterflyInitParams again = params;
        again.targetBubble = other;
        createButterfly(again);
        return;
    }

    auto* butterfly = Node::create();
    params.parent->addChild(butterfly);
    QCoreLayer* scene = QCoreLayer::Layer(kButterflyScene);
    if (scene) {
        butterfly->addChild(scene);
        scene->playAnim(kReady);
    }
    butterfly->setPosition(params.startPos);
    CoreFunc::setWorldScale(butterfly, params.worldScale);
    addTrail(butterfly);

    // The copy stores the id of the bubble really chosen, which differs from the requested one
    // when the preset grid won. `_arrive` checks this id.
    ButterflyInitParams flight = params;
    flight.targetBubble = target->getID();
    const int grid = target->randomBubbleGrid();
    // The path moves the butterfly within its parent, so the screen position of the grid is
    // converted into that parent's space, the same one `startPos` uses.
    const Vec2 landing = params.parent->convertToNodeSpace(params.boardLayer->gridToScreen(BsGrid::indexToGrid(grid)));
    // Gives a file number from 1 to 3. Even this visual choice draws from the board's random
    // source, so adding or dropping a draw shifts the ones after it.
    const int file = board->getGameDelegate()->getRandom() % kPathFiles + 1;
    const RefPtr path = sandove::SandoveAnim::createFromAnimFile(fmt::format("butterfly_anim_{}.anim", file));
    path->startPoint = params.startPos;
    path->endPoint = landing;

    // Whether a butterfly that flew on in this one's place took over the completion.
    auto handedOver = std::make_shared<bool>(false);
    const float ready = scene ? scene->getAnimTime(kReady) : 0;
    const float hit = scene ? scene->getAnimTime(kHit) : 0;
    // The scene pointer stays valid in these steps because the scene is a child of the node that
    // runs them. A missing scene makes both waits 0, and the flight still takes place.
    butterfly->runAction(Sequence::create(
        DelayTime::create(ready), CallFunc::create([scene] {
            if (scene) scene->playAnim(kTakeOff);
        }),
        Spawn::create(path->getAction(false), ScaleTo::create(path->duration, params.scaleAtArrival)),
        CallFunc::create([butterfly, flight, grid, handedOver] { _arrive(butterfly, flight, grid, handedOver); }),
        DelayTime::create(hit), CallFunc::create([flight, handedOver] {
            // Skipped after a handover, since the onward butterfly holds its own copy of `done`;
            // otherwise it would run twice.
            if (!*handedOver && flight.done) flight.done();
        }),
        RemoveSelf::create()));
}

void SkillsGenerator::_arrive(Node* butterfly, const ButterflyInitParams& params, int grid,
                              const std::shared_ptr<bool>& handedOver) {
    // Relies on `createButterfly` adding the scene before the trail. If the scene is missing, the
    // cast gives null and no animation is played.
    if (auto* scene =
            dynamic_cast<QCoreLayer*>(butterfly->getChildren().empty() ? nullptr : butterfly->getChildren()[0].get())) {
        scene->playAnim(kHit);
    }
    BsBoard* board = params.boardLayer->getBoard();
    BsBubbleObj* target = board->getBubble(params.targetBubble);
    if (target && !target->isExistsElementByTid(kButterflyElement)) {
        BsElementCreateParams element;
        element.instanceId = board->createInstanceId();
        element.tid = kButterflyElement;
        element.grid = grid;
        element.initParams = BsElementMetaMgr::getInstance()->getInitParams(kButterflyElement);
        element.initParams.attributes["preset_att_grid"].value = BsValue(params.presetAttackGrid);
        board->addNewElementToBubble(params.targetBubble, element);
        return;
    }
    // Its bubble burst, fell or got a butterfly meanwhile: fly on from here.
    const int other = _randomCandidate(board);
    // With no candidate left the flag stays false, so the sequence of this butterfly still calls
    // `done` after the hit wait.
    if (other < 1) return;
    ButterflyInitParams onward = params;
    onward.targetBubble = other;
    // The preset grid is dropped, or the onward flight would look there first and could pick the
    // same bubble again.
    onward.presetTargetGrid = -1;
    onward.startPos = butterfly->getPosition();
    *handedOver = true;
    createButterfly(onward);
}

int SkillsGenerator::getRainbowSlot(BsGameLayer* layer) {
    const MShooterUI* queue = layer->getShooterUI();
    for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
        const ShootBubble* bubble = queue->commonBubbleGet(slot);
        if (!bubble || bubble->getTid() == ShootBubble::kNormal) return slot;
    }
    return -1;
}

void SkillsGenerator::createRainbow(BsGameLayer* layer, int slot) {
    layer->getShooterUI()->commonBubbleReplace(slot, ShootBubble::kSuperRainbow, rainbowParams());
    _holdAim(layer);
}

void SkillsGenerator::createRainbowAtTop(BsGameLayer* layer) {
    layer->getShooterUI()->commonBubblePushTop(ShootBubble::kSuperRainbow, rainbowParams());
    _holdAim(layer);
}

void SkillsGenerator::_holdAim(BsGameLayer* layer) {
    // Input is off while the new bubble scales in, and comes back 0.5 s later through a delay on
    // the game layer.
    layer->getShooterLayer()->setTouchEnable(false);
    CoreFunc::delayNodeFunction([shooter = layer->getShooterLayer()] { shooter->setTouchEnable(true); }, layer,
                                kAimPause);
}
