#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A widget of the shop that a scene may name, as its root or as a node: a layer of its own class that behaves exactly
/// as a plain layer of the same file does, and adds no behaviour.
class ShopItems : public QCoreLayer {
public:
    static ShopItems* create() { return engine::create<ShopItems>(); }
};

using ShopItemsLoader = sandove::LoaderOf<ShopItems>;
