#pragma once

#include "sandove/loaders/NodeLoaderLibrary.h"

/// The loaders of scenes that embed the game's own widgets.
class QCoreHelper {
public:
    /// A new, autoreleased library: the default loaders, and one for each widget class.
    static sandove::NodeLoaderLibrary* getNodeLoaderLibrary();
};
