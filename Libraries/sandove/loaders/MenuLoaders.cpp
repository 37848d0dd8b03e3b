#include "sandove/loaders/MenuLoaders.h"

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"

namespace sandove {

using namespace engine;

Node* MenuLoader::createNode(Node*, VUZReader&) {
    auto* menu = Menu::create();
    if (menu) menu->setContentSize({});
    return menu;
}

void MenuItemLoader::onHandlePropTypeBlock(const Property& property, const std::optional<BlockData>& value) {
    if (property.name != "block") return NodeLoader::onHandlePropTypeBlock(property, value);
    if (value) property.as<MenuItem>().setCallback(bindSelector(value->target, value->selector));
}

void MenuItemLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "isEnabled") return property.as<MenuItem>().setEnabled(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

Node* MenuItemImageLoader::createNode(Node*, VUZReader&) {
    return MenuItemImage::create();
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    using Setter = void (MenuItemImage::*)(SpriteFrame*);
    const Setter set = property.name == "normalSpriteFrame"     ? &MenuItemImage::setNormalSpriteFrame
                       : property.name == "selectedSpriteFrame" ? &MenuItemImage::setSelectedSpriteFrame
                       : property.name == "disabledSpriteFrame" ? &MenuItemImage::setDisabledSpriteFrame
                                                                : nullptr;
    if (!set) return MenuItemLoader::onHandlePropTypeSpriteFrame(property, value);
    if (value) (property.as<MenuItemImage>().*set)(value);
}

}  // namespace sandove
