// What the board and the element kinds ask of the level.

#include <algorithm>
#include <array>

#include "audio/Sound.h"
#include "base/Numbers.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnButterfly.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/ColorBubbleConfig.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsElementFactory.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/combo/RolePanda.h"
#include "bubble/level/physics/BsElmPhysic_00001_Anim.h"
#include "bubble/level/physics/BsElmPhysic_00054_Anim.h"
#include "bubble/level/physics/BsElmPhysic_30001.h"
#include "bubble/level/physics/BsElmPhysic_30001_Anim.h"
#include "bubble/level/physics/GlobalObjectPool.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "sandove/SandoveAnim/SandoveAnim.h"

using namespace engine;

namespace {

// Answers what the board and its elements ask of the level: views for new elements, tallies for
// destroyed ones, named requests, effects, sounds and random numbers. The tallies build up during
// a round, feed the after-round steps and are cleared when shooting opens again. invokeMethod
// picks a request by its name, reads the arguments from a BsValue and returns an empty value
// unless the request has an answer. Short effects borrow their scenes from a shared pool, and
// random numbers are either recorded or read back from a record.
constexpr int kScoreBubbleKind = 54;
constexpr int kShadowRings = 3;
constexpr int kZOrderPerRow = 50;
/// Element scenes are drawn for a board of 11 bubbles across, and this one is 11.5 wide.
constexpr float kElementScale = 0.956f;
constexpr int kSoundInterval = 10;
constexpr int kPopSounds = 4;

/// Plays a timeline of a pooled scene, which then goes back to the pool.
void playPooled(const std::string& name, const std::string& timeline, Node* parent, const Vec2& position) {
    BsObjectPool* pool = GlobalObjectPool::getInstance()->getPool(GlobalObjectPool::kScenePool);
    auto* scene = static_cast<QCoreLayer*>(pool->borrowObject(name));
    // Without a scene from the pool the effect is skipped, and nothing has been scheduled yet.
    if (!scene) return;
    parent->addChild(scene);
    scene->setPosition(position);
    scene->playAnim(timeline);
    const auto giveBack = [pool, scene] {
        // The scene goes back to the pool before it leaves its parent; in the reverse order the
        // parent might drop the last reference to it.
        pool->returnObject(scene);
        scene->removeFromParent();
    };
    // The return is scheduled on the parent for the length of the timeline, so the scene is handed
    // back when its animation is over.
    CoreFunc::delayNodeFunction(giveBack, parent, scene->getAnimTime(timeline));
}

QCoreLayer* addOpenedScene(const std::string& name, Node* parent) {
    auto* scene = QCoreLayer::Layer(name);
    // Without its scene an effect is an empty layer, which its caller places and removes all the same.
    if (!scene) scene = QCoreLayer::standIn(name);
    parent->addChild(scene);
    scene->playAnim("打开");
    return scene;
}

Vec2 pointOf(const BsValue& args) {
    return {args.at("px").asFloat(), args.at("py").asFloat()};
}

}  // namespace

std::unique_ptr<BsElementInterface> BsGameLayer::createElementDelegate(int tid) {
    // The story target is the one kind whose logic does not come from the factory, so it has to be
    // picked out before the factory is asked.
    if (tid == BsKind::kStoryTarget) return std::make_unique<BsElmPhysic_30001>();
    return BsElementFactory::getInstance()->create(tid);
}

Node* BsGameLayer::_createView(int tid) {
    // These kinds have views of their own in the level; the factory serves the rest and may yield
    // no view.
    if (tid == BsKind::kNormal) return BsElmPhysic_00001_Anim::create(_board.get(), _boardLayer, _tableZ);
    if (tid == BsKind::kStoryTarget) return BsElmPhysic_30001_Anim::create(_board.get(), _boardLayer, _tableZ);
    if (tid == kScoreBubbleKind) return engine::create<BsElmPhysic_00054_Anim>(_board.get(), _boardLayer);
    return BsElmAnimFactory::getInstance()->createAnimation(tid, _board.get(), _boardLayer);
}

void BsGameLayer::onElementObjCreated(BsElementObj* element) {
    Node* view = _createView(element->getTid());
    // An element may exist without a picture; it then gets no position, no bound animation and no
    // body entry.
    if (!view) return;
    const Vec2 grid = BsGrid::indexToGrid(element->getGridIndex());
    const Vec2 offset = _boardLayout->axialToOffset(grid);
    // The row outweighs the column as long as a column offset stays below 50. Offset (3, 2) gives
    // -103, its neighbour (4, 2) gives -104 and (0, 3) gives -150, so a larger y lies further
    // back, and within a row a larger x does.
    _boardLayer->getBubbleLayer()->addChild(view, static_cast<int>(-offset.x - kZOrderPerRow * offset.y));
    view->setPosition3D({_boardLayout->gridToBoard(grid), 0});
    element->bindAnimation(dynamic_cast<BsElementAnimationInterface*>(view));

    const BsValueMap& params = element->getInitParams().initialParams;
    // Views without the physics base are scaled on Osmian levels. Physics views keep their scale
    // and may instead start at a given point, which replaces the grid position set above.
    if (!dynamic_cast<BsElmPhysic_Anim_Base*>(view)) {
        if (AbTestMgr::getInstance()->isOsmianLevel()) view->setScale(kElementScale);
    } else if (params.contains("init-board-x")) {
        view->setPosition(params.at("init-board-x").asFloat(), optionalValue(params, "init-board-y").asFloat());
    }
    // The address may be that of a view that is gone.
    _viewBodyIds.erase(view);
    if (element->getTid() == BsKind::kNormal) _viewBodyIds[view] = 0;
}

void BsGameLayer::onElementObjDestroyed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                        const BsEventReturn&) {
    // Runs for each destroyed element, even one that the tallies below leave out, because its
    // neighbours lose their cover either way.
    _uncoverShadows(BsGrid::indexToGrid(element->getGridIndex()));
    ++_roundDestroyedCount;
    // Elements that belong to the shooter, and those not marked as main, add to the destroyed
    // count but to neither the clear weight nor the colour charges.
    if (element->getAttribute("as_shooter_elm").asBool() || element->getAttribute(BsAttr::kMain).asInt() <= 0) return;
    _countCleared(element->getColor(), 1);
    // Drops are also remembered by bubble, apart from those that were popped.
    if (type == BsEventType::Drop) _roundDroppedBubbles.insert(element->getBubble());
}

void BsGameLayer::_uncoverShadows(const Vec2& grid) {
    std::vector<int> around;
    // Relies on the helper to append, since the ids of the three rings are read together
    // afterwards.
    for (int ring = 1; ring <= kShadowRings; ++ring) BsGrid::getAroundBubblesSpecific(_board.get(), grid, ring, around);
    for (int id : around) {
        for (const BsElementObj* element : _board->getBubble(id)->getElements()) {
            // Just the physics views can make a shadow; the cast passes over other views and
            // elements without one.
            if (auto* view = dynamic_cast<BsElmPhysic_Anim_Base*>(element->getAnimation())) view->createShadow();
        }
    }
}

// One call adds 1 to the clear weight, however many colours it has, while each colour gets the
// full charge: with colours 5, both 1 and 4 are charged.
void BsGameLayer::_countCleared(int colors, float charge) {
    ++_roundClearWeight;
    for (BsBubColor color : BsColorUtils::getColors(colors)) _roundColorWeights[color] += charge;
}

BsValue BsGameLayer::invokeMethod(const std::string& name, const BsValue& args) {
    // The two requests that return a value are answered first; the others run through the chain
    // below and end with an empty value.
    if (name == "func_eliminate_elements") return _roundDestroyedCount > 0;
    if (name == "func_getAddStepFlyWorldPos") {
        const Vec2 slot = _shooterUI->getShootBubbleWorldPos(0, 2);
        return BsValueArray{slot.x, slot.y};
    }

    if (name == "fun_playScoreEfx") {
        // The colour is asked for, but the effect is the same for all.
        static_cast<void>(args.at("cidx"));
        // The remainder picks one of four sounds, 00 to 03. It uses std::rand directly, so the
        // choice takes no number from a record.
        playSoundEffect(fmt::format("sfx_bubble_pop_0{}", std::rand() % kPopSounds));
        // All layers of the moving board share one space.
        playPooled("ef_elm_54", "爆炸", _effectNode, pointOf(args));
    } else if (name == "fun_playCommonPar") {
        playPooled(args.at("name").asString(), args.at("anim").asString(), _boardLayer->getBubbleForegroundLayer(),
                   pointOf(args));
    } else if (name == "func_onIronChainBloodDrop") {
        const int gridIndex = args.at("grid_index").asInt();
        // A chain that loses a layer counts as a clear, but charges its colours with a value of
        // its own instead of 1.
        _countCleared(args.at("color").asInt(), SuperPropsModule::getInstance()->getIronChainChargingValue());
        SkillsBtnButterfly* butterfly = _skillsBar ? _skillsBar->getButterflyBtn() : nullptr;
        if (butterfly && SuperPropsModule::getInstance()->isButterflyUnlock(getLevel())) {
            // The butterfly's energy starts in this layer's coordinates, so the cell goes from
            // grid to screen and then into node space.
            const Vec2 cell = gridToScreen(BsGrid::indexToGrid(gridIndex));
            butterfly->collectEnergy(args.at("color").asInt(), convertToNodeSpace(cell), this);
        }
    } else if (name == "func_butterfly_invoke") {
        ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_ButterflyScriptCall, -1);
    } else if (name == "func_addStep") {
        // The kinds ask for a few moves at a time, but the call takes any int: the sum stops at the ends of an int
        // before it is kept at 0 or more.
        const int moves = base::addSaturated(_shooterUI->getStepCount(), args.get("delta_count").asInt());
        // 3 moves and a delta of -5 come to -2, which is stored as 0. The label does not rely on
        // the setter and is refreshed separately.
        _shooterUI->setStepCount(std::max(0, moves));
        _shooterUI->refreshShootLabelNum();
    } else if (name == "panda_addTarget") {
        _flyCollectedTarget(args.at("w_scale").asFloat(), args.at("grid_idx").asInt(), args.at("efx_idx").asInt());
    }
    // Outside the chain above: a miss takes back the flag that _onBubbleFired set, and
    // _refillQueue then reports 0 instead of releasing the rainbow's skills.
    SkillsBtnRainbow* rainbow = _skillsBar ? _skillsBar->getRainbowBtn() : nullptr;
    if (name == "match_miss" && rainbow && SuperPropsModule::getInstance()->isRainbowUnlock(getLevel())) {
        rainbow->setIsActive(false);
    }
    return {};
}

void BsGameLayer::_flyCollectedTarget(float worldScale, int gridIndex, int effectIndex) {
    constexpr float kSplashSeconds = 1;
    constexpr float kSoundLag = 1.0f / 15;
    constexpr float kMascotLag = 0.5f;

    // Only a picture: the target has been counted.
    Node* stage = _bottomBar->getOutletByName("collect_layer");
    if (!stage) return;
    auto* holder = Node::create();
    stage->addChild(holder);
    // The fall below takes its start and end from this position, so it has to be set first.
    holder->setPosition(gridToScreen(BsGrid::indexToGrid(gridIndex)));
    // A world scale depends on the parents, which is why the holder is already on the stage.
    CoreFunc::setWorldScale(holder, worldScale);
    addOpenedScene(fmt::format("ef_elm_30001_0{}", effectIndex), holder);

    auto* fall = sandove::SandoveAnim::createFromAnimFile("熊猫掉落.anim");
    fall->startPoint = holder->getPosition();
    fall->endPoint = {holder->getPositionX(), 0};
    // The landing point is copied into the closure, since the splash runs after this method has
    // returned.
    const auto splash = [stage, landing = fall->endPoint] {
        auto* scene = addOpenedScene("ef_elm_30001_2", stage);
        scene->setPosition(landing);
        CoreFunc::delayNodeFunction([scene] { scene->removeFromParent(); }, stage, kSplashSeconds);
    };
    const auto sound = [effectIndex] {
        Sound::shared()->postEvent(fmt::format("Panda_collect_drop_{}", effectIndex), false);
    };
    // The holder falls straight down to y 0, the splash opens, the sound follows 1/15 later and
    // the holder removes itself. The splash hangs on the stage and not on the holder, so it
    // outlives that removal and stays for its full second.
    holder->runAction(Sequence::create(fall->getAction(false), CallFunc::create(splash), DelayTime::create(kSoundLag),
                                       CallFunc::create(sound), RemoveSelf::create()));
    if (_rolePanda) CoreFunc::delayNodeFunction([this] { _rolePanda->wish开心(0); }, _rolePanda, kMascotLag);
}

int BsGameLayer::getRandom() {
    // A replay hands out the numbers in the order of the calls, so code that asks once more or
    // once less shifts everything after it. The mask keeps a recorded number within 0 to RAND_MAX.
    // When the record is used up, fresh numbers follow.
    if (isPlayRecord() && _recordRandomIndex < _params.recordRandoms.size()) {
        // A record is outside input, and callers index with what they get.
        return _params.recordRandoms[_recordRandomIndex++] & RAND_MAX;
    }
    const int number = std::rand();
    // Each fresh number is recorded in the order drawn, which is what lets a replay repeat the
    // round.
    _screenRecord->recordRandom(number);
    return number;
}

void BsGameLayer::playSoundEffect(const std::string& name) {
    Sound::shared()->playEffect(name, kSoundInterval);
}

void BsGameLayer::printLog(const std::string& text, const std::string& tag, int) {
    CoreFunc::bubLog(text, tag);
}

std::string BsGameLayer::getNormalBubbleSpriteName(int color) {
    const auto colors = BsColorUtils::getColors(color);
    if (colors.empty()) return {};
    // The name is looked up by a pair: a single colour is passed twice, and from several the first
    // two are taken.
    return ColorBubbleConfig::getInstance()->getSpriteName(colors[0], colors[colors.size() > 1 ? 1 : 0]);
}

std::string BsGameLayer::getBubbleMarkSpriteName(int color, bool swapped) {
    // By colour index, as the bubbles' sheet names them.
    static constexpr std::array<const char*, BsColorUtils::kColorCount> kMarks = {"blue", "red",    "yellow", "green",
                                                                                  "pink", "purple", "orange", "cyan"};
    // Bits outside the valid colours are removed first, so they neither count towards the limit of
    // two nor index the table of marks.
    std::vector<BsBubColor> colors = BsColorUtils::getColors(color & BsColorUtils::getInstance()->getValidColor());
    // An empty name means no mark: outside colour blindness mode, without a valid colour, or with
    // more than two.
    if (colors.empty() || colors.size() > 2 || !MPlayerData::getInstance()->isColorBlindnessMode()) return {};
    // Blue then red gives bubble_mark_blue_red.png, and swapped it gives bubble_mark_red_blue.png.
    if (swapped) std::ranges::reverse(colors);
    std::string name = "bubble_mark";
    for (const BsBubColor each : colors) name.append("_").append(kMarks[BsColorUtils::getColorIndex(each)]);
    return name + ".png";
}

void BsGameLayer::playEffect(const Vec2& boardPosition, const std::string& effect, const std::string& timeline) {
    // The position is in board space, which the foreground layer shares, so it needs no
    // conversion.
    playPooled(effect, timeline, _boardLayer->getBubbleForegroundLayer(), boardPosition);
}
