#include "bubble/board/view/BsElmAnimNode.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "bubble/board/BsColorUtils.h"
#include "bubble/board/view/BsActionFactory.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kBumpKey = "_a_up";
constexpr const char* kMarkKey = "_a_mark";
/// The sprites of a scene that show the colour-blind marks over the rest: one colour's, and a two-coloured pair's.
constexpr std::string_view kMark = "mark";
constexpr std::string_view kMarkPair = "mark_pair";
/// About a bubble's radius, so that one half off screen is still drawn.
constexpr float kCullMargin = 30;

}  // namespace

BsElmAnimNode::~BsElmAnimNode() {
    if (_element && _element->getAnimation() == this) _element->bindAnimation(nullptr);
}

bool BsElmAnimNode::init(BsBoard* board, BsBoardLayerInterface* boardLayer) {
    _board = board;
    _boardLayer = boardLayer;
    setCascadeOpacityEnabled(true);
    return true;
}

void BsElmAnimNode::onElementBinded(BsElementObj* element) {
    _element = element;
    _instanceId = element->getInstanceID();
    _animLevel = element->getAnimLevel();
}

void BsElmAnimNode::onElementDestroy(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    const float delay = std::max(answer.actionAnimation.duration, answer.customAnimation.duration);
    CoreFunc::delayNodeFunction([this] { removeFromParentAndCleanup(true); }, this, delay);
}

ActionInterval* BsElmAnimNode::createBsAction(const BsActionAnimation& animation) {
    return BsActionFactory::getInstance()->createAction(animation, {this, _boardLayer, _instanceId, _animLevel});
}

void BsElmAnimNode::playResultAnimation(const BsEventReturn& answer) {
    if (answer.actionAnimation.id >= 1) runAction(createBsAction(answer.actionAnimation));
}

void BsElmAnimNode::addSpeed(const Vec2& speed) {
    _bump.impulse += speed;
    if (!isScheduled(kBumpKey)) schedule(kBumpKey, [this](float dt) { _update(dt); });
}

void BsElmAnimNode::_update(float dt) {
    if (!_bump.step(dt)) unschedule(kBumpKey);
    setAdditionalTransform(glm::translate(Mat4(1), Vec3(_bump.offset, 0)));
}

void BsElmAnimNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    _missedFlags |= parentFlags;
    const Director& director = *Director::getInstance();
    const Rect shown(director.getVisibleOrigin() - kCullMargin,
                     Size(director.getVisibleSize().toVec2() + 2 * kCullMargin));
    if (!shown.contains(transformPoint(parentTransform, getPosition()))) return;
    Node::visit(renderer, parentTransform, std::exchange(_missedFlags, 0));
}

QCoreLayer* BsElmAnimNode::loadScene(const std::string& name, const std::string& timeline) {
    if (_scene) _scene->removeFromParent();
    _scene = QCoreLayer::Layer(name);
    if (_scene) addChild(scene());
    if (!timeline.empty()) playTimeline(timeline);
    return scene();
}

void BsElmAnimNode::playTimeline(const std::string& timeline, std::function<void()> onEnd) const {
    if (_scene) _scene->playAnim(timeline, std::move(onEnd));
}

void BsElmAnimNode::playRandomIdle(const std::string& prefix) const {
    if (_scene) _scene->playAnimInRange(prefix);
}

void BsElmAnimNode::showNumber(std::string_view outlet, int number) const {
    if (auto* label = _scene ? _scene->getOutletByName<Label>(outlet) : nullptr)
        label->setString(std::to_string(number));
}

void BsElmAnimNode::showColorMark(int color, bool swapped) const {
    if (!_scene) return;
    const std::string frame = game()->getBubbleMarkSpriteName(color, swapped);
    const std::string_view shown = BsColorUtils::getColorCount(color) == 2 ? kMarkPair : kMark;
    for (const std::string_view outlet : {kMark, kMarkPair}) {
        const bool show = outlet == shown && !frame.empty();
        // A mark to show that the scene lacks is told with its file; one to hide may be missing, as a scene over
        // bubbles of one colour has no pair.
        auto* mark = show ? _scene->getOutletByName<Sprite>(outlet) : _scene->findOutlet<Sprite>(outlet);
        if (!mark) continue;
        mark->setVisible(show);
        if (show) mark->setSpriteFrame(frame);
    }
}

void BsElmAnimNode::showBubbleMark() {
    const BsBubbleObj* bubble = _element ? _board->getBubble(_element->getBubble()) : nullptr;
    if (!bubble) {
        // A view is bound before its element joins the bubble, whose colour may come with a later element: look
        // again once the bubble is whole, or a level opened with the mode on would show no marks on these elements.
        // Once only, as an element that has left its bubble stays without one.
        if (_element && !std::exchange(_markLookedAgain, true))
            scheduleOnce(
                kMarkKey, [this](float) { showBubbleMark(); }, 0);
        return showColorMark(BsBubColor_None);
    }
    // A two-coloured bubble shows its halves either way round, as its loader told the element that draws it.
    bool swapped = false;
    for (const BsElementObj* each : bubble->getElements())
        swapped = swapped || optionalValue(each->getInitParams().initialParams, "negative").asInt() > 0;
    showColorMark(bubble->getColor(), swapped);
}

QCoreLayer* BsElmAnimNode::playLocalEffect(const std::string& name, const std::string& timeline, Node* layer) const {
    QCoreLayer* effect = QCoreLayer::Layer(name);
    if (!effect) return nullptr;
    effect->setPosition(layer ? layer->convertToNodeSpace(CoreFunc::getWorldPosition(this)) : getPosition());
    (layer ? layer : _boardLayer->getBubbleForegroundLayer())->addChild(effect);
    effect->playAnim(timeline);
    CoreFunc::delayNodeFunction([effect] { effect->removeFromParent(); }, effect, effect->getAnimTime(timeline));
    return effect;
}

void BsElmAnimNode::playGameEffect(const std::string& name, const std::string& timeline) const {
    game()->playEffect(getPosition(), name, timeline);
}

Node* BsElmAnimNode::addThrownBubble(int color) const {
    Node* carrier = Node::create();
    _boardLayer->getFixedForegroundLayer()->addChild(carrier);
    Sprite* bubble = Sprite::create();
    carrier->addChild(bubble);
    _boardLayer->paintThrownBubble(bubble, color);
    return carrier;
}

Vec2 BsElmAnimNode::foregroundPositionOf(int cell) const {
    return _boardLayer->getFixedForegroundLayer()->convertToNodeSpace(
        _boardLayer->gridToWorld(BsGrid::indexToGrid(cell)));
}

void BsElmAnimNode::playFallSound(BsEventType type) const {
    if (type == BsEventType::Drop) playSound("Sound_Bubble_Fall");
}
