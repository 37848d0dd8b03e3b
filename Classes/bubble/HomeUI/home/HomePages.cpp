/*
 * Lays the pages side by side in one container and slides that container after a finger or towards
 * a requested page. Touches and turn2page set `_target`, and `update` moves `_current` and the
 * container towards it frame by frame, so a drag, a snap and a page turn all share one glide.
 * setContentSize has to come first, because the page width that all of this is measured in derives
 * from it.
 */
#include "bubble/HomeUI/home/HomePages.h"

#include <algorithm>
#include <cmath>

#include "bubble/HomeUI/home/HomePageItemUI.h"
#include "engine/render/LayerColor.h"

using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {

const Size kFitSize{640, 930};
constexpr float kBackgroundOverhang = 600;
constexpr float kOverdrag = 100;
constexpr float kDragThreshold = 5;
/// The part of the way to the target that is covered in a second's worth of frames.
constexpr float kFollowRate = 10;

// The least time is tested before the division, so an elapsed time of zero never reaches it. A
// travel of 200 in 0.3 s makes 667 a second and counts as a flick; in 0.5 s it makes 400 and does
// not.
bool isFlick(float distance, float seconds) {
    constexpr float kLeastDistance = 128, kLeastSeconds = 0.03f, kLeastSpeed = 500;
    return distance >= kLeastDistance && seconds >= kLeastSeconds && distance / seconds >= kLeastSpeed;
}

}  // namespace

bool HomePages::init(int pageCount, float topMargin, float bottomMargin) {
    _topMargin = topMargin;
    _bottomMargin = bottomMargin;
    _container = Node::create();
    addChild(_container);
    _background = engine::LayerColor::create({25, 51, 77, 0}, _pageSize.width, _pageSize.height);
    _container->addChild(_background);
    for (int i = 0; i < pageCount; ++i) {
        Node* page = _pages.emplace_back(Node::create());
        page->setContentSize(_pageSize);
        page->setAnchorPoint({0.5f, 0.5f});
        _container->addChild(page, i == static_cast<int>(HomePageType::Home) ? 0 : 1);
    }

    // An overlay, so that the pager hears of a touch before its pages do.
    Node* overlay = Node::create();
    addChild(overlay);
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](Touch* touch, engine::Event*) {
        // The fields not listed fall back to their defaults, which restarts the clock and forgets
        // the last axis. Taking the container's present position lets a finger catch it in
        // mid-glide without a jump.
        _drag = {touch->getLocation(), touch->getLocationInView(), _container->getPosition()};
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, engine::Event*) { _onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, engine::Event*) { _onTouchEnded(touch); };
    overlay->addInputListener(listener);
    return true;
}

void HomePages::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void HomePages::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The container's size must be set before the lines below, since `_width()` reads it.
    _container->setContentSize({size.width * _pages.size(), size.height});
    _container->setPosition(0, 0);
    _background->setContentSize({_width() + 2 * kBackgroundOverhang, size.height});
    _background->setPosition(-kBackgroundOverhang, 0);
    _pageSize = {size.width, size.height - _topMargin - _bottomMargin};
    for (size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->setContentSize(_pageSize);
        _pages[i]->setPosition((i + 0.5f) * size.width, _pageSize.height / 2 + _bottomMargin);
    }
}

bool HomePages::_isPageShort() const {
    return _pageSize.height / _pageSize.width < kFitSize.height / kFitSize.width;
}

Size HomePages::getPageSizeForFit(int) const {
    return _isPageShort() ? kFitSize : _pageSize;
}

void HomePages::add2page(int index, Node* node, bool fit) {
    _pages.at(index)->addChild(node);
    node->setNormalizedPosition({0.5f, 1});
    // A page of 640 by 800 has a ratio of 1.25, below 930 / 640 = 1.45, so the node shrinks to 800
    // / 930 = 0.86. This is worked out once, on adding; a later resize does not redo it.
    if (fit && _isPageShort()) node->setScale(_pageSize.height / kFitSize.height);
}

void HomePages::turn2page(int index, bool immediate) {
    // A copy, so that an item may change the page's children while it is being told. Because `at`
    // throws before anything is assigned, a bad index leaves the target as it was.
    const Children items = _pages.at(index)->getChildren();
    _targetPage = index;
    _target.x = -_pageWidth() * index;
    if (immediate) _current = _target;
    for (const auto& child : items) {
        if (auto* item = dynamic_cast<HomePageItemUI*>(child.get())) item->onBeforeSwitchToThisPage();
    }
}

void HomePages::update(float dt) {
    // At 60 frames a second each frame covers a sixth of what is left. The cap at 1 keeps a long
    // frame, say 0.2 s, from overshooting the target.
    _current = glm::mix(_current, _target, std::min(kFollowRate * dt, 1.0f));
    _drag.elapsed += dt;
    _container->setPosition(_current);
    if (_width() > 0) _normalPosX = -_current.x / _width();
}

void HomePages::_onTouchMoved(Touch* touch) {
    const Vec2 travel = touch->getLocation() - _drag.start;
    // The axis stays open until `moved` is set, which happens at the end of this method; from the
    // next move on it is fixed. A tie counts as horizontal.
    if (!_drag.moved) _drag.vertical = std::abs(travel.x) < std::abs(travel.y);
    if (!_drag.vertical) {
        // With five pages of 640 the range is -2660 to 100, which is 100 beyond the last and the
        // first page.
        const float x = std::clamp(_drag.containerStart.x + travel.x, _pageWidth() - _width() - kOverdrag, kOverdrag);
        _target = {x, _drag.containerStart.y};
        // Later listeners see a finger that has not moved.
        touch->setTouchInfo(touch->getID(), _drag.startInView.x, _drag.startInView.y);
    }
    if (glm::length(touch->getDelta()) >= kDragThreshold) _drag.moved = true;
}

void HomePages::_onTouchEnded(Touch* touch) {
    const int pageBefore = _targetPage;
    // Snaps to the nearest page: with pages of 640, a target of -1500 gives 2.34, so page 2 at
    // -1280.
    if (_target.x != 0) {
        _targetPage = static_cast<int>(std::lround(-_target.x / _pageWidth()));
        _target.x = -_targetPage * _pageWidth();
    }
    // A tap leaves here with its touch unchanged, so the buttons on the page can still take it.
    if (!_drag.moved) return;

    const Vec2 gesture = touch->getDelta();
    // A drag that has already snapped to another page is not carried one further by its speed. A
    // flick to the right leads to the previous page, and the clamp holds it at either end.
    if (_targetPage == pageBefore && isFlick(glm::length(gesture), _drag.elapsed)) {
        const int lastPage = static_cast<int>(_pages.size()) - 1;
        turn2page(std::clamp(_targetPage + (gesture.x > 0 ? -1 : 1), 0, lastPage), false);
    }
    // Later listeners see the touch end far away, so that no button takes it for a tap.
    constexpr float kFarAway = 100000000;
    touch->setTouchInfo(touch->getID(), _drag.startInView.x + kFarAway, _drag.startInView.y + kFarAway);
}
