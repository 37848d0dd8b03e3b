#pragma once

#include <set>
#include <string>

#include "engine/core/EventDispatcher.h"

namespace engine {

class Node;

/// What the engine needs of the service that merges atlases at run time.
class AtlasMergeSource {
public:
    virtual bool isMergingEnabled() const = 0;
    /// The names of the merged atlases of an area.
    virtual std::set<std::string> getMergedAtlases(const std::string& mergeId) const = 0;

protected:
    ~AtlasMergeSource() = default;
};

/// The base of Node that ties it to an area of atlas merging. When an area's merge has finished, each scene root of
/// that area points its subtree at the merged atlases.
class VuzBatchProtocol {
public:
    /// Its user data is the area's id, a `std::string*`.
    static constexpr const char* kMergeFinishedEvent = "K_EventForMergeFinish";

    /// The source must live to the end of the process, or be unset first. With none, merging is off.
    static void setMergeSource(AtlasMergeSource* source);

    /// Set on the root node of each loaded scene file, before its merge id.
    void setSceneRoot(bool isRoot) { _sceneRoot = isRoot; }
    bool isSceneRoot() const { return _sceneRoot; }

    /// Does nothing while merging is off.
    void setMergeID(const std::string& id);
    /// The id of the node or of its nearest ancestor that has one.
    static const std::string& getMergeID(const Node* node);

    /// Processes the node and its subtree, except nested scenes, which listen for themselves.
    static void recursiveProcessNode(Node* node, const std::string& id);
    static bool processNode(Node* node, const std::string& id);

    /// Each kind of node that shows part of an atlas looks its picture up again among these, keeping its blending.
    /// True when the node is one that took part.
    virtual bool useMergedAtlases(const std::set<std::string>& /*atlases*/) { return false; }

protected:
    VuzBatchProtocol() = default;
    virtual ~VuzBatchProtocol() = default;

private:
    std::string _mergeId;
    ScopedListener _mergeListener;
    bool _sceneRoot = false;
};

}  // namespace engine
