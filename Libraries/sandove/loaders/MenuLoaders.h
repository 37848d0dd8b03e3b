#pragma once

#include "sandove/loaders/LayerLoaders.h"

namespace sandove {

/// Loads menus, which start with no size.
class MenuLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
};

/// The base of the loaders of menu items.
class MenuItemLoader : public NodeLoader {
protected:
    void onHandlePropTypeBlock(const Property& property, const std::optional<BlockData>& value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
};

/// Loads menu items that show a picture for each state.
class MenuItemImageLoader : public MenuItemLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
};

}  // namespace sandove
