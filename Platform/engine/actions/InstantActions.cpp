/*
 * The effects happen in update, which ignores progress, so calling it twice carries them out
 * twice.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    _target->setVisible(true);
}

void Hide::update(float) {
    _target->setVisible(false);
}

void RemoveSelf::update(float) {
    _target->removeFromParentAndCleanup(_cleanup);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (_function) _function();
}

void CallFuncN::update(float) {
    if (_function) _function(_target);
}

}  // namespace engine
