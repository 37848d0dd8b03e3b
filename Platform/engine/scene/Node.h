#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/VuzBatchProtocol.h"

namespace engine {

class Action;
class ActionManager;
struct ActionTrack;
class InputListener;
class ProgramState;
class Renderer;
class Scene;

/// The fields of a node that the walks of every frame read and write, in the node's first cache line beside its
/// vtable pointer and count: a timer, an update or an action that moves a node then touches one line of it. The
/// line is the first one only for nodes made with `new`, which begin one.
class NodeHead {
protected:
    NodeHead(uint32_t pendingFlags, uint16_t cameraMask) : _pendingFlags(pendingFlags), _cameraMask(cameraMask) {}

    Vec2 _position{0};

private:
    friend class Node;

    Vec2 _rotationSkew{0};
    /// What has changed since the last visit.
    uint32_t _pendingFlags;
    int _localZOrder = 0;
    uint16_t _cameraMask;
    mutable bool _transformStale = false;
    bool _childrenUnsorted = false;

protected:
    bool _visible = true;
    bool _running = false;

private:
    bool _ignoreAnchorPointForPosition = false;
    /// Whether `_normalizedPosition` holds the position, as a fraction of the parent's size.
    bool _positionIsNormalized = false;
};

/// An element of the scene graph: a transform in 3D, children in drawing order, and the actions, timers and listeners
/// that run while it is on stage. Angles are in degrees; rotation in the plane is clockwise.
///
/// Where a setter has several forms, all lead to the last one declared here, so a subclass need only override that
/// (and add `using Node::setPosition;` to keep the others in sight).
class Node : public Ref, protected NodeHead, public VuzBatchProtocol, public ListenerOwner {
public:
    using Children = std::vector<RefPtr<Node>>;

    static constexpr int kInvalidTag = -1;
    /// Set in the flags of `visit` and `draw` when the transform differs from that of the last visit.
    static constexpr uint32_t kFlagTransformDirty = 1 << 0;
    /// Likewise for the content size of the node or an ancestor.
    static constexpr uint32_t kFlagContentSizeDirty = 1 << 1;
    static constexpr uint32_t kFlagsDirtyMask = kFlagTransformDirty | kFlagContentSizeDirty;
    /// The bit of the camera mask that the scene's camera sees.
    static constexpr uint16_t kDefaultCameraFlag = 1;

    static Node* create() { return engine::create<Node>(); }
    /// Nodes come from blocks of their own, one pool for each size in cache lines, so that the nodes of a scene lie
    /// together and each begins a cache line (see NodeHead). Any thread may make one.
    static void* operator new(size_t size);
    static void operator delete(void* room, size_t size);
    Node();
    Node(const Node&) = delete;
    ~Node() override;
    virtual bool init() { return true; }

    // Geometry

    virtual void setPosition(const Vec2& position) { setPosition(position.x, position.y); }
    virtual void setPosition(float x, float y);
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setPositionZ(float z);
    /// Calls the z setter and then the (x, y) setter.
    virtual void setPosition3D(const Vec3& position);
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    float getPositionZ() const { return _positionZ; }
    Vec3 getPosition3D() const { return {_position, _positionZ}; }
    /// Keeps the node at a fraction of its parent's size, until a plain position is set.
    void setNormalizedPosition(const Vec2& fraction);

    /// Scales all three axes.
    virtual void setScale(float scale);
    virtual void setScale(float x, float y);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    virtual void setScaleZ(float scale);
    float getScale() const { return _scale.x; }
    float getScaleX() const { return _scale.x; }
    float getScaleY() const { return _scale.y; }
    float getScaleZ() const { return _scale.z; }

    virtual void setRotation(float degrees);
    /// Rotation in the plane has two angles, equal unless set apart: X turns the node's y axis and Y its x axis.
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    /// About x first, then y (both anticlockwise), then z (clockwise).
    virtual void setRotation3D(const Vec3& degrees);
    virtual void setRotationQuat(const Quaternion& rotation);
    float getRotation() const { return _rotationSkew.x; }
    float getRotationSkewX() const { return _rotationSkew.x; }
    float getRotationSkewY() const { return _rotationSkew.y; }
    Vec3 getRotation3D() const { return {_tilt, _rotationSkew.x}; }
    Quaternion getRotationQuat() const;

    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skew.x; }
    float getSkewY() const { return _skew.y; }

    /// The point, as a fraction of the content size, that sits at the position and that the node turns about.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return _anchorPoint * _contentSize.toVec2(); }
    /// When on, the position places the node's corner; it still turns and scales about the anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }
    /// The box around the content, in the parent's space.
    virtual Rect getBoundingBox() const;

    /// Applied in the node's own space, on top of its transform: it moves the drawing but not the position.
    void setAdditionalTransform(const Mat4& transform);
    virtual const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const { return glm::inverse(getNodeToParentTransform()); }
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return glm::inverse(getNodeToWorldTransform()); }
    /// The node-to-world transform as of the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    /// These take the point at z = 0 and drop the z of the result.
    Vec2 convertToWorldSpace(const Vec2& point) const { return transformPoint(getNodeToWorldTransform(), point); }
    Vec2 convertToNodeSpace(const Vec2& point) const { return transformPoint(getWorldToNodeTransform(), point); }
    /// The same, with node points measured from the anchor.
    Vec2 convertToWorldSpaceAR(const Vec2& point) const {
        return convertToWorldSpace(point + getAnchorPointInPoints());
    }

    // The tree

    /// A child that is null or has a parent already is refused, with a log line.
    virtual void addChild(Node* child);
    void addChild(Node* child, int localZOrder, std::string_view name);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// Cleaning up ends the actions and timers of the child's subtree; otherwise they pause. Listeners always stay.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Destroys the node at once unless something retains it, as its own action, timer or listener does while it runs.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return _parent; }
    Scene* getScene() const;
    /// In the order of adding until the next visit or `sortAllChildren`, then in drawing order.
    const Children& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <typename T>
    T getChildByName(std::string_view name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    void sortAllChildren();

    /// Protected children are a widget's own parts. They are drawn and run like the others, below them, but are neither
    /// listed nor removed with them. `removeChild` and `removeFromParent` do remove one.
    void addProtectedChild(Node* child, int localZOrder = 0);
    const Children& getProtectedChildren() const { return _protectedChildren; }

    /// Children of negative z are drawn before their parent, the rest after it; ties go in the order of adding.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// Orders this node's own drawing across the whole scene, ahead of the tree's order.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(std::string_view name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject; }

    // The stage

    /// Overrides of these call the base. `onEnter` also starts a node that is in no scene.
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    /// Holds the actions, timers and listeners of this node, but not of its children.
    virtual void pause();
    virtual void resume();

    // Drawing

    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }
    /// Whether every ancestor is visible. The node's own flag is not looked at.
    bool hasVisibleParents() const;
    void setCameraMask(uint16_t mask, bool applyToChildren = true);

    /// Draws the subtree.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    /// Queues the node's own commands.
    virtual void draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

    virtual void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return _programState; }

    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _realOpacity; }
    /// The opacity after cascading.
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    /// Whether the node's displayed opacity multiplies into its children's. It starts off.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    virtual void setOpacityModifyRGB(bool /*premultiplied*/) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // Actions. They wait while the node is off stage.

    /// Returns the action. Null is ignored.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. They wait while the node is off stage; scheduling a key again restarts its timer.

    /// Calls `update` every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// An interval of 0 is every frame.
    void schedule(std::string_view key, Scheduler::Callback callback, float interval = 0);
    void schedule(std::string_view key, Scheduler::Callback callback, Scheduler::Timing timing);
    void scheduleOnce(std::string_view key, Scheduler::Callback callback, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    /// The per-frame update too.
    void unscheduleAllCallbacks();

    // Listeners. They hear events only while the node is on stage, topmost node first, and go when it is destroyed.

    /// Takes a TouchListener or a KeyboardListener.
    void addInputListener(InputListener* listener);
    void removeInputListener(InputListener* listener);
    ListenerId addCustomListener(std::string_view name, EventDispatcher::Listener listener);
    void removeCustomListener(ListenerId id);
    void removeAllListeners();

    bool isListening() const final { return _running && !_paused; }
    bool hearsBefore(const ListenerOwner& other) const final;

    // For scene files

    /// Retains the object. Only the first one given is taken.
    void setBatchNode(Ref* object);
    Ref* getBatchNode() const { return _batchNode; }
    /// Receives the value of a timeline's event keyframe.
    virtual void triggerSandoveTimelineEvent(int /*code*/) {}
    /// Whether the node makes use of those events.
    virtual bool getSandoveTimelineEvent() const { return false; }

protected:
    /// Called whenever the displayed colour or opacity has been worked out anew.
    virtual void updateColor() {}

    /// The two halves of `visit`, for subclasses that wrap the second. This one brings `_modelViewTransform` up to date
    /// and gives the flags to pass on.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    /// Visits the children, and draws the node itself in its place among them.
    void visitContent(Renderer* renderer, uint32_t flags);

private:
    friend ActionManager;
    struct Listeners;

    template <typename T>
    void _setGeometry(T& field, const T& value);
    void _invalidateTransform();
    void _applyNormalizedPosition();
    glm::mat3 _rotationMatrix() const;

    void _adopt(Node* child, int localZOrder, Children& list);
    /// Calls `function` for each node that is a child now and still is when its turn comes.
    template <typename Function>
    void _forEachChildSafely(Function function);
    template <typename Function>
    void _forEachChild(Function function);
    static bool _drawsBeforeSibling(const Node* a, const Node* b);
    void _inheritOpacity();
    void _inheritColor();
    Listeners& _ownListeners();

    bool _sameParentTransform(const Mat4& parentTransform) const;
    /// Asks for what a visit of this node reads.
    void _prefetchForVisit() const;
    void _rememberParentTransform(const Mat4& parentTransform);

    // The fields go in the order in which frames read them. The first cache line holds the vtable pointer, the count
    // and what every frame writes (the head). The bases' other fields fill the second, which frames do not read. Then
    // come three lines that a visit reads whole (from `_modelViewTransform` to `_parentStampSeen`), and the one that
    // working out `_transform` reads. The protected ones are for reading; the setters keep what depends on them in
    // step.
protected:
    Mat4 _modelViewTransform{1};

private:
    mutable Mat4 _transform{1};

protected:
    Node* _parent = nullptr;
    Children _children;

private:
    Children _protectedChildren;
    /// Changes whenever `_modelViewTransform` is worked out, so that a child can tell whether it moved without
    /// comparing matrices.
    uint32_t _modelViewStamp = kFirstStamp;
    /// The parent's stamp at this node's last visit, or one of the two values below.
    uint32_t _parentStampSeen = kNotSeen;
    static constexpr uint32_t kNotSeen = 0;
    /// Last visited with a transform that was not the parent's: that one is kept in `_visitedParentTransform`.
    static constexpr uint32_t kSawOtherTransform = 1;
    static constexpr uint32_t kFirstStamp = 2;

    Vec3 _scale{1};

protected:
    Vec2 _anchorPoint{0};
    Size _contentSize;

private:
    float _positionZ = 0;
    Vec2 _skew{0};
    /// The rotation about x and y.
    Vec2 _tilt{0};
    std::unique_ptr<Mat4> _additionalTransform;
    Vec2 _normalizedPosition{0};

    // What a frame seldom reads.
protected:
    float _globalZOrder = 0;
    Color3B _realColor = Color3B::kWhite;
    Color3B _displayedColor = Color3B::kWhite;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;

private:
    bool _paused = false;
    bool _isProtected = false;
    /// While the parent calls `onExit` in order to remove the node.
    bool _leaving = false;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    Mat4 _visitedParentTransform{1};

    /// Rises with every node made or added, and breaks ties of z.
    uint64_t _arrival;
    int _tag = kInvalidTag;
    std::string _name;
    RefPtr<Ref> _userObject;
    RefPtr<Ref> _batchNode;
    RefPtr<ProgramState> _programState;
    std::unique_ptr<Listeners> _listeners;
    /// The node's actions, while it has any: the action manager's own, so that starting and ending one looks nothing
    /// up.
    ActionTrack* _actionTrack = nullptr;
};

}  // namespace engine
