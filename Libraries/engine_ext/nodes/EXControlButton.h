#pragma once

#include "engine/widgets/PushControl.h"

/// The button of the older scene files. It draws nothing: its children are what is seen, and a press zooms them.
class EXControlButton : public engine::PushControl {
public:
    static EXControlButton* create() { return engine::create<EXControlButton>(); }
};
