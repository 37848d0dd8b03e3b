#pragma once

#include <memory>
#include <set>

#include "bubble/board/BsEvent.h"

class BsElementInterface;
class BsElementObj;

/// What the board asks of its owner and tells it.
class BsBoardInterface {
public:
    virtual ~BsBoardInterface() = default;

    /// The queue ran dry during this update.
    virtual void onBoardEventQueueCleared() = 0;
    /// The logic of a new element; null for an unknown kind.
    virtual std::unique_ptr<BsElementInterface> createElementDelegate(int tid) = 0;
    /// The element exists but is not yet part of its bubble. This is where a view is bound.
    virtual void onElementObjCreated(BsElementObj* element) = 0;
    /// The element is about to be removed because of its answer to this event.
    virtual void onElementObjDestroyed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                                       const BsEventReturn& answer) = 0;
    virtual void onGridOccChaned(const std::set<int>& grids) = 0;
};
