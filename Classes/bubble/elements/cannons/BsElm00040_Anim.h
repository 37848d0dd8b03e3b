#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The line blaster: it has timelines for each way that it points, and for each swing between two.
class BsElm00040_Anim : public BsElmAnimNode {
public:
    enum Direction { Left, LeftTop, RightTop, Right };

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    /// "lt", "rt" and "r"; any other text points left.
    static Direction _getDirection(const std::string& name);
    /// The word that names its timelines; that of left for a value outside the four.
    static const char* _getDirectionAnimName(Direction direction);

    Direction _shown = Left;
};
