#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A shop scene's list of items: a layer of its own class, so that a scene may name it as its root or a node, which
/// then behaves exactly as a plain layer of the same file does. It adds no behaviour.
class ShopItems : public QCoreLayer {
public:
    static ShopItems* create() { return engine::create<ShopItems>(); }
};

using ShopItemsLoader = sandove::LoaderOf<ShopItems>;
