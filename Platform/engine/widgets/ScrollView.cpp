/*
 * Scrolls a container node inside a fixed window by finger, wheel or timed glide. A single
 * scheduled step() drives all motion over time: a glide comes first, then a held drag, whose speed
 * it measures, and otherwise the content coasts, springs back or comes to rest. Drags and coasting
 * go through moveTo(), which clamps when bouncing is off, while a glide sets the position itself.
 * Each way of moving ends in didScroll(), which tells the delegate.
 */
#include "engine/widgets/ScrollView.h"

#include "engine/core/EngineConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Touch.h"

namespace engine {
namespace {

constexpr std::string_view kMotionKey = "scrollViewMotion";
constexpr Size kDefaultViewSize(200, 200);
constexpr float kNoMapLimit = -1;
constexpr float kAnimatedSeconds = 0.15f;
constexpr float kSpringBackSeconds = 0.25f;
/// A finger that travels less than this is tapping.
constexpr float kDragThreshold = 10;
/// Beyond its ends, the content follows this share of the finger's travel.
constexpr float kOverscrollFollow = 0.35f;
/// The rates, per second, at which a fling dies away within the ends and beyond them.
constexpr float kFriction = 3;
constexpr float kOverscrollFriction = 30;
/// Units a second.
constexpr float kRestingSpeed = 20;

}  // namespace

ScrollView* ScrollView::create() {
    return engine::create<ScrollView>();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = autoreleased(new ScrollView);
    return view->initWithViewSize(viewSize, container) ? view : nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(kDefaultViewSize);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContainer(container ? container : Layer::create());
    // Named with its class, so that an override in a subclass does not run during init.
    ScrollView::setViewSize(viewSize);
    // Before the touch listener, which would otherwise keep the wheel from its own view.
    auto* wheel = TouchListener::create();
    wheel->onWheel = [this](Touch* touch, Event*) { return onWheel(touch); };
    addInputListener(wheel);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The layer's own size is the window. The overridden setContentSize() would resize the
    // container instead.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    // There is no container yet while Layer::init() runs, and a size set then is dropped.
    if (_container) _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : _viewSize;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    // The reference keeps the earlier container alive until it has been removed from its parent.
    const RefPtr<Node> earlier = std::exchange(_container, container);
    if (earlier) earlier->removeFromParent();
    // With its anchor at the bottom left, the container's position is the content offset itself.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    // The view's own addChild() would put the container into itself.
    Layer::addChild(container, 0, container->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _container->addChild(child, localZOrder, tag);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _container->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    // An offset beyond the limits is refused whole rather than clamped, and any motion under way
    // goes on.
    if (_bounceable && checkIsCanMove(offset)) return;
    if (animated) return setContentOffsetInDuration(offset, kAnimatedSeconds);
    stopMoving();
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopMoving();
    _glide = Glide{getContentOffset(), offset, seconds};
    startMoving();
}

Vec2 ScrollView::getContentOffset() const {
    return _container->getPosition();
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2(0) : _container->getAnchorPoint();
    return anchor * getContentSize().toVec2() * Vec2(_container->getScaleX(), _container->getScaleY());
}

Vec2 ScrollView::minContainerOffset() const {
    const Vec2 extent = getContentSize().toVec2() * Vec2(_container->getScaleX(), _container->getScaleY());
    // A view 200 wide with unscaled content 500 wide gives 200 - 500 + 0 = -300, the offset that
    // shows the right end.
    return _viewSize.toVec2() - extent + maxContainerOffset();
}

bool ScrollView::checkIsCanMove(Vec2 offset) const {
    // The limits count only when scrolling along a single axis.
    if (_direction != Direction::Horizontal && _direction != Direction::Vertical) return false;
    const int axis = _direction == Direction::Horizontal ? 0 : 1;
    const float end = (_viewSize.toVec2() - getContentSize().toVec2())[axis];
    // With a view of 200, content of 500 and both limits at 50, the end is -300, so offsets above
    // 50 or below -350 are refused.
    return (_mapMinOffset != kNoMapLimit && offset[axis] > _mapMinOffset) ||
           (_mapMaxOffset != kNoMapLimit && offset[axis] < end - _mapMaxOffset);
}

Vec2 ScrollView::alongDirection(Vec2 vector) const {
    return {_direction == Direction::Horizontal || _direction == Direction::Both ? vector.x : 0,
            _direction == Direction::Vertical || _direction == Direction::Both ? vector.y : 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Vec2 least = minContainerOffset();
    const Vec2 most = maxContainerOffset();
    // The order of min and max differs on purpose between the axes and matters when the content is
    // smaller than the view. For a view of 200 and content of 100, least is 100 and most is 0: x
    // becomes min(max(x, 100), 0) = 0, the left, and y becomes max(min(y, 0), 100) = 100, the top.
    return {std::min(std::max(offset.x, least.x), most.x), std::max(std::min(offset.y, most.y), least.y)};
}

// False when the container stayed where it was.
bool ScrollView::moveTo(Vec2 offset) {
    if (!_bounceable) offset = clampOffset(offset);
    if (_direction == Direction::Horizontal && EngineConfig::isScrollViewContentOffsetForceLessThanZero()) {
        offset.x = std::min(offset.x, 0.0f);
    }
    // Compared after clamping, so a push against an end counts as no move; stepCoast() ends its
    // fling on that.
    const bool moved = offset != getContentOffset();
    _container->setPosition(offset);
    didScroll();
    return moved;
}

void ScrollView::didScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

bool ScrollView::isInView(const Touch* touch) const {
    return Rect({}, _viewSize).contains(convertToNodeSpace(touch->getLocation()));
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (_drag || !isVisible() || !hasVisibleParents() || !isInView(touch)) return false;
    // Catches content that is still moving. This must come before _drag is set, since stopMoving()
    // leaves the step scheduled during a drag.
    stopMoving();
    _drag = Drag{convertToNodeSpace(touch->getLocation())};
    startMoving();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_drag) return;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    Vec2 travel = alongDirection(point - _drag->point);
    // The starting point is kept until the threshold is passed, so short moves add up: 4 units and
    // then 7 more scroll by the whole 11.
    if (!_drag->moved && glm::length(travel) < kDragThreshold) return;
    _drag->moved = true;
    _drag->point = point;

    const Vec2 offset = getContentOffset();
    const Vec2 within = clampOffset(offset);
    for (const int axis : {0, 1}) {
        // Judged for each axis by where the content is before the move. Past an end, 20 units of
        // finger travel move it by 7.
        if (offset[axis] != within[axis]) travel[axis] *= kOverscrollFollow;
    }
    if (_bounceable && checkIsCanMove(offset + travel)) return;
    // Gathered for step(), which turns it into a speed. A refused move adds nothing.
    _drag->travel += travel;
    moveTo(offset + travel);
}

bool ScrollView::onWheel(Touch* touch) {
    if (_drag || !isTouchEnabled() || !isVisible() || !hasVisibleParents()) return false;
    const Vec2 from = convertToNodeSpace(touch->getStartLocation());
    Vec2 travel = alongDirection(convertToNodeSpace(touch->getLocation()) - from);
    if (!Rect({}, _viewSize).contains(from) || travel == Vec2(0)) return false;

    // As a finger would move it, though at once: a wheel's steps are already apart.
    stopMoving();
    const Vec2 offset = getContentOffset();
    const Vec2 within = clampOffset(offset);
    for (const int axis : {0, 1}) {
        if (offset[axis] != within[axis]) travel[axis] *= kOverscrollFollow;
    }
    if (!_bounceable || !checkIsCanMove(offset + travel)) moveTo(offset + travel);
    // Springs back from beyond an end, with no fling.
    startMoving();
    return true;
}

void ScrollView::onTouchEnded(Touch*, Event*) {
    if (!_drag) return;
    // Without a drag the next step() coasts, starting from the speed measured while the finger was
    // down.
    _drag.reset();
    startMoving();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    // With no speed left the content does not fling, though it still springs back from beyond an
    // end.
    _velocity = {};
    ScrollView::onTouchEnded(touch, event);
}

void ScrollView::onExit() {
    // Drops a held drag, since onTouchBegan() refuses every touch while there is one.
    onTouchCancelled(nullptr, nullptr);
    Layer::onExit();
}

void ScrollView::startMoving() {
    if (!isScheduled(kMotionKey)) schedule(kMotionKey, [this](float seconds) { step(seconds); });
}

void ScrollView::stopMoving() {
    _glide.reset();
    _velocity = {};
    // A held drag still needs step() to measure its speed.
    if (!_drag) unschedule(kMotionKey);
}

void ScrollView::step(float seconds) {
    // The drag branch divides by this time.
    if (seconds <= 0) return;
    if (_glide) {
        stepGlide(seconds);
    } else if (_drag) {
        // Averaged over a few frames, since a mouse does not report on every one.
        _velocity = glm::mix(_velocity, std::exchange(_drag->travel, {}) / seconds, 0.5f);
    } else {
        stepCoast(seconds);
    }
}

void ScrollView::stepGlide(float seconds) {
    _glide->elapsed += seconds;
    const float left = _glide->elapsed < _glide->seconds ? 1 - _glide->elapsed / _glide->seconds : 0;
    // The square makes the glide slow down towards its goal. Halfway through the time left is 0.5,
    // its square 0.25, so three quarters of the way is done.
    const Vec2 offset = _glide->to + (_glide->from - _glide->to) * left * left;
    // Stopping destroys _glide, so the offset is worked out beforehand. It also comes before
    // didScroll(), so that a motion the delegate starts there is not cancelled.
    if (left == 0) stopMoving();
    _container->setPosition(offset);
    didScroll();
}

void ScrollView::stepCoast(float seconds) {
    const Vec2 offset = getContentOffset();
    const Vec2 wayBack = alongDirection(clampOffset(offset) - offset);
    // The exponential makes the decay independent of the frame rate. Over a sixtieth of a second,
    // friction 3 keeps about 95 percent of the speed and 30 about 61 percent.
    _velocity *= std::exp(-(wayBack == Vec2(0) ? kFriction : kOverscrollFriction) * seconds);

    const Vec2 next = offset + _velocity * seconds;
    // A fling that would break a pull limit counts as finished, so the content springs back from
    // where it is.
    const bool atRest = glm::length(_velocity) < kRestingSpeed || (_bounceable && checkIsCanMove(next));
    if (!atRest) {
        if (!moveTo(next)) _velocity = {};
    } else if (wayBack != Vec2(0)) {
        // Hands over to a glide, whose last step stops the motion.
        setContentOffsetInDuration(offset + wayBack, kSpringBackSeconds);
    } else {
        stopMoving();
    }
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_clipping) return Layer::visit(renderer, parentTransform, parentFlags);
    if (!isVisible()) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    renderer->pushScissorGroup(getGlobalZOrder(), Rect({}, _viewSize), _modelViewTransform);
    // Drawn between the push and the pop, so that the content is cut to the window.
    visitContent(renderer, flags);
    renderer->popGroup();
}

}  // namespace engine
