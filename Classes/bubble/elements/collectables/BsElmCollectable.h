#pragma once

#include <set>

#include "bubble/board/BsElmBase.h"

/// An item for the level's task. The events that collect it destroy it, and the game hears when its flight to the task
/// icon will be over.
class BsElmCollectable : public BsElmBase {
public:
    static constexpr char kFinishedMethod[] = "动画完成时刻";

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) final;

protected:
    /// `keepTime`: how long the view stays once the item is gone; `finishedAfter`: from then to the flight's end.
    BsElmCollectable(std::set<BsEventType> collectedBy, float keepTime, float finishedAfter)
        : _collectedBy(std::move(collectedBy)), _keepTime(keepTime), _finishedAfter(finishedAfter) {}

    /// Whether it follows its bubble to another cell; a large item stays where it is.
    virtual bool movesWithItsBubble() const { return true; }
    /// What a kind does beyond being collected.
    virtual void processOther(BsEventType, float, const BsValue&, BsEventReturn&) {}

private:
    std::set<BsEventType> _collectedBy;
    float _keepTime;
    float _finishedAfter;
};
