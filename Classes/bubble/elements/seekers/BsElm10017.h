#pragma once

#include "bubble/elements/seekers/BsElm00024.h"

/// The air strike. Hit, it waits for the board to be quiet and then drops a bomb on every visible bubble of the shot's
/// colour, or of a colour that it draws when an explosion set it off. Its bombs fall slower than the blaster's shots.
class BsElm10017 : public BsElm00024 {
public:
    /// Board units a second.
    static constexpr float kBombSpeed = 300;

    BsElm10017() : BsElm00024(kBombSpeed) {}
};
