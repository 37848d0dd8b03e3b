#pragma once

#include <string>
#include <vector>

#include "bubble/board/view/BsElmAnimNode.h"

/// The flat picture of a plain bubble, in one colour or in two halves.
class BsElm00001_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _refreshUI(int fromColour, int toColour, bool idle);
    void _setColor(const char* leftOutlet, const char* rightOutlet, int color);
    /// The frames of the left and the right half; none for fewer than two colours.
    std::vector<std::string> _getSpriteName(int color, bool negative) const;
    /// In the lowest colour of the mask.
    void _playBurst(int color) const;

    int _shownColor = 0;
};
