/*
 * Keeps a tree of nodes and carries four things through it: stage state, transforms, opacity and
 * colour, and the order of drawing and hearing. Parents own their children through counted
 * references, while a child points back with a bare pointer that is cleared when either side lets
 * go. Entering, leaving and cleaning up run code that may change the tree, so those walks go over
 * a retained copy. A visit first settles the node's transform, then sorts the children if needed,
 * and draws the node between those of negative z and the rest. Actions and timers are handed to
 * shared managers, with the node as target.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <tuple>

#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Prefetch.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/InputListener.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

/// How many siblings ahead a visit asks for the next nodes.
constexpr size_t kVisitAhead = 2;

// Atomic because nodes may be made on any thread. Only distinct, rising numbers matter, so relaxed
// order is enough.
uint64_t nextArrival() {
    static std::atomic<uint64_t> last = 0;
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Treats 255 as one and rounds down: 128 by 128 gives 16384 / 255 = 64. The product is an int, so
// it cannot overflow, and 255 leaves the other factor unchanged.
uint8_t multiplied(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

int depthOf(const Node* node) {
    int depth = 0;
    while ((node = node->getParent())) ++depth;
    return depth;
}

/// Wraps a callback so that its node outlives each call, even one that removes the node.
template <typename Callback>
auto retaining(Node* node, Callback callback) {
    // The lambda captures a bare pointer and retains only during a call. A counted capture would
    // keep the node alive for as long as its listener stayed registered.
    return [node, callback = std::move(callback)](auto&& argument) {
        const RefPtr<Node> alive(node);
        callback(argument);
    };
}

static_assert(sizeof(Ref) + sizeof(NodeHead) <= kCacheLine, "a node's head shares the first line with the count");

/// The pools that nodes come from, by their size in cache lines.
struct NodePools {
    std::mutex mutex;
    std::vector<std::unique_ptr<BlockPool>> byLines;

    static NodePools& get() {
        // Never destroyed, so a node that dies during static destruction still finds its pool.
        static auto* pools = new NodePools;
        return *pools;
    }

    BlockPool& of(size_t size) {
        // Rounds up to whole lines: with lines of 64 bytes, 65 bytes need 2. The count is also the
        // index into `byLines`.
        const size_t lines = (size + kCacheLine - 1) / kCacheLine;
        if (byLines.size() <= lines) byLines.resize(lines + 1);
        if (!byLines[lines]) byLines[lines] = std::make_unique<BlockPool>(lines * kCacheLine, kCacheLine, true);
        return *byLines[lines];
    }
};

}  // namespace

void* Node::operator new(size_t size) {
    NodePools& pools = NodePools::get();
    const std::lock_guard lock(pools.mutex);
    return pools.of(size).allocate();
}

// The destructor is virtual, so `size` is that of the complete object and leads back to the pool
// that `operator new` took the room from.
void Node::operator delete(void* room, size_t size) {
    NodePools& pools = NodePools::get();
    const std::lock_guard lock(pools.mutex);
    pools.of(size).release(room);
}

struct Node::Listeners {
    std::vector<RefPtr<InputListener>> input;
    std::vector<ListenerId> custom;
};

// Starting with all dirty flags set makes the first visit work out the transform.
Node::Node() : NodeHead(kFlagsDirtyMask, kDefaultCameraFlag), _arrival(nextArrival()) {}

Node::~Node() {
    _running = false;
    unscheduleAllCallbacks();
    removeAllListeners();
    // Children may be retained elsewhere and outlive this node, so their bare parent pointers must
    // not be left behind.
    _forEachChild([](Node* child) { child->_parent = nullptr; });
    // While the children still exist, since these two often point at them.
    _userObject.reset();
    _batchNode.reset();
}

// Walks the live lists, so `function` must not add or remove children of this node.
template <typename Function>
void Node::_forEachChild(Function function) {
    for (Node* child : _protectedChildren) function(child);
    for (Node* child : _children) function(child);
}

template <typename Function>
void Node::_forEachChildSafely(Function function) {
    if (_children.empty() && _protectedChildren.empty()) return;
    // A node whose count is zero is not retained: dropping that one reference would bring the
    // count back to zero in the middle of the walk.
    const RefPtr<Node> alive(getReferenceCount() > 0 ? this : nullptr);
    // The copy keeps the children alive and the loop valid while `function` edits the real lists.
    // Children added meanwhile are not in it, and those removed fail the parent check.
    Children children = _protectedChildren;
    children.insert(children.end(), _children.begin(), _children.end());
    for (Node* child : children) {
        if (child->_parent == this) function(child);
    }
}

// The tree

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder, std::string_view name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that has a parent is about to be refused, so its tag is left alone.
    if (child && !child->_parent) child->_tag = tag;
    _adopt(child, localZOrder, _children);
}

void Node::addProtectedChild(Node* child, int localZOrder) {
    _adopt(child, localZOrder, _protectedChildren);
}

void Node::_adopt(Node* child, int localZOrder, Children& list) {
    if (!base::expect(child && child != this && !child->_parent, "a child must be a node that has no parent")) return;

    // Looking at the last sibling is enough: z 5 after 5 keeps the order, since arrival numbers
    // rise, while z 0 after 5 calls for a sort.
    if (!list.empty() && localZOrder < list.back()->_localZOrder) _childrenUnsorted = true;
    const RefPtr<Node> alive(child);
    list.push_back(alive);
    child->_parent = this;
    // A stamp seen under a former parent could happen to equal the new parent's, and the node
    // would then keep a stale transform.
    child->_parentStampSeen = kNotSeen;
    child->_localZOrder = localZOrder;
    // A fresh number puts a node that is added again after its siblings of equal z.
    child->_arrival = nextArrival();
    child->_isProtected = &list == &_protectedChildren;
    child->_applyNormalizedPosition();
    child->_inheritOpacity();
    child->_inheritColor();

    // Comes last, so that `onEnter` finds the node placed, coloured and in the list. A child that
    // was started on its own is not entered twice.
    if (_running && !child->_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;

    // The child's exit step may remove this node, or the child once more.
    const RefPtr<Node> self(getReferenceCount() > 0 ? this : nullptr);
    const RefPtr<Node> alive(child);
    // If `onExit` removes the child again, the inner call sees `_leaving`, skips the second exit
    // and completes the removal. The outer call then stops at the parent check below.
    if (child->_running && !std::exchange(child->_leaving, true)) {
        child->onExit();
        child->_leaving = false;
    }
    if (cleanup) child->cleanup();
    if (child->_parent != this) return;

    Children& list = child->_isProtected ? _protectedChildren : _children;
    // Searches from the back. `base()` points one past the match, hence `prev`: a match at index 1
    // has its base at 2. The parent check guarantees a match, and `alive` keeps the child for the
    // next line.
    list.erase(std::prev(std::find(list.rbegin(), list.rend(), child).base()));
    child->_parent = nullptr;
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    _forEachChildSafely([this, cleanup](Node* child) {
        // The qualified call goes past any override of `removeChild` in a subclass.
        if (!child->_isProtected) Node::removeChild(child, cleanup);
    });
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!_parent) return;
    if (_isProtected) {
        _parent->Node::removeChild(this, cleanup);
    } else {
        _parent->removeChild(this, cleanup);
    }
}

Scene* Node::getScene() const {
    // Starts at the parent, so a scene that is itself the root gets null, as does a node without a
    // parent.
    Node* root = _parent;
    while (root && root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(root);
}

Node* Node::getChildByTag(int tag) const {
    const auto found = std::ranges::find(_children, tag, [](Node* child) { return child->_tag; });
    return found == _children.end() ? nullptr : found->get();
}

Node* Node::getChildByName(std::string_view name) const {
    const auto found = std::ranges::find_if(_children, [name](Node* child) { return child->_name == name; });
    return found == _children.end() ? nullptr : found->get();
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    // The arrival number stays, so among siblings of equal z the node takes its place by order of
    // adding. The sort itself waits for the next visit.
    _localZOrder = z;
    if (_parent) _parent->_childrenUnsorted = true;
}

bool Node::_drawsBeforeSibling(const Node* a, const Node* b) {
    const auto place = [](const Node* node) {
        // False sorts before true: negative z comes first, then protected before ordinary, then z,
        // then arrival. A protected child of z 5 thus precedes an ordinary one of z 0, but follows
        // an ordinary one of z -1. Visiting and hearing both rely on this order. Arrival numbers
        // differ, so `std::sort` need not be stable.
        return std::tuple(node->_localZOrder >= 0, !node->_isProtected, node->_localZOrder, node->_arrival);
    };
    return place(a) < place(b);
}

void Node::sortAllChildren() {
    if (!std::exchange(_childrenUnsorted, false)) return;
    std::sort(_protectedChildren.begin(), _protectedChildren.end(), _drawsBeforeSibling);
    std::sort(_children.begin(), _children.end(), _drawsBeforeSibling);
}

void Node::setBatchNode(Ref* object) {
    if (!_batchNode) _batchNode = object;
}

// The stage

void Node::onEnter() {
    // Set before the children enter; if one of their handlers takes this node off stage, the check
    // in the loop keeps the remaining ones from entering.
    _running = true;
    resume();
    _forEachChildSafely([this](Node* child) {
        if (_running && !child->_running) child->onEnter();
    });
}

void Node::onExit() {
    _running = false;
    pause();
    _forEachChildSafely([](Node* child) {
        // A child that is leaving is already inside the `onExit` that `removeChild` called.
        if (child->_running && !child->_leaving) child->onExit();
    });
}

void Node::cleanup() {
    // The action manager may hold the last reference.
    const RefPtr<Node> alive(getReferenceCount() > 0 ? this : nullptr);
    stopAllActions();
    unscheduleAllCallbacks();
    _forEachChildSafely([](Node* child) { child->cleanup(); });
}

void Node::pause() {
    _paused = true;
    Scheduler::getInstance()->pauseTarget(this);
    ActionManager::getInstance()->pauseTarget(this);
}

void Node::resume() {
    _paused = false;
    Scheduler::getInstance()->resumeTarget(this);
    ActionManager::getInstance()->resumeTarget(this);
}

// Drawing

bool Node::hasVisibleParents() const {
    return !_parent || (_parent->isVisible() && _parent->hasVisibleParents());
}

void Node::setCameraMask(uint16_t mask, bool applyToChildren) {
    _cameraMask = mask;
    if (applyToChildren) _forEachChild([mask](Node* child) { child->setCameraMask(mask); });
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node keeps its pending flags, so changes made meanwhile are picked up when it shows
    // again.
    if (_visible) visitContent(renderer, processParentFlags(parentTransform, parentFlags));
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags | std::exchange(_pendingFlags, 0);
    // The parent's flags do not tell of moves made while this node was hidden or culled.
    if ((flags & kFlagsDirtyMask) || !_sameParentTransform(parentTransform)) {
        // A change of content size alone also counts as a move. The flags go on to the children,
        // so their transforms are worked out anew too.
        flags |= kFlagTransformDirty;
        _rememberParentTransform(parentTransform);
        _modelViewTransform = parentTransform * getNodeToParentTransform();
        // The stamp wraps to 0, and restarts at 2 because 0 and 1 are marks, not stamps.
        if (++_modelViewStamp == 0) {
            // Once in four billion: the count starts again, and no child may take a new stamp for one it saw long ago.
            _modelViewStamp = kFirstStamp;
            _forEachChild([](Node* child) { child->_parentStampSeen = kNotSeen; });
        }
    }
    return flags;
}

bool Node::_sameParentTransform(const Mat4& parentTransform) const {
    // The address tells whether the parent passed its own matrix, and then stamps suffice. If this
    // node saw 7 and the parent now has 8, the parent moved while this node was not visited.
    if (_parent && &parentTransform == &_parent->_modelViewTransform) {
        return _parentStampSeen >= kFirstStamp && _parentStampSeen == _parent->_modelViewStamp;
    }
    // For a foreign matrix the bytes are compared. Equal values with different bits, such as 0 and
    // -0, only cost a recalculation.
    return _parentStampSeen == kSawOtherTransform &&
           std::memcmp(&parentTransform, &_visitedParentTransform, sizeof(Mat4)) == 0;
}

void Node::_rememberParentTransform(const Mat4& parentTransform) {
    if (_parent && &parentTransform == &_parent->_modelViewTransform) {
        _parentStampSeen = _parent->_modelViewStamp;
    } else {
        // The matrix is copied only here, where no stamp can stand for it.
        _parentStampSeen = kSawOtherTransform;
        _visitedParentTransform = parentTransform;
    }
}

void Node::_prefetchForVisit() const {
    // The second line is the bases' and is not read, but skipping it is slower: nodes made one after another lie one
    // after another, and the lines of a run read as one stream.
    const auto* head = reinterpret_cast<const char*>(this);
    prefetchLines(this, 0, (reinterpret_cast<const char*>(&_parentStampSeen) - head) / kCacheLine);
}

void Node::visitContent(Renderer* renderer, uint32_t flags) {
    // The loop below asks two places ahead, so the first two children need asking for here.
    for (size_t i = 0; i < kVisitAhead && i < _children.size(); ++i) _children[i]->_prefetchForVisit();
    if (_childrenUnsorted) sortAllChildren();
    // By index, because a node may add children while it is visited.
    const auto visitRun = [&](const Children& list, size_t index, bool negativeOnly) {
        // Stopping at the first z that is not negative relies on the sorted order. For z of -2,
        // -1, 0, 3 the first run returns 2, and the second goes on from there after the node has
        // drawn itself.
        for (; index < list.size() && (!negativeOnly || list[index]->_localZOrder < 0); ++index) {
            if (index + kVisitAhead < list.size()) list[index + kVisitAhead]->_prefetchForVisit();
            list[index]->visit(renderer, _modelViewTransform, flags);
        }
        return index;
    };
    const size_t protectedBelow = visitRun(_protectedChildren, 0, true);
    const size_t below = visitRun(_children, 0, true);
    // The mask holds back only the node's own drawing; its children are visited regardless and
    // check their own masks.
    if (_cameraMask & kDefaultCameraFlag) draw(renderer, _modelViewTransform, flags);
    visitRun(_protectedChildren, protectedBelow, false);
    visitRun(_children, below, false);
}

void Node::setProgramState(ProgramState* state) {
    _programState = state;
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    _inheritOpacity();
}

void Node::_inheritOpacity() {
    // Without cascading the parent counts as 255, which leaves the node's own opacity as it is.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiplied(_realOpacity, parentOpacity);
    updateColor();
    // The children read `_displayedOpacity` back from this node, so it must be set before they are
    // called. Without cascading they do not depend on it.
    if (_cascadeOpacityEnabled) _forEachChild([](Node* child) { child->_inheritOpacity(); });
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (std::exchange(_cascadeOpacityEnabled, enabled) == enabled) return;
    // Needed in both directions: switching off takes this node's share out of the children again.
    _forEachChild([](Node* child) { child->_inheritOpacity(); });
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    _inheritColor();
}

void Node::_inheritColor() {
    updateDisplayedColor(_parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::kWhite);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {multiplied(_realColor.r, parentColor.r), multiplied(_realColor.g, parentColor.g),
                       multiplied(_realColor.b, parentColor.b)};
    updateColor();
    // Each child pulls the colour from its parent, so `_displayedColor` has to be settled by now.
    if (_cascadeColorEnabled) _forEachChild([](Node* child) { child->_inheritColor(); });
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (std::exchange(_cascadeColorEnabled, enabled) == enabled) return;
    _forEachChild([](Node* child) { child->_inheritColor(); });
}

// Actions

Action* Node::runAction(Action* action) {
    // Off stage the action starts paused, and `onEnter` sets it going through `resume`.
    ActionManager::getInstance()->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    ActionManager::getInstance()->removeAction(action, this);
}
void Node::stopActionByTag(int tag) {
    ActionManager::getInstance()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    ActionManager::getInstance()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    ActionManager::getInstance()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return ActionManager::getInstance()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::getInstance()->getNumberOfRunningActionsInTarget(this);
}

// Timers

void Node::scheduleUpdate(int priority) {
    Scheduler::getInstance()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, priority, !_running, this);
}

void Node::schedule(std::string_view key, Scheduler::Callback callback, float interval) {
    schedule(key, std::move(callback), Scheduler::Timing{.interval = interval});
}

void Node::schedule(std::string_view key, Scheduler::Callback callback, Scheduler::Timing timing) {
    // Whatever the caller put in these two fields is overwritten: the stage decides whether the
    // timer starts paused, and the node is its holder.
    timing.paused = !_running;
    timing.holder = this;
    Scheduler::getInstance()->schedule(this, key, std::move(callback), timing);
}

void Node::scheduleOnce(std::string_view key, Scheduler::Callback callback, float delay) {
    Scheduler::getInstance()->schedule(this, key, std::move(callback),
                                       {.repeat = 0, .delay = delay, .paused = !_running, .holder = this});
}

void Node::unscheduleUpdate() {
    Scheduler::getInstance()->unscheduleUpdate(this);
}
void Node::unschedule(std::string_view key) {
    Scheduler::getInstance()->unschedule(this, key);
}
bool Node::isScheduled(std::string_view key) const {
    return Scheduler::getInstance()->isScheduled(this, key);
}
void Node::unscheduleAllCallbacks() {
    Scheduler::getInstance()->unscheduleAll(this);
}

// Listeners

Node::Listeners& Node::_ownListeners() {
    // Made on first use, so a node without listeners carries just a null pointer.
    if (!_listeners) _listeners = std::make_unique<Listeners>();
    return *_listeners;
}

void Node::addInputListener(InputListener* listener) {
    if (!base::expect(listener && !listener->getNode(), "an input listener belongs to one node")) return;
    // The node's list takes the counted reference before the dispatcher gets its bare pointer.
    _ownListeners().input.emplace_back(listener);
    listener->_attach(this);
}

void Node::removeInputListener(InputListener* listener) {
    if (!listener || listener->getNode() != this) return;
    // The caller may pass a pointer that only the node's list keeps alive, so it is held until the
    // erase is done.
    const RefPtr<InputListener> alive(listener);
    listener->_detach();
    std::erase(_listeners->input, listener);
}

ListenerId Node::addCustomListener(std::string_view name, EventDispatcher::Listener listener) {
    const ListenerId id =
        EventDispatcher::getInstance()->addListener(name, retaining(this, std::move(listener)), *this);
    return _ownListeners().custom.emplace_back(id);
}

void Node::removeCustomListener(ListenerId id) {
    // An id that this node did not register is ignored, so one node cannot remove another's
    // listener.
    if (_listeners && std::erase(_listeners->custom, id) > 0) EventDispatcher::getInstance()->removeListener(id);
}

void Node::removeAllListeners() {
    // Taking the lists out first leaves the node with none while they are being dismantled. The
    // references go when the function returns, after the listeners are detached.
    const std::unique_ptr<Listeners> listeners = std::move(_listeners);
    if (!listeners) return;
    for (InputListener* listener : listeners->input) listener->_detach();
    for (ListenerId id : listeners->custom) EventDispatcher::getInstance()->removeListener(id);
}

bool Node::hearsBefore(const ListenerOwner& other) const {
    // What is drawn later lies on top, and hears first.
    const Node* mine = this;
    const Node* theirs = dynamic_cast<const Node*>(&other);
    // Neither goes first when the other owner is no node or is this very node.
    if (!theirs || theirs == this) return false;
    if (_globalZOrder != theirs->_globalZOrder) return _globalZOrder > theirs->_globalZOrder;

    // The deeper node climbs to the other's level: depths 5 and 3 give a lead of 2, so `mine`
    // rises two steps.
    int lead = depthOf(mine) - depthOf(theirs);
    for (; lead > 0; --lead, mine = mine->_parent) {
        // The other node is an ancestor. This one lies above it if the branch it hangs from is
        // drawn after that ancestor, that is, has a z of 0 or more.
        if (mine->_parent == theirs) return mine->_localZOrder >= 0;
    }
    for (; lead < 0; ++lead, theirs = theirs->_parent) {
        // The mirror case: this node is the ancestor, and hears first only if the other's branch
        // is drawn before it.
        if (theirs->_parent == mine) return theirs->_localZOrder < 0;
    }
    // Both climb until they are siblings. In separate trees they stop at the two roots, whose
    // parents are both null, and the roots are then compared.
    while (mine->_parent != theirs->_parent) {
        mine = mine->_parent;
        theirs = theirs->_parent;
    }
    // The arguments are swapped because the later drawn of the two hears first.
    return _drawsBeforeSibling(theirs, mine);
}

}  // namespace engine
