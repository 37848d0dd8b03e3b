#pragma once

#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

/// The home shortcut to the level box, which a scene places as a press-scaling button. This game has no level box to
/// open, so the shortcut never asks to be shown in a column, as a plain layer there would not be either.
class LevelBoxShortcut : public QCoreBtnScale, public HomeBtnProtocol {
public:
    bool isShow() override { return false; }
};

using LevelBoxShortcutLoader = sandove::LoaderOf<LevelBoxShortcut>;
