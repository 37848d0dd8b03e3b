#include "base/Log.h"
#include "particles/system/IEditorNodeLoadListener.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/loaders/PropertyParser.h"
#include "sandove/reader/NodeLoaderListener.h"
#include "sandove/reader/VUZFile.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using engine::Node;

namespace {

/// Deeper than any scene nests, by far, and shallow enough for every walk of a node tree.
constexpr int kDeepestNode = 200;

}  // namespace

Node* VUZReader::readNodeGraph(Node* parent, const SandoveInfo::Node& record) {
    // A file nests its nodes only as deep as its parser takes, but the scenes that it holds nest in it in turn, each
    // a file that a hot update may bring: at this depth below the outermost root a node is left out, with a line, so
    // that neither this reading nor any later walk of the tree (drawing, entering, searching) runs out of stack.
    int depth = 0;
    for (const VUZReader* reader = this; reader; reader = reader->_parent) depth += reader->_depth;
    if (depth >= kDeepestNode) {
        base::logError("{}lies {} or more nodes deep, and is left out", describe(record), kDeepestNode);
        return nullptr;
    }
    ++_depth;
    const struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{_depth};

    // A node that has no size it can take (its content or preferred size is no finite number, beyond any screen, or
    // below 0) could be neither seen nor touched as its scene means, and is left out, as one of an unknown class is:
    // a button with no area would wait for a tap for good. A scene's root, without which the scene would be lost and
    // every scene that holds it, only has the size refused, as other numbers that no node can take are.
    const bool isRoot = !_player->getRootNode();
    for (const SandoveInfo::Property& stored : record.properties()) {
        if (isRoot || static_cast<VUZNodeProperty::PropertyType>(stored.type()) != VUZNodeProperty::PropertyType::Size)
            continue;
        if (const auto why =
                PropertyParser(*this, parent, stored.value()).refusal(VUZNodeProperty::PropertyType::Size)) {
            base::logError("{} gives its {} the size {}, which no node can take, and is left out", whereIs(record),
                           readCachedString(stored.name()), *why);
            return nullptr;
        }
    }

    NodeLoader* loader = findLoader(record);
    Node* node = loader ? loader->loadNode(parent, *this) : nullptr;
    if (!node) return nullptr;

    setRootNodeForOrtherManger(node);
    readAnimatedProperties(node, record);
    const engine::ValueMap customProperties = loader->parseProperties(node, parent, *this, record);

    auto* holder = dynamic_cast<VUZFile*>(node);
    if (holder) node = unwrapSubScene(*holder, record);
    setUpCascading(*node, parent, customProperties);

    // Both are looked up in every scene, trees or not, so that a bad index fails every load alike.
    const std::string& tesmorName = readCachedString(record.tesmorname());
    const std::string& tesmorKey = readCachedString(record.tesmorkey());
    if (!tesmorName.empty()) assignTesmorName(tesmorName, tesmorKey, node);
    assignVUZMemberVariable(record, node);
    assignCustomProperty(customProperties, node);

    for (const SandoveInfo::Node& childRecord : record.children()) {
        if (Node* child = readNodeGraph(node, childRecord)) node->addChild(child);
    }

    // A sub-scene's root has been told, and started, by its own reader.
    if (!holder) {
        // A node whose settings must all be in place before it starts, such as a particle system, starts now.
        if (auto* loaded = dynamic_cast<KPS::IEditorNodeLoadListener*>(node)) loaded->onEditorNodeLoaded();
        auto* listener = dynamic_cast<NodeLoaderListener*>(node);
        if (!listener) listener = _listener;
        if (listener) listener->onNodeLoaded(node, loader);
    }
    return node;
}

NodeLoader* VUZReader::findLoader(const SandoveInfo::Node& record) const {
    if (!_library) return nullptr;
    const std::string& className = readCachedString(record.classname());
    NodeLoader* loader = _library->getNodeLoader(className);
    if (!loader) loader = _library->getNodeLoader(readCachedString(record.fallbackclassname()));
    if (!loader) reportNoLoader(record, className);
    return loader;
}

void VUZReader::reportNoLoader(const SandoveInfo::Node& record, const std::string& className) const {
    base::logWarning("{}没有找到Node解析器【{}】", describe(record), className);
}

void VUZReader::setUpCascading(Node& node, const Node*, const engine::ValueMap&) const {
    node.setCascadeOpacityEnabled(true);
}

void VUZReader::setRootNodeForOrtherManger(Node* node) {
    if (_player->getRootNode()) return;
    node->setSceneRoot(true);
    if (_batchMode) {
        auto* batch = VUZBatchNode::create();
        batch->setRootNode(node, _player);
        batch->setBatchPlistSpriteNames(_frameTable);
        node->setBatchNode(batch);
        _player->setAreaId(_areaId);
        node->setMergeID(_areaId);
    }
    _player->setRootNode(node);
    if (!_tesmorManager) return;
    _tesmorManager->setRootNode(node);
    if (isTesmorNode()) {
        _tesmorManagers->try_emplace(node, _tesmorManager);
        _tesmorManager->getAncestorManagers().push_back({"", _tesmorManager});
    }
}

Node* VUZReader::unwrapSubScene(VUZFile& holder, const SandoveInfo::Node& record) {
    // The root was autoreleased during this load, so it outlives the holder's reference.
    Node* root = holder.getVUZFileNode();
    if (!root) throw SceneError(describe(record) + "加载失败了");

    root->setPosition(holder.getPosition());
    root->setRotation(holder.getRotation());
    root->setScaleX(holder.getScaleX());
    root->setScaleY(holder.getScaleY());
    root->setTag(holder.getTag());
    root->setVisible(holder.isVisible());
    _player->moveAnimationsFromNode(&holder, root);
    if (_player->getRootNode() == &holder) _player->setRootNode(root);
    if (_tesmorManager && _tesmorManager->getRootNode() == &holder) {
        _tesmorManager->setRootNode(root);
        if (const auto entry = _tesmorManagers->find(&holder); entry != _tesmorManagers->end()) {
            auto manager = entry->second;
            _tesmorManagers->erase(entry);
            (*_tesmorManagers)[root] = manager;
        }
    }
    holder.setVUZFileNode(nullptr);
    return root;
}

const std::string& VUZReader::outletNameOf(const SandoveInfo::Node& record) const {
    static const std::string kNoName;
    return record.membervariabletarget() != 0 ? readCachedString(record.membervariablename()) : kNoName;
}

std::string VUZReader::describe(const SandoveInfo::Node& record) const {
    return fmt::format("文件【{}】节点名字【{}】tesmorName【{}】", _player->getVUZFileName(), outletNameOf(record),
                       readCachedString(record.tesmorname()));
}

std::string VUZReader::whereIs(const SandoveInfo::Node& record) const {
    const std::string& outlet = outletNameOf(record);
    const std::string& className = readCachedString(record.classname());
    if (outlet.empty()) return fmt::format("a node of class {} of the scene {}", className, _player->getVUZFileName());
    return fmt::format("the node {} ({}) of the scene {}", outlet, className, _player->getVUZFileName());
}

void VUZReader::assignTesmorName(const std::string& tesmorName, const std::string& nodeKey, Node* node) {
    if (_tesmorManager) {
        _tesmorManager->onAssignVUZTesmorVuzManagerTesmorName(_tesmorManager, tesmorName.c_str(), nodeKey.c_str(),
                                                              node);
    }
}

void VUZReader::assignVUZMemberVariable(const SandoveInfo::Node& record, Node* node) {
    // The name is looked up for every target but 0, even one that nobody stands for.
    const std::string& name = outletNameOf(record);
    engine::Ref* target = getTarget(record.membervariabletarget());
    if (!target) return;

    for (auto* assigner : {dynamic_cast<VUZMemberVariableAssigner*>(target), _assigner}) {
        if (!assigner) continue;
        const bool taken = assigner->onAssignVUZMemberVariable(target, name, node);
        assigner->onAssignVUZMemberVariableWithClass(target, name, node, readCachedString(record.classname()));
        if (taken) return;
    }
}

void VUZReader::assignCustomProperty(const engine::ValueMap& properties, Node* node) {
    for (const auto& [name, value] : properties) {
        for (auto* assigner : {dynamic_cast<VUZMemberVariableAssigner*>(node), _assigner}) {
            if (assigner && assigner->onAssignVUZCustomProperty(node, name, value)) break;
        }
    }
}

}  // namespace sandove
