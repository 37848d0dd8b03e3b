#pragma once

#include "engine/scene/Layer.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

/// A layer whose MenuItem children are selected while a finger is on them and activated when it lifts there.
class Menu : public Layer {
public:
    static Menu* create();

    bool init() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    MenuItem* findItem(const Touch* touch);
    void select(MenuItem* item);

    RefPtr<MenuItem> _selected;
    bool _tracking = false;
};

}  // namespace engine
