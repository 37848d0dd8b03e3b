#pragma once

#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

/// The home shortcut to the weekend box, which a scene places as a press-scaling button. This game has no weekend box
/// to open, so the shortcut never asks to be shown in a column, as a plain layer there would not be either.
class WeekendBoxShortcut : public QCoreBtnScale, public HomeBtnProtocol {
public:
    bool isShow() override { return false; }
};

using WeekendBoxShortcutLoader = sandove::LoaderOf<WeekendBoxShortcut>;
