/*
 * Delivers touches, wheel turns, keys and text. A touch is offered to the listeners in order when
 * it begins, and those that claim it are the ones its moves, end or cancellation go to; nobody
 * joins later. Handlers may silence listeners or cancel touches while a dispatch runs, so
 * audiences are copies, references are held, and _call checks again before each call. Text
 * bypasses all this and goes to a single delegate.
 */
#include "engine/scene/InputDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

InputDispatcher* InputDispatcher::getInstance() {
    static auto* instance = new InputDispatcher;
    return instance;
}

template <typename Listener>
std::vector<RefPtr<Listener>> InputDispatcher::_audience() const {
    std::vector<RefPtr<Listener>> audience;
    for (InputListener* candidate : _listeners) {
        auto* listener = dynamic_cast<Listener*>(candidate);
        if (listener && listener->isListening()) audience.emplace_back(listener);
    }
    std::stable_sort(audience.begin(), audience.end(),
                     [](Listener* a, Listener* b) { return a->getNode()->hearsBefore(*b->getNode()); });
    return audience;
}

template <typename Result, typename Subject>
Result InputDispatcher::_call(const InputListener& listener, std::function<Result(Subject, Event*)> handler,
                              Subject subject, Event& event) {
    // An earlier handler of the same dispatch may have silenced this listener; for a touch the
    // default result then means not claimed.
    if (!handler || !listener.isListening()) return Result();
    // The handler is a copy and the node is held, so both outlast a call that replaces the one or
    // drops the other.
    const RefPtr<Node> alive(listener.getNode());
    event._currentTarget = alive;
    return handler(subject, &event);
}

void InputDispatcher::touchBegan(int id, const Vec2& point) {
    // If the id is still down, its old claimants hear a cancellation before the new touch starts.
    cancelTouch(id);
    const auto active = _touches[id] = std::make_shared<ActiveTouch>();
    active->touch.setTouchInfo(id, point.x, point.y);

    Event event;
    for (const auto& listener : _audience<TouchListener>()) {
        const bool claimed = _call(*listener, listener->onTouchBegan, &active->touch, event);
        if (claimed) active->claimants.push_back(listener);
        // Swallowing counts only with a claim: a swallowing listener that answers false lets the
        // touch go on.
        if (event.isStopped() || (claimed && listener->isSwallowTouches())) break;
    }
}

void InputDispatcher::touchMoved(int id, const Vec2& point) {
    if (!isTouchDown(id)) return;
    // This share keeps the touch alive when a handler cancels it; the test after the call then
    // ends the loop.
    const auto active = _touches[id];
    active->touch.setTouchInfo(id, point.x, point.y);

    Event event;
    for (const auto& listener : active->claimants) {
        _call(*listener, listener->onTouchMoved, &active->touch, event);
        if (!isTouchDown(id) || event.isStopped() || (listener->isListening() && listener->isSwallowTouches())) break;
    }
}

void InputDispatcher::touchEnded(int id, const Vec2& point) {
    // Taken out of the table first, so that a handler that cancels touches does not reach this one
    // again.
    const auto entry = _touches.extract(id);
    if (!entry) return;
    ActiveTouch& active = *entry.mapped();
    active.touch.setTouchInfo(id, point.x, point.y);

    // Claimants below one that has since begun to swallow must still learn that the touch is over.
    Event event;
    bool swallowed = false;
    for (const auto& listener : active.claimants) {
        // Read before the call, since a listener that stops listening in its handler still
        // swallows. Of claimants A, B and C with B swallowing, A and B get the end and C a
        // cancellation.
        const bool wasListening = listener->isListening();
        _call(*listener, swallowed ? listener->onTouchCancelled : listener->onTouchEnded, &active.touch, event);
        swallowed |= event.isStopped() || (wasListening && listener->isSwallowTouches());
    }
}

void InputDispatcher::cancelTouch(int id) {
    const auto entry = _touches.extract(id);
    if (!entry) return;
    Event event;
    for (const auto& listener : entry.mapped()->claimants) {
        _call(*listener, listener->onTouchCancelled, &entry.mapped()->touch, event);
    }
}

// Looks up the first entry afresh each time, as a handler may change the table.
void InputDispatcher::cancelAllTouches() {
    while (!_touches.empty()) cancelTouch(_touches.begin()->first);
}

namespace {

/// Whether a swallowing listener of this node would keep a finger at that world point from the nodes below.
bool blocksTouchesAt(const Node& node, const Vec2& point) {
    if (!node.isVisible() || !node.hasVisibleParents()) return false;
    const Size& size = node.getContentSize();
    // A node without a size blocks everywhere.
    return size.width <= 0 || size.height <= 0 || Rect({}, size).contains(node.convertToNodeSpace(point));
}

}  // namespace

void InputDispatcher::wheelTurned(const Vec2& point, const Vec2& distance) {
    constexpr int kWheelTouch = -1;
    Touch touch;
    touch.setTouchInfo(kWheelTouch, point.x, point.y);
    // The turn is posed as a touch that goes from `point` by `distance`; it never enters _touches.
    touch.setTouchInfo(kWheelTouch, point.x + distance.x, point.y + distance.y);

    Event event;
    for (const auto& listener : _audience<TouchListener>()) {
        if (listener->onWheel) {
            if (_call(*listener, listener->onWheel, &touch, event) || event.isStopped()) return;
        } else if (listener->isSwallowTouches() && listener->onTouchBegan &&
                   blocksTouchesAt(*listener->getNode(), touch.getStartLocation())) {
            // With no wheel handler of its own, such a listener still shields the nodes below it
            // from the wheel.
            return;
        }
    }
}

void InputDispatcher::_dispatchKey(KeyCode key, KeyboardListener::Handler KeyboardListener::*handler) {
    Event event;
    for (const auto& listener : _audience<KeyboardListener>()) {
        _call(*listener, listener.get()->*handler, key, event);
        if (event.isStopped()) break;
    }
}

void InputDispatcher::beginTextInput(TextInputDelegate* delegate) {
    if (delegate == _textDelegate) return;
    // The old delegate is told before the new one takes its place; with null, input just ends.
    endTextInput(_textDelegate);
    _textDelegate = delegate;
}

void InputDispatcher::endTextInput(TextInputDelegate* delegate) {
    // Cleared before the call, so a delegate that ends input again from there finds nothing to
    // end. A delegate that is not the current one changes nothing.
    if (delegate && delegate == _textDelegate) std::exchange(_textDelegate, nullptr)->textInputEnded();
}

void InputDispatcher::insertText(std::string_view text) {
    if (_textDelegate) _textDelegate->insertText(text);
}

void InputDispatcher::deleteBackward() {
    if (_textDelegate) _textDelegate->deleteBackward();
}

}  // namespace engine
