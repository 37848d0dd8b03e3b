#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/InputListener.h"

namespace engine {

/// Receives what is typed while it has the keyboard. It gives the keyboard up before it dies.
class TextInputDelegate {
public:
    /// UTF-8. The return key arrives as "\n".
    virtual void insertText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    /// It no longer has the keyboard.
    virtual void textInputEnded() {}

protected:
    ~TextInputDelegate() = default;
};

/// Takes the host's touches, keys and typing to the listeners of the nodes on stage, topmost node first; the listeners
/// of one node hear in the order of adding. A handler may add and remove any listener or node.
class InputDispatcher {
public:
    static InputDispatcher* getInstance();

    /// Points are in design units from the top left. A touch that has not begun is ignored.
    void touchBegan(int id, const Vec2& point);
    void touchMoved(int id, const Vec2& point);
    void touchEnded(int id, const Vec2& point);
    void cancelTouch(int id);
    void cancelAllTouches();
    bool isTouchDown(int id) const { return _touches.contains(id); }
    /// The mouse wheel turned with the pointer at `point`, as a finger dragged by `distance` from there would be. Both
    /// in design units from the top left.
    void wheelTurned(const Vec2& point, const Vec2& distance);

    void keyPressed(KeyCode key) { _dispatchKey(key, &KeyboardListener::onKeyPressed); }
    void keyReleased(KeyCode key) { _dispatchKey(key, &KeyboardListener::onKeyReleased); }

    /// Gives the keyboard to the delegate, taking it from whichever has it.
    void beginTextInput(TextInputDelegate* delegate);
    /// Does nothing unless the delegate has the keyboard.
    void endTextInput(TextInputDelegate* delegate);
    TextInputDelegate* getTextInputDelegate() const { return _textDelegate; }
    void insertText(std::string_view text);
    void deleteBackward();

private:
    friend class InputListener;

    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimants;
    };

    InputDispatcher() = default;

    /// The listeners of one kind that hear events now, in their order.
    template <typename Listener>
    std::vector<RefPtr<Listener>> _audience() const;
    /// Calls one handler of a listener, if it has that handler and still listens.
    template <typename Result, typename Subject>
    static Result _call(const InputListener& listener, std::function<Result(Subject, Event*)> handler, Subject subject,
                        Event& event);
    void _dispatchKey(KeyCode key, KeyboardListener::Handler KeyboardListener::*handler);

    std::vector<InputListener*> _listeners;
    /// Shared, so that a handler may cancel the touch that it is handling.
    std::map<int, std::shared_ptr<ActiveTouch>> _touches;
    TextInputDelegate* _textDelegate = nullptr;
};

}  // namespace engine
