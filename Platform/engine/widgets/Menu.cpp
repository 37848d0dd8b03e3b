/*
 * Turns one finger's touch into the selection and activation of the menu's item children. A touch
 * is taken only when it begins on an item that can be hit; after that, each move selects whatever
 * lies under the finger, which may be nothing. Lifting clears the selection first and then
 * activates the item that held it.
 */
#include "engine/widgets/Menu.h"

#include "engine/scene/Touch.h"

namespace engine {

Menu* Menu::create() {
    return engine::create<Menu>();
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setTouchEnabled(true);
    return true;
}

void Menu::onExit() {
    onTouchCancelled(nullptr, nullptr);
    Layer::onExit();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !isVisible() || !hasVisibleParents()) return false;
    select(findItem(touch));
    _tracking = _selected != nullptr;
    return _tracking;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_tracking) select(findItem(touch));
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    // Kept here because the cancel on the next line empties _selected.
    const RefPtr<MenuItem> item = _selected;
    onTouchCancelled(touch, event);
    if (item) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    select(nullptr);
    _tracking = false;
}

MenuItem* Menu::findItem(const Touch* touch) {
    sortAllChildren();
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    // Walked from the back of the sorted children, so that where items overlap the last one wins.
    for (auto child = getChildren().rbegin(); child != getChildren().rend(); ++child) {
        auto* item = dynamic_cast<MenuItem*>(child->get());
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().contains(point)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == _selected) return;
    if (_selected) _selected->setSelected(false);
    _selected = item;
    if (item) item->setSelected(true);
}

}  // namespace engine
