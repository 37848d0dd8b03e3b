#pragma once

#include "drive/Driver.h"

namespace drive {

/// The visible, enabled controls at and below the node, each under its outlet's name and its selector's name. A control
/// that is no outlet goes by the name of the widget that it is a child of. Where names repeat, the topmost one wins.
Driver::Buttons findSceneButtons(engine::Node* root);

}  // namespace drive
