/*
 * Remembers merge ids on nodes and, when an area's merge finishes, walks the subtree of each
 * listening scene root to switch it to the merged atlases. The source and the scene root mark must
 * be set before setMergeID(), which ignores the id without a source and makes a listener only for
 * a root.
 */
#include "engine/scene/VuzBatchProtocol.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

AtlasMergeSource* mergeSource = nullptr;

void processSubtree(Node* node, const std::set<std::string>& atlases) {
    node->useMergedAtlases(atlases);
    for (Node* child : node->getChildren()) {
        if (!child->isSceneRoot()) processSubtree(child, atlases);
    }
}

}  // namespace

void VuzBatchProtocol::setMergeSource(AtlasMergeSource* source) {
    mergeSource = source;
}

void VuzBatchProtocol::setMergeID(const std::string& id) {
    if (!mergeSource || !mergeSource->isMergingEnabled() || id == _mergeId) return;
    _mergeId = id;
    // Other nodes keep the id for getMergeID() and are reached by their root's walk.
    if (!_sceneRoot) return;
    _mergeListener = ScopedListener(kMergeFinishedEvent, [this](CustomEvent& event) {
        const auto* finished = static_cast<const std::string*>(event.userData);
        if (finished && *finished == _mergeId) recursiveProcessNode(static_cast<Node*>(this), _mergeId);
    });
}

const std::string& VuzBatchProtocol::getMergeID(const Node* node) {
    // Static, because the result is a reference and must outlive the call.
    static const std::string kNone;
    while (node && node->_mergeId.empty()) node = node->getParent();
    return node ? node->_mergeId : kNone;
}

void VuzBatchProtocol::recursiveProcessNode(Node* node, const std::string& id) {
    if (mergeSource) processSubtree(node, mergeSource->getMergedAtlases(id));
}

bool VuzBatchProtocol::processNode(Node* node, const std::string& id) {
    return mergeSource && node->useMergedAtlases(mergeSource->getMergedAtlases(id));
}

}  // namespace engine
