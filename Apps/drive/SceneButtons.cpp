/*
 * Walks the scene tree depth first and maps names to the enabled controls. A hidden node cuts off
 * its whole branch, while a disabled control is only skipped itself and its children are still
 * visited.
 */
#include "drive/SceneButtons.h"

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace drive {
namespace {

using engine::Node;

// Asks the nearest enclosing layer first, then those further out; empty when none knows the node.
std::string outletNameOf(const Node& node) {
    for (const Node* ancestor = node.getParent(); ancestor; ancestor = ancestor->getParent()) {
        const auto* layer = dynamic_cast<const QCoreLayer*>(ancestor);
        if (std::string name = layer ? layer->getOutletNameByNode(&node) : ""; !name.empty()) return name;
    }
    return {};
}

void collect(Node& node, Driver::Buttons& buttons) {
    if (!node.isVisible()) return;
    if (const auto* control = dynamic_cast<engine::Control*>(&node); control && control->isEnabled()) {
        std::string outlet = outletNameOf(node);
        if (outlet.empty() && dynamic_cast<QCoreLayer*>(node.getParent())) outlet = outletNameOf(*node.getParent());
        for (const std::string& name : {outlet, node.getName()}) {
            if (!name.empty()) buttons[name] = &node;
        }
    }
    // Children must be in drawing order here: a later control overwrites an earlier one of the
    // same name, which leaves the topmost.
    node.sortAllChildren();
    for (const auto& child : node.getChildren()) collect(*child, buttons);
}

}  // namespace

Driver::Buttons findSceneButtons(Node* root) {
    Driver::Buttons buttons;
    if (root) collect(*root, buttons);
    return buttons;
}

}  // namespace drive
