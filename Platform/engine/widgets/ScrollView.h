#pragma once

#include <optional>

#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
};

/// A window onto a larger container node that a finger drags and flings. The content offset is the container's
/// position: from getViewSize() - getContentSize(), which shows the top right, to zero, which shows the bottom left.
/// Children added to the view go into the container, and the content size is the container's.
class ScrollView : public Layer {
public:
    /// Scene files store these by number.
    enum class Direction { None = -1, Horizontal, Vertical, Both };

    static ScrollView* create();
    /// Without a container, an empty layer is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    /// The earlier container is removed with all its children. Null is ignored.
    void setContainer(Node* container);
    Node* getContainer() const { return _container.get(); }

    using Layer::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    /// Whether the content may be pulled past its ends, from where it springs back. On at first.
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    /// On at first.
    void setClippingToBounds(bool clipping) { _clipping = clipping; }
    bool isClippingToBounds() const { return _clipping; }
    /// The delegate is not owned.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    /// How far a bouncing view may be pulled past its start and its end; -1 for no limit.
    void setMapMinOffset(float offset) { _mapMinOffset = offset; }
    void setMapMaxOffset(float offset) { _mapMaxOffset = offset; }
    /// True when `offset` lies beyond one of these limits, so that the view will NOT move there.
    bool checkIsCanMove(Vec2 offset) const;

    bool isInView(const Touch* touch) const;
    bool isDragging() const { return _drag.has_value(); }
    /// Whether the finger that is down has travelled far enough to scroll.
    bool isTouchMoved() const { return _drag && _drag->moved; }

    /// Moves the content as a drag from the touch's start to where it is now would, when that start lies in the view;
    /// false when the view does not take it. It does not fling.
    bool onWheel(Touch* touch);
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    /// Runs whenever the container has moved, and tells the delegate.
    virtual void didScroll();
    /// The nearest offset within the ends. Content smaller than the view rests at its top left.
    Vec2 clampOffset(Vec2 offset) const;

private:
    struct Drag {
        Vec2 point;   ///< The finger, in the view.
        Vec2 travel;  ///< Of the content since the last frame.
        bool moved = false;
    };
    struct Glide {
        Vec2 from;
        Vec2 to;
        float seconds;
        float elapsed = 0;
    };

    Vec2 alongDirection(Vec2 vector) const;
    bool moveTo(Vec2 offset);
    void stopMoving();
    void startMoving();
    void step(float seconds);
    void stepGlide(float seconds);
    void stepCoast(float seconds);

    RefPtr<Node> _container;
    ScrollViewDelegate* _delegate = nullptr;
    Size _viewSize;
    Direction _direction = Direction::Both;
    bool _bounceable = true;
    bool _clipping = true;
    float _mapMinOffset = -1;
    float _mapMaxOffset = -1;
    std::optional<Drag> _drag;
    std::optional<Glide> _glide;
    Vec2 _velocity;  ///< Units a second.
};

}  // namespace engine
