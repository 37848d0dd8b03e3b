#pragma once

#include "bubble/board/BsCreatorTable.h"
#include "bubble/board/BsEvent.h"
#include "engine/actions/ActionInterval.h"

class BsBoardLayerInterface;

/// What a builder gets beside the description of its animation.
struct BsActionRunData {
    engine::Node* node = nullptr;
    BsBoardLayerInterface* boardLayer = nullptr;
    int instanceId = 0;
    int animLevel = 0;
};

/// Turns the animations that logic asks for into engine actions, by action id. The level registers the builders.
class BsActionFactory
    : public BsCreatorTable<engine::ActionInterval*(const BsActionAnimation&, const BsActionRunData&)> {
public:
    using RunData = BsActionRunData;

    static BsActionFactory* getInstance() {
        static auto* instance = new BsActionFactory;
        return instance;
    }

    /// Null when the id has no builder.
    engine::ActionInterval* createAction(const BsActionAnimation& animation, const RunData& data) const {
        return _create(animation.id, animation, data);
    }
};
