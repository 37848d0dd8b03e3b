#pragma once

#include "bubble/board/BsElmBase.h"

/// The splitter. It takes a blast or a match in its bubble's place, and hops onto two plain neighbours.
class BsElm20006 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _split(BsEventReturn& answer) const;
};
