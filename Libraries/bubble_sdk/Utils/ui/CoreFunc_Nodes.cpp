/*
 * Helper functions for scene nodes: delayed calls, touch locks, fitting to the screen's shape,
 * world coordinates and scales, touch tests, grey drawing and sheet caching. Delays and timed
 * locks share one mechanism, a helper node that waits as a child of its host and then removes
 * itself, so they last no longer than the host keeps that child. The fitting functions compare the
 * screen's height-to-width ratio with the design's: screens that are too wide get a smaller scale,
 * taller ones an extra height.
 */
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

#include "audio/Sound.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "engine/actions/Actions.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace CoreFunc {
namespace {

constexpr float kDesignAspect = kDesignSize.height / kDesignSize.width;
constexpr int kTaggedLockZ = 10002;
// Measured on each axis by itself, and a distance of exactly this much is still a tap.
constexpr float kTapSlop = 50;

Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

/// Adds `carrier` to `host` for as long as it takes to wait and to run the action.
void runOnCarrier(Node* carrier, Node* host, float delay, FiniteTimeAction* action) {
    // Without a host the action never runs, so a delayed callback is dropped.
    if (!host) return;
    host->addChild(carrier);
    carrier->runAction(Sequence::create(DelayTime::create(delay), action, RemoveSelf::create()));
}

/// The scale at which the design's height fits a screen that is too wide for it.
std::optional<float> heightFittingScale() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (visible.height / visible.width >= kDesignAspect) return std::nullopt;
    return visible.height / kDesignSize.height;
}

/// One state for all grey sprites, so that they still batch.
ProgramState* grayState() {
    // The pointer is never deleted, so no destructor releases the state at program exit, when the
    // engine may already be gone.
    static auto* state = new RefPtr<ProgramState>;
    if (*state) return *state;
    ProgramCache& cache = *ProgramCache::getInstance();
    if (!cache.getProgram("gray")) {
        const std::string fragment = FileUtils::getInstance()->getStringFromFile("gray.txt");
        Program* program = Program::createWithSources(Program::kDefaultVertexShader, fragment);
        // Nothing is stored on failure, so the next call tries again.
        if (!program) return nullptr;
        cache.addProgram(program, "gray");
    }
    return *state = ProgramState::create(cache.getProgram("gray"));
}

// Loading and unloading both pass through here, so "ui" and "ui.plist" mean the same sheet in
// either.
std::string plistName(const std::string& name) {
    return name.find(".plist") == name.npos ? name + ".plist" : name;
}

}  // namespace

void delayNodeFunction(std::function<void()> callback, Node* node, float delay) {
    runOnCarrier(Node::create(), node, delay, CallFunc::create(std::move(callback)));
}

void delayFunction(std::function<void()> callback, Node* node, float delay) {
    if (!callback) return;
    // The wait runs on the scene, so taking `node` out of its parent does not cancel the call; the
    // captured reference keeps the node alive until then.
    delayNodeFunction([callback = std::move(callback), keepAlive = RefPtr(node)] { callback(); }, runningScene(),
                      delay);
}

void delayFunctionN(std::function<void(Node*)> callback, Node* node, float delay) {
    // The action runs on the node itself, so stopping the node's actions also cancels the call.
    node->runAction(Sequence::create(DelayTime::create(delay), CallFuncN::create(std::move(callback))));
}

void lockScreenByTag(int tag) {
    // Locks with the same tag add up, and each unlock removes one of them.
    if (Scene* scene = runningScene()) scene->addChild(BsBlockTouch::create(), kTaggedLockZ, tag);
}

void unLockScreenByTag(int tag) {
    // Looks only in the scene running now and only by tag, so the tag must differ from those of
    // the scene's other children.
    if (Node* lock = runningScene() ? runningScene()->getChildByTag(tag) : nullptr) lock->removeFromParent();
}

void lockScreenForSec(float seconds) {
    // The blocker itself is the carrier; hiding it merely fills the action's place before it is
    // removed.
    runOnCarrier(BsBlockTouch::create(), runningScene(), seconds, Hide::create());
}

void smartScaleHeight(Node* node) {
    const auto scale = heightFittingScale();
    if (!node || !scale) return;
    node->setScale(*scale);
    // Dividing by the scale keeps the height on screen: at 0.8, a height of 1000 becomes 1250 and
    // is drawn as 1000. A second call would stretch it again, so call this once for a node.
    node->setContentSize({node->getContentSize().width, node->getContentSize().height / *scale});
}

void smartScaleHeightNoContentSize(Node* node) {
    // Subtracts what the node's scale lacks to 1 instead of multiplying: a fitting scale of 0.8
    // and a node at 0.9 give 0.7.
    if (const auto scale = heightFittingScale(); node && scale) node->setScale(*scale - (1 - node->getScale()));
}

bool isNeedLayout() {
    const Size window = Director::getInstance()->getWinSize();
    return window.height / window.width > kDesignAspect;
}

float getLayout() {
    return isNeedLayout() ? Director::getInstance()->getWinSize().height - kDesignSize.height : 0;
}

Vec2 getWorldPosition(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void setWorldPosition(Node* node, const Vec2& worldPoint) {
    node->setPosition(node->getParent() ? node->getParent()->convertToNodeSpace(worldPoint) : worldPoint);
}

float getWorldScale(const Node* node) {
    // The recursion ends above the root, where a null node counts as 1.
    return node ? node->getScale() * getWorldScale(node->getParent()) : 1;
}

void setWorldScale(Node* node, float scale) {
    const float inherited = getWorldScale(node->getParent());
    // A world scale of 1 under a parent at 0.5 needs a scale of 2. Under a parent scaled to 0 no
    // value would do, and the division is avoided.
    if (getWorldScale(node) != scale && inherited != 0) node->setScale(scale / inherited);
}

void toOtherLayer(Node* node, Node* newParent, int zOrder) {
    if (!node->getParent()) return newParent->addChild(node, zOrder);
    // Must be worked out before the removal, while the old parent still defines the world
    // position.
    const Vec2 position = newParent->convertToNodeSpace(getWorldPosition(node));
    // The old parent may hold the last reference, and removal would then destroy the node.
    const RefPtr keepAlive(node);
    node->removeFromParentAndCleanup(false);
    newParent->addChild(node, zOrder);
    node->setPosition(position);
}

void setSafeAnchor(Node* node, float anchorX, float anchorY) {
    // Moves the position along with the anchor so that an unrotated node stays where it is drawn.
    // From anchor (0, 0) to (0.5, 0.5), a 100 by 40 node at scale 2 moves by (100, 40).
    const Vec2 shift = Vec2(anchorX, anchorY) - node->getAnchorPoint();
    node->setAnchorPoint({anchorX, anchorY});
    node->setPosition(node->getPosition() +
                      shift * node->getContentSize().toVec2() * Vec2(node->getScaleX(), node->getScaleY()));
}

bool isTouch(const Touch* touch, const Node* node, const Size& extra) {
    // The extra is split between opposite sides, in the node's own units: 20 on a width of 100
    // accepts x from -10 to 110.
    const Rect area(-extra.toVec2() / 2.0f, Size(node->getContentSize().toVec2() + extra.toVec2()));
    return area.contains(node->convertToNodeSpace(touch->getLocation()));
}

bool isMove(const Vec2& from, const Vec2& to) {
    return std::abs(from.x - to.x) > kTapSlop || std::abs(from.y - to.y) > kTapSlop;
}

void addColorGray(Sprite* sprite) {
    if (ProgramState* state = sprite ? grayState() : nullptr) sprite->setProgramState(state);
}

void addAllColorGray(Node* node) {
    if (!node) return;
    // The cast gives null for a node that is no sprite, which `addColorGray` skips, while its
    // children are still visited.
    addColorGray(dynamic_cast<Sprite*>(node));
    for (Node* child : node->getChildren()) addAllColorGray(child);
}

void cachePlists(const std::vector<std::string>& names) {
    for (const std::string& name : names) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistName(name));
}

void unCachePlist(const std::vector<std::string>& names) {
    for (const std::string& name : names) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistName(name));
}

void playBtnEfx() {
    Sound::shared()->playEffect("Sound_UI_Button", 0);
}

}  // namespace CoreFunc
