/*
 * Enters a listener in the dispatcher's list when a node takes it and strikes it out on removal;
 * the list holds bare pointers, so `_detach` has to run before the listener dies.
 */
#include "engine/scene/InputListener.h"

#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

bool InputListener::isListening() const {
    return _enabled && _node && _node->isListening();
}

void InputListener::_attach(Node* node) {
    _node = node;
    InputDispatcher::getInstance()->_listeners.push_back(this);
}

void InputListener::_detach() {
    _node = nullptr;
    std::erase(InputDispatcher::getInstance()->_listeners, this);
}

}  // namespace engine
