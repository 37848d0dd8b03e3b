#pragma once

#include <vector>

#include "bubble/board/BsElementParams.h"

class BsElementObj;

/// What a kind changes about its own element while it is being created.
struct BsPropertyOverride {
    BsAttributeMap attributes;
    bool overrideOccArea = false;
    std::vector<engine::Vec2> occArea;

    void setAttribute(const std::string& name, BsValue value, bool enabled = true) {
        attributes[name] = {enabled, std::move(value)};
    }
    void setOccArea(std::vector<engine::Vec2> offsets) {
        overrideOccArea = true;
        occArea = std::move(offsets);
    }
};

/// The rules of an element kind. It reads the board freely, but changes it only through its answers.
class BsElementInterface {
public:
    virtual ~BsElementInterface() = default;

    virtual void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) = 0;
    virtual BsEventReturn processEvent(BsEventType /*type*/, float /*time*/, const BsValue& /*data*/) { return {}; }
    virtual void onDestroy(BsEventType /*type*/, float /*time*/, const BsValue& /*data*/,
                           const BsEventReturn& /*answer*/) {}
};

/// The picture of an element, as the element sees it.
class BsElementAnimationInterface {
public:
    virtual ~BsElementAnimationInterface() = default;

    virtual void onElementBinded(BsElementObj* /*element*/) {}
    /// The element is being freed, alone or with its board. A view that ends first calls `bindAnimation(nullptr)`.
    virtual void onElementFreed() {}
    /// The element is freed right after this call.
    virtual void onElementDestroy(BsElementObj* /*element*/, BsEventType /*type*/, float /*time*/,
                                  const BsValue& /*data*/, const BsEventReturn& /*answer*/) {}
    /// The answer's results have been applied; an element that it destroys still exists.
    virtual void onEventResponsed(BsElementObj* /*element*/, BsEventType /*type*/, float /*time*/,
                                  const BsValue& /*data*/, const BsEventReturn& /*answer*/) {}
    /// The game names other pictures for the colours now, as it does in colour-blind mode: a view that shows
    /// coloured bubbles paints them again.
    virtual void onSkinsChanged() {}
};
