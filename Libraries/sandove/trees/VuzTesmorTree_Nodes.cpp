/*
 * Carries out the steps and queries that take effect within the call, with no waiter set here. The
 * public members are thin: they pass a null path or the address of their own path argument to a
 * shared helper, or call the manager directly. A typical step announces its block, reads the
 * variables it needs, looks up the node or lets the manager do so with a fresh error object, and
 * hands that object to processError. A missing node leaves the scene unchanged, and a query then
 * answers false or 0. Skeleton and button steps also check the node's class before they touch it.
 */
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"
#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"

// Steps that change the scene's nodes at once. A path names a sub-scene, whose own keys then apply.

namespace vuz {

using engine::Node;

// The path pointer itself is the switch: null means the own scene, and anything else goes to the
// sub-scene lookup. The result may be null, with the reason left in the error, so callers test it
// before use.
Node* VuzTesmorTree::findNode(const std::string* path, const std::string& key, TesmorErrorInfo& error) {
    return path ? _tesmorVuzManager->getSubvuzNodeByKey(*path, key, error)
                : _tesmorVuzManager->getNodeByKey(key, error);
}

// The error object is passed on in either case; on success it is simply still unset. This keeps
// announcement and report in one place for all four show and hide steps.
void VuzTesmorTree::setNodeVisible(const std::string& blockId, const std::string* path, const std::string& key,
                                   bool visible) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    if (Node* node = findNode(path, key, error)) node->setVisible(visible);
    processError(blockId, error);
}

void VuzTesmorTree::showNode(std::string blockId, std::string key) {
    setNodeVisible(blockId, nullptr, key, true);
}
void VuzTesmorTree::hiddenNode(std::string blockId, std::string key) {
    setNodeVisible(blockId, nullptr, key, false);
}
// The address of path stays valid for the whole step, because the argument was taken by value and
// lives until this function returns.
void VuzTesmorTree::showVuzNode(std::string blockId, std::string path, std::string key) {
    setNodeVisible(blockId, &path, key, true);
}
void VuzTesmorTree::hiddenVuzNode(std::string blockId, std::string path, std::string key) {
    setNodeVisible(blockId, &path, key, false);
}

// Works on the scene's root, which needs no key, so there is no lookup error to report. Without a
// root node the step does nothing.
void VuzTesmorTree::showSelf(std::string blockId) {
    onTreeStepStart(blockId);
    if (Node* root = _tesmorVuzManager->getRootNode()) root->setVisible(true);
}

void VuzTesmorTree::hiddenSelf(std::string blockId) {
    onTreeStepStart(blockId);
    if (Node* root = _tesmorVuzManager->getRootNode()) root->setVisible(false);
}

// False means either that the node is visible or that it was not found, so the answer does not
// prove that the node exists. Testing the pointer first keeps a failed lookup from being
// dereferenced.
bool VuzTesmorTree::isHiddenNode(std::string key) {
    TesmorErrorInfo error;
    const Node* node = findNode(nullptr, key, error);
    // A query has no block, so the error goes out with an empty id.
    processError({}, error);
    return node && !node->isVisible();
}

bool VuzTesmorTree::isHiddenVuzNode(std::string path, std::string key) {
    TesmorErrorInfo error;
    const Node* node = findNode(&path, key, error);
    processError({}, error);
    return node && !node->isVisible();
}

// Serves the eight position queries. Each call returns one axis, so reading both x and y does the
// lookup twice, and a missing node is reported twice.
float VuzTesmorTree::nodePosition(const std::string* path, const std::string& key, bool world, bool y) {
    TesmorErrorInfo error;
    float value = 0;
    if (Node* node = findNode(path, key, error)) {
        engine::Vec2 position = node->getPosition();
        if (world) {
            if (Node* parent = node->getParent()) {
                // A node's position is relative to its parent, so the parent does the conversion.
                // With an unrotated, unscaled parent whose origin is at world (100, 50), a node at
                // (10, 20) gives (110, 70); converting through the node itself would add its own
                // offset a second time.
                position = parent->convertToWorldSpace(position);
            } else {
                error.set(TesmorErrorInfo::kManager, "没有找到父节点无法转化为世界坐标");
                // At this point the position still holds the local values. Resetting it keeps them
                // from being returned as if they were world coordinates.
                position = {0, 0};
            }
        }
        value = y ? position.y : position.x;
    }
    processError({}, error);
    return value;
}

// The last two arguments are world and then y. Both are bool, so swapping them compiles: (false,
// true) is the local y, while (true, false) is the world x.
float VuzTesmorTree::nodeGetPosX(std::string key) {
    return nodePosition(nullptr, key, false, false);
}
float VuzTesmorTree::nodeGetPosY(std::string key) {
    return nodePosition(nullptr, key, false, true);
}
float VuzTesmorTree::sceneNodeGetPosX(std::string path, std::string key) {
    return nodePosition(&path, key, false, false);
}
float VuzTesmorTree::sceneNodeGetPosY(std::string path, std::string key) {
    return nodePosition(&path, key, false, true);
}
float VuzTesmorTree::nodeGetGlobalPosX(std::string key) {
    return nodePosition(nullptr, key, true, false);
}
float VuzTesmorTree::nodeGetGlobalPosY(std::string key) {
    return nodePosition(nullptr, key, true, true);
}
float VuzTesmorTree::sceneNodeGetGlobalPosX(std::string path, std::string key) {
    return nodePosition(&path, key, true, false);
}
float VuzTesmorTree::sceneNodeGetGlobalPosY(std::string path, std::string key) {
    return nodePosition(&path, key, true, true);
}

// One body for position and scale, as both take a pair of variable names. With 30 under xVar and
// 40 under yVar it calls setPosition(30, 40), or setScale(30, 40) when the flag is set. Both axes
// are written each time, so a step meant to change one must supply the current value of the other.
void VuzTesmorTree::setPairFromVars(const std::string& blockId, const std::string* path, const std::string& key,
                                    const std::string& xVar, const std::string& yVar, bool scale) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    // The numbers are read only when the node is there.
    if (Node* node = findNode(path, key, error)) {
        const float x = getLocalTreeFloat(xVar);
        const float y = getLocalTreeFloat(yVar);
        if (scale) {
            node->setScale(x, y);
        } else {
            node->setPosition(x, y);
        }
    }
    processError(blockId, error);
}

void VuzTesmorTree::nodeSetPos(std::string blockId, std::string key, std::string xVar, std::string yVar) {
    setPairFromVars(blockId, nullptr, key, xVar, yVar, false);
}
void VuzTesmorTree::sceneNodeSetPos(std::string blockId, std::string path, std::string key, std::string xVar,
                                    std::string yVar) {
    setPairFromVars(blockId, &path, key, xVar, yVar, false);
}
void VuzTesmorTree::setNodeScale(std::string blockId, std::string key, std::string xVar, std::string yVar) {
    setPairFromVars(blockId, nullptr, key, xVar, yVar, true);
}
void VuzTesmorTree::setSubvuzNodeScale(std::string blockId, std::string path, std::string key, std::string xVar,
                                       std::string yVar) {
    setPairFromVars(blockId, &path, key, xVar, yVar, true);
}

// The angle comes as a number and goes to the engine unchanged, with no range limit or wrapping
// here.
void VuzTesmorTree::setNodeRotation(std::string blockId, std::string key, float angle) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    if (Node* node = findNode(nullptr, key, error)) node->setRotation(angle);
    processError(blockId, error);
}

void VuzTesmorTree::setSubvuzNodeRotation(std::string blockId, std::string path, std::string key, float angle) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    if (Node* node = findNode(&path, key, error)) node->setRotation(angle);
    processError(blockId, error);
}

// The manager finds the label and changes it in one call, so no node is handled here and a failure
// arrives only through the error object. The text is used as given and is not looked up as a
// variable.
void VuzTesmorTree::setLabel(const std::string& blockId, const std::string* path, const std::string& key,
                             const std::string& text) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    if (path) {
        _tesmorVuzManager->setSubvuzLabelTitle(*path, key, text, error);
    } else {
        _tesmorVuzManager->setLabelTitle(key, text, error);
    }
    processError(blockId, error);
}

void VuzTesmorTree::setLabelTitle(std::string blockId, std::string key, std::string text) {
    setLabel(blockId, nullptr, key, text);
}
void VuzTesmorTree::setSceneLabelTitle(std::string blockId, std::string path, std::string key, std::string text) {
    setLabel(blockId, &path, key, text);
}

// An array parameter is really a pointer, so the 4 is not checked by the compiler: callers must
// pass four pointers, none of them null.
void VuzTesmorTree::updatePlaceHolder(const std::string& blockId, const std::string* path, const std::string& key,
                                      const std::string* vars[4]) {
    onTreeStepStart(blockId);
    std::string texts[4];
    // All four variables are read before the label is looked up, so they are read even if the
    // label is missing, unlike in setPairFromVars. Their order decides which text the manager
    // receives as first to fourth.
    for (int i = 0; i < 4; ++i) texts[i] = getLocalTreeString(*vars[i]);
    TesmorErrorInfo error;
    if (path) {
        _tesmorVuzManager->updateSubvuzPlaceHolder(*path, key, texts[0], texts[1], texts[2], texts[3], error);
    } else {
        _tesmorVuzManager->updatePlaceHolder(key, texts[0], texts[1], texts[2], texts[3], error);
    }
    processError(blockId, error);
}

void VuzTesmorTree::updateLabelPlaceHolder(std::string blockId, std::string key, std::string aVar, std::string bVar,
                                           std::string cVar, std::string dVar) {
    // The array only points at this function's own arguments, which is enough because the helper
    // uses them before it returns and keeps none of them.
    const std::string* vars[4] = {&aVar, &bVar, &cVar, &dVar};
    updatePlaceHolder(blockId, nullptr, key, vars);
}

void VuzTesmorTree::updateSceneLabelPlaceHolder(std::string blockId, std::string path, std::string key,
                                                std::string aVar, std::string bVar, std::string cVar,
                                                std::string dVar) {
    const std::string* vars[4] = {&aVar, &bVar, &cVar, &dVar};
    updatePlaceHolder(blockId, &path, key, vars);
}

// The percentage is handed on without a check, so a value outside the usual range reaches the
// manager as it is.
void VuzTesmorTree::vuzProgressBar(std::string blockId, std::string key, float percentage) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->vuzProgressBar(key, percentage, error);
    processError(blockId, error);
}

void VuzTesmorTree::sceneProgressBar(std::string blockId, std::string path, std::string key, float percentage) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->subvuzProgressBar(path, key, percentage, error);
    processError(blockId, error);
}

void VuzTesmorTree::setSpriteImage(std::string blockId, std::string key, std::string imageVar) {
    onTreeStepStart(blockId);
    // The argument names a variable; the value found under it is what the manager takes as the
    // image.
    const std::string image = getLocalTreeString(imageVar);
    TesmorErrorInfo error;
    _tesmorVuzManager->setSpriteImage(key, image, error);
    processError(blockId, error);
}

void VuzTesmorTree::setSubvuzSpriteImage(std::string blockId, std::string path, std::string key, std::string imageVar) {
    onTreeStepStart(blockId);
    const std::string image = getLocalTreeString(imageVar);
    TesmorErrorInfo error;
    _tesmorVuzManager->setSubvuzSpriteImage(path, key, image, error);
    processError(blockId, error);
}

void VuzTesmorTree::setSpritePlist(std::string blockId, std::string key, std::string sheetVar, std::string frameVar) {
    onTreeStepStart(blockId);
    // Sheet and frame come from two separate variables and are read afresh at each run, so
    // changing one variable is enough to show another frame on the next run.
    const std::string sheet = getLocalTreeString(sheetVar);
    const std::string frame = getLocalTreeString(frameVar);
    TesmorErrorInfo error;
    _tesmorVuzManager->setSpritePlist(key, sheet, frame, error);
    processError(blockId, error);
}

void VuzTesmorTree::setSubvuzSpritePlist(std::string blockId, std::string path, std::string key, std::string sheetVar,
                                         std::string frameVar) {
    onTreeStepStart(blockId);
    const std::string sheet = getLocalTreeString(sheetVar);
    const std::string frame = getLocalTreeString(frameVar);
    TesmorErrorInfo error;
    _tesmorVuzManager->setSubvuzSpritePlist(path, key, sheet, frame, error);
    processError(blockId, error);
}

// Lookup, class check and reporting are shared here, and the caller supplies only the change,
// which runs at most once and before this returns. The cast to the common base gives both branches
// of the choice one type, as the two animation classes are otherwise unrelated pointers.
void VuzTesmorTree::skeletonStep(const std::string& blockId, const std::string* path, const std::string& key,
                                 bool version4, const std::function<void(skeleton::SkeletonNode&)>& change) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    Node* node = version4 ? (path ? _tesmorVuzManager->getSubvuzSpine4ByKey(*path, key, error)
                                  : _tesmorVuzManager->getSpine4ByKey(key, error))
                          : (path ? _tesmorVuzManager->getSubvuzSpineByKey(*path, key, error)
                                  : _tesmorVuzManager->getSpineByKey(key, error));
    // The two runtimes' nodes are told apart by class: a step of one leaves the other's nodes alone.
    skeleton::SkeletonNode* skeleton =
        version4 ? static_cast<skeleton::SkeletonNode*>(dynamic_cast<spine4::SkeletonAnimation*>(node))
                 : dynamic_cast<spine::SkeletonAnimation*>(node);
    // There are three outcomes: a matching node is changed, a node of another class gets the
    // wrong-kind error with its key, and a null node keeps the error its lookup left, which must
    // not be overwritten.
    if (skeleton)
        change(*skeleton);
    else if (node)
        error.set(TesmorErrorInfo::kManager, sandove::TesmorVuzManager::kNotOfKind, key, "骨骼");
    processError(blockId, error);
}

namespace {

// The skin name is captured by value, so the returned function stays usable after the argument it
// was built from is gone.
std::function<void(skeleton::SkeletonNode&)> skinChange(const std::string& skin) {
    return [skin](skeleton::SkeletonNode& node) {
        node.setSkin(skin);
        // Has to follow setSkin: the setup attachments are looked up through the current skin, and
        // without the reset slots could go on showing attachments of the previous one. It also
        // resets other slot state, such as colours.
        node.setSlotsToSetupPose();
    };
}

// Plays on track 0, so a new animation replaces the one running on that track and does not mix in
// as an extra layer.
std::function<void(skeleton::SkeletonNode&)> frameChange(const std::string& animation, bool loop) {
    return [animation, loop](skeleton::SkeletonNode& node) { node.setAnimation(0, animation, loop); };
}

}  // namespace

// The flag passed to skeletonStep picks both the lookup and the expected class: false for the
// spine runtime, true for spine4.
void VuzTesmorTree::setSpineSkeletonSkin(std::string blockId, std::string key, std::string skin) {
    skeletonStep(blockId, nullptr, key, false, skinChange(skin));
}
void VuzTesmorTree::setSpineSkelFrame(std::string blockId, std::string key, std::string animation, bool loop) {
    skeletonStep(blockId, nullptr, key, false, frameChange(animation, loop));
}
void VuzTesmorTree::setSpine4SkeletonSkin(std::string blockId, std::string key, std::string skin) {
    skeletonStep(blockId, nullptr, key, true, skinChange(skin));
}
void VuzTesmorTree::setSpine4SkelFrame(std::string blockId, std::string key, std::string animation, bool loop) {
    skeletonStep(blockId, nullptr, key, true, frameChange(animation, loop));
}
void VuzTesmorTree::setSubVuzSpineSkeletonSkin(std::string blockId, std::string path, std::string key,
                                               std::string skin) {
    skeletonStep(blockId, &path, key, false, skinChange(skin));
}
void VuzTesmorTree::setSubVuzSpineSkelFrame(std::string blockId, std::string path, std::string key,
                                            std::string animation, bool loop) {
    skeletonStep(blockId, &path, key, false, frameChange(animation, loop));
}
void VuzTesmorTree::setSubVuzSpine4SkeletonSkin(std::string blockId, std::string path, std::string key,
                                                std::string skin) {
    skeletonStep(blockId, &path, key, true, skinChange(skin));
}
void VuzTesmorTree::setSubVuzSpine4SkelFrame(std::string blockId, std::string path, std::string key,
                                             std::string animation, bool loop) {
    skeletonStep(blockId, &path, key, true, frameChange(animation, loop));
}

// Accepts whatever derives from engine::Control, not just buttons, so other controls can be
// switched through the same step.
void VuzTesmorTree::setButton(const std::string& blockId, const std::string* path, const std::string& key,
                              bool enabled) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    Node* node = path ? _tesmorVuzManager->getSubvuzControlByKey(*path, key, error)
                      : _tesmorVuzManager->getControlByKey(key, error);
    if (auto* button = dynamic_cast<engine::Control*>(node)) {
        button->setEnabled(enabled);
    } else if (node) {
        // Reached only when a node was found but is no control. A failed lookup skips this branch
        // and keeps its own error.
        error.set(TesmorErrorInfo::kManager, sandove::TesmorVuzManager::kNotOfKind, key, "按钮");
    }
    processError(blockId, error);
}

void VuzTesmorTree::setButtonEnable(std::string blockId, std::string key, bool enabled) {
    setButton(blockId, nullptr, key, enabled);
}
void VuzTesmorTree::setSubvuzButtonEnable(std::string blockId, std::string path, std::string key, bool enabled) {
    setButton(blockId, &path, key, enabled);
}

void VuzTesmorTree::messageSend(std::string blockId, std::string key, std::string valueVar) {
    onTreeStepStart(blockId);
    // Read before the manager is called, so the message carries the value the variable has at this
    // moment. The key is used literally.
    const std::string value = getLocalTreeString(valueVar);
    _tesmorVuzManager->messageSend(key, value);
}

void VuzTesmorTree::stopTimeLine(std::string blockId) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->stopTimeLine(error);
}

// Names a sub-scene but no sequence, so the choice of what to stop rests with the manager. The
// tree's own waiter is not touched here.
void VuzTesmorTree::stopSubvuzTimeLine(std::string blockId, std::string path) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->stopSubvuzTimeLine(path, error);
    processError(blockId, error);
}

}  // namespace vuz
