#pragma once

#include <functional>
#include <vector>

#include "bubble/data/ItemProp.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"

class MHomeLayer;
class QCoreLayer;

/// The card that presents a booster granted on reaching its unlock level: its picture, name and count; on
/// "continue" the copies burst out of the card and fly into the home screen's level button, which shakes at each.
class Props_Guide : public engine::Layer {
public:
    using Action = std::function<void()>;

    /// Null, after a log line, when its scenes cannot be built or lack a node that it needs.
    static Props_Guide* create(MHomeLayer* home, ItemProp item, int count, engine::Vec2 flyTarget) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<Props_Guide>(home, item, count, flyTarget); });
    }
    using Layer::init;
    bool init(MHomeLayer* home, ItemProp item, int count, engine::Vec2 flyTarget);

    void show(Action onEnd);
    int getArrived() const { return _arrived; }

    void _clickContinue(engine::Ref*, engine::Control::EventType);
    void _showReward();
    void _onFlyEnd();

private:
    void _finish();

    MHomeLayer* _home = nullptr;
    Action _onEnd;
    QCoreLayer* _main = nullptr;
    QCoreLayer* _slots = nullptr;
    ItemProp _item = ItemProp_None;
    int _count = 1;
    engine::Vec2 _flyTarget;
    int _arrived = 0;
    std::vector<engine::Node*> _icons;
};
