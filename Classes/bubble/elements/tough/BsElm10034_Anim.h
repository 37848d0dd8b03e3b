#pragma once

#include <string_view>

#include "bubble/board/view/BsElmAnimNode.h"

/// The giant bubble in its three- or seven-cell look, painted in its colour; it blends into each new one.
class BsElm10034_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override { _paint("to", _shownColor); }

private:
    /// Gives every sprite under that outlet the bubble picture of a colour.
    void _paint(std::string_view outlet, int color) const;

    bool _small = true;
    int _shownColor = 0;
};
