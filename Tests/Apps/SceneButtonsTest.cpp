/*
 * Builds a small tree of layers and controls, registers each under an outlet name, and compares
 * the map of buttons found in it with the expected one.
 */
#include "drive/SceneButtons.h"

#include <gtest/gtest.h>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace {

using namespace engine;

template <typename T>
T* addOutlet(QCoreLayer* layer, const std::string& name) {
    T* node = create<T>();
    layer->addChild(node);
    layer->onAssignVUZMemberVariable(layer, name, node);
    return node;
}

TEST(SceneButtons, AreTheVisibleEnabledControlsByOutletAndSelector) {
    auto* screen = create<QCoreLayer>();
    addOutlet<Control>(screen, "close");
    addOutlet<Control>(screen, "locked")->setEnabled(false);
    auto* hidden = addOutlet<QCoreLayer>(screen, "hidden");
    // Only the layer is hidden; "secret" itself stays visible and enabled, yet must be left out.
    hidden->setVisible(false);
    addOutlet<Control>(hidden, "secret");
    auto* widgetButton = addOutlet<Control>(addOutlet<QCoreLayer>(screen, "widget"), "");
    auto* popupClose = addOutlet<Control>(addOutlet<QCoreLayer>(screen, "popup"), "close");
    popupClose->setName("onClose");

    // The popup's "close" takes the key from the screen's own, and its node name gives it a second
    // key.
    const drive::Driver::Buttons expected{{"close", popupClose}, {"onClose", popupClose}, {"widget", widgetButton}};
    EXPECT_EQ(drive::findSceneButtons(screen), expected);
}

}  // namespace
