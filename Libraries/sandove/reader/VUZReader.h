#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/widgets/Control.h"
#include "sandove/loaders/NodeLoaderLibrary.h"
#include "sandove/reader/SceneError.h"
#include "sandove/reader/VUZBatchNode.h"
#include "sandove/timeline/ScriptBindings.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/TesmorVuzManager.h"

namespace SandoveInfo {
class Keyframe;
class Node;
class SequenceProperty;
class Sequences;
class VuzFile;
}  // namespace SandoveInfo

namespace engine {
class Scene;
}

namespace sandove {

class NodeLoaderListener;
class VUZFile;
class VUZMemberVariableAssigner;
class VUZSelectorResolver;

/// The tree managers of a load, by the root nodes of their scenes.
using TesmorManagerMap = std::map<engine::Node*, engine::RefPtr<TesmorVuzManager>>;

/// Builds the node tree of one scene file, and leaves a timeline player on its root as the user object. A reader serves
/// one load and usually lives on the stack:
///
///     VUZReader reader(NodeLoaderLibrary::getInstance());
///     addChild(reader.readNodeGraphFromFile("home"));
class VUZReader {
public:
    using PositionType = sandove::PositionType;
    using TargetType = sandove::TargetType;

    static constexpr std::string_view kExtension = ".sandove";
    static constexpr std::string_view kBatchExtension = ".batchsandove";

    /// The three interfaces are borrowed, and are asked when a scene's owner or root has no answer.
    explicit VUZReader(NodeLoaderLibrary* library, VUZMemberVariableAssigner* assigner = nullptr,
                       VUZSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    VUZReader(const VUZReader&) = delete;
    virtual ~VUZReader();

    /// The autoreleased root, with its autoplay timeline started; null, after a log line, for a file that is missing or
    /// damaged. A name without a "." gets ".sandove". The parent's size is the window's unless it is given.
    /// Throws SceneError.
    engine::Node* readNodeGraphFromFile(const std::string& name, engine::Ref* owner = nullptr,
                                        std::optional<engine::Size> parentSize = {});
    engine::Node* readNodeGraphFromData(const SandoveInfo::VuzFile* file, engine::Ref* owner, engine::Size parentSize);
    /// A new scene around the root; it is empty when there is none.
    engine::Scene* createSceneWithNodeGraphFromFile(const std::string& name, engine::Ref* owner = nullptr,
                                                    std::optional<engine::Size> parentSize = {});
    /// Reads only the timelines and the frame table. False for a name without an extension, and for a bad file.
    bool readFrameNamesFromFile(const std::string& name);
    /// The file's leading number is not looked at: every file is accepted.
    bool readHeader() const { return true; }

    /// Put in front of the names of sub-scenes, sheets and pictures.
    const std::string& getVUZRootPath() const { return _rootPath; }
    void setVUZRootPath(const std::string& path);
    /// Makes this a batch load in that texture-merge area. An empty id changes nothing.
    void setBatchAreaId(const std::string& areaId);
    const std::string& getBatchAreaId() const { return _areaId; }
    /// `sheets` are searched for frames before any other.
    void setPlist(const SheetSet& sheets, const SheetSet& secondSet);
    const SheetSet& getPlist() const { return _sheets; }
    /// The pictures that a batch scene uses.
    const FrameTable& getFrameTable() const { return _frameTable; }

    VUZAnimationManager* getAnimationManager() const { return _player; }
    void setAnimationManager(VUZAnimationManager* player) { _player = player; }
    /// The players of the scene and of all its sub-scenes.
    const AnimationManagerMap& getAnimationManagers() const { return *_players; }
    /// The map that the players of this reader's scenes go into, until a top-level load starts a new one. Null gives an
    /// empty map.
    void setAnimationManagers(std::shared_ptr<AnimationManagerMap> players);
    /// Whether the file runs behaviour trees.
    bool isTesmorNode() const;
    /// The tree manager of the scene read last; none when it has no trees.
    TesmorVuzManager* getTesmorVuzManager() const { return _tesmorManager.get(); }
    /// The managers of the scene and of its sub-scenes that run trees, by their root nodes.
    const TesmorManagerMap& getTesmorVuzManagerMapPtr() const { return *_tesmorManagers; }
    /// As setAnimationManagers, for the tree managers.
    void setTesmorVuzManagerMapPtr(std::shared_ptr<TesmorManagerMap> managers);

    // For the loaders, while a node is being read.

    /// An index outside the string table ends the load.
    const std::string& readCachedString(int index) const;
    /// Builds the scene that a property names, with a reader of its own. Null when that fails.
    engine::Node* readSubScene(const std::string& name, engine::Node* parent, const std::string& nodeKey);
    engine::Ref* getOwner() const { return _owner; }
    /// The scene's root or its owner, as the file's number says; else null.
    engine::Ref* getTarget(int targetType) const { return _player->getTarget(static_cast<TargetType>(targetType)); }
    VUZSelectorResolver* getVUZSelectorResolver() const { return _resolver; }
    VUZMemberVariableAssigner* getVUZMemberVariableAssigner() const { return _assigner; }
    /// The names of the current node's properties that have a track.
    const std::set<std::string_view>& getAnimatedProperties() const { return _animatedNames; }
    /// With `useFallback`, a frame that is not found gives the placeholder picture.
    engine::SpriteFrame* getSpriteFrameByName(const std::string& frameName, const std::string& sheet, bool useFallback);
    /// Where a file names a frame. A texture's name is tried as a frame's first.
    enum class FrameUse { Property, Keyframe, Texture };
    virtual engine::SpriteFrame* resolveFrame(const std::string& frameName, const std::string& sheet, FrameUse) {
        return getSpriteFrameByName(frameName, sheet, true);
    }
    /// Adds the sheet to the frame cache, once for each reader, and returns its path.
    std::string loadSpriteSheet(const std::string& sheet);
    const std::set<std::string>& getLoadedSpriteSheet() const { return _loadedSheets; }
    /// The merged copy of a bitmap font when the load's merge area has one; else the font itself.
    std::string getMergedFont(const std::string& fontFile) const;

    bool isJSControlled() const { return false; }

    // What a script that controls the scene would bind on its owner. Scenes here never are, so the loaders leave these
    // lists empty.

    void addOwnerCallbackName(const std::string& name) { _ownerBindings.callbackNames.emplace_back(name); }
    void addOwnerCallbackNode(engine::Node* node) { _ownerBindings.callbackNodes.emplace_back(node); }
    /// Kept as the event's number.
    void addOwnerCallbackControlEvents(engine::Control::EventType events) {
        _ownerBindings.callbackControlEvents.emplace_back(static_cast<int>(events));
    }
    const engine::ValueVector& getOwnerCallbackNames() const { return _ownerBindings.callbackNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getOwnerCallbackNodes() const {
        return _ownerBindings.callbackNodes;
    }
    const engine::ValueVector& getOwnerCallbackControlEvents() const { return _ownerBindings.callbackControlEvents; }
    void addOwnerOutletName(const std::string& name) { _ownerBindings.outletNames.emplace_back(name); }
    /// Null is left out.
    void addOwnerOutletNode(engine::Node* node) {
        if (node) _ownerBindings.outletNodes.emplace_back(node);
    }
    const engine::ValueVector& getOwnerOutletNames() const { return _ownerBindings.outletNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getOwnerOutletNodes() const { return _ownerBindings.outletNodes; }
    /// The scene roots of a script-controlled load and their players, side by side.
    const std::vector<engine::RefPtr<engine::Node>>& getNodesWithAnimationManagers() const { return _scriptRoots; }
    const std::vector<engine::RefPtr<VUZAnimationManager>>& getAnimationManagersForNodes() const {
        return _scriptPlayers;
    }
    // For the scene's own document, which its player keeps.
    void addDocumentCallbackName(const std::string& name) { _player->addDocumentCallbackName(name); }
    void addDocumentCallbackNode(engine::Node* node) { _player->addDocumentCallbackNode(node); }
    void addDocumentCallbackControlEvents(engine::Control::EventType events) {
        _player->addDocumentCallbackControlEvents(events);
    }

    /// Points per stored point.
    static float getResolutionScale() { return _resolutionScale; }
    static void setResolutionScale(float scale) { _resolutionScale = scale; }

    /// For log lines about damage that the reader gets over: the node by its outlet name, or by its class when it has
    /// none, and the file.
    std::string whereIs(const SandoveInfo::Node& record) const;

    static std::string lastPathComponent(std::string_view path);
    /// Lowers A to Z only; other bytes, those of UTF-8 included, stay as they are.
    static std::string toLowerCase(std::string_view text);
    /// All before the last ".", even when that lies in a folder's name. Names of files are cut with
    /// `base::withoutExtension` instead, so that "a.v2/b" stays a name in its own folder.
    static std::string deletePathExtension(std::string_view path);
    static bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

    /// A file's bytes, read on the first request and kept.
    static std::shared_ptr<const std::string> getBytesFromVUZFileByName(const std::string& name);
    static void releaseAllVUZFileCache();

protected:
    // What the reader of another file format changes.
    /// For a sub-scene of `parent`.
    VUZReader(const VUZReader* parent, VUZAnimationManager* player);
    virtual std::unique_ptr<VUZReader> makeSubSceneReader() const;
    virtual std::string_view getExtension() const { return kExtension; }
    /// It must last as long as the reader. Null, after a log line, for a missing or damaged file.
    virtual const SandoveInfo::VuzFile* loadFile(const std::string& name);
    virtual void reportNoLoader(const SandoveInfo::Node& record, const std::string& className) const;
    /// Called once a node has its properties, before its children are read. A root has no parent.
    virtual void setUpCascading(engine::Node& node, const engine::Node* parent, const engine::ValueMap& custom) const;

private:
    /// Thrown by readCachedString, and caught by the reader of the same file.
    struct BadStringIndex {
        int index;
    };

    void openFile(const std::string& name);
    void setOwner(engine::Ref* owner);
    /// False, after a log line, when `read` met a string index outside the table.
    bool failOnBadString(const std::function<void()>& read) const;
    /// `cleanUp` drops the user objects that the loaders used as scratch.
    engine::Node* readFileWithCleanUp(bool cleanUp);
    void readFrameNames();
    void startAutoPlay();

    engine::Node* readNodeGraph(engine::Node* parent, const SandoveInfo::Node& record);
    NodeLoader* findLoader(const SandoveInfo::Node& record) const;
    void setRootNodeForOrtherManger(engine::Node* node);
    engine::Node* unwrapSubScene(VUZFile& holder, const SandoveInfo::Node& record);
    const std::string& outletNameOf(const SandoveInfo::Node& record) const;
    /// The start of an error text about the node.
    std::string describe(const SandoveInfo::Node& record) const;
    /// Registers the node with the scene's tree manager, when there is one, under its key.
    void assignTesmorName(const std::string& tesmorName, const std::string& nodeKey, engine::Node* node);
    void assignVUZMemberVariable(const SandoveInfo::Node& record, engine::Node* node);
    void assignCustomProperty(const engine::ValueMap& properties, engine::Node* node);

    /// A manager for a scene with trees, or for one inside such a scene, linked to the managers around it.
    void readFileSandove();
    void readSequences();
    void readChannels(const SandoveInfo::Sequences& record, VUZSequence& sequence) const;
    void readAnimatedProperties(engine::Node* node, const SandoveInfo::Node& record);
    engine::RefPtr<VUZSequenceProperty> readTrack(const SandoveInfo::SequenceProperty& record);
    /// `value` is the record's, as the track holds it.
    engine::RefPtr<VUZKeyframe> readKeyframe(VUZNodeProperty::PropertyType type, const SandoveInfo::Keyframe& record,
                                             engine::Value value);

    static inline float _resolutionScale = 1;

    engine::RefPtr<NodeLoaderLibrary> _library;
    VUZMemberVariableAssigner* _assigner;
    VUZSelectorResolver* _resolver;
    NodeLoaderListener* _listener;
    /// The reader of the enclosing scene.
    const VUZReader* _parent = nullptr;
    /// How deep `readNodeGraph` is in this file now; with those of the enclosing readers, how far the node read lies
    /// below the outermost root.
    int _depth = 0;

    const SandoveInfo::VuzFile* _file = nullptr;
    engine::RefPtr<engine::Ref> _owner;
    engine::RefPtr<VUZAnimationManager> _player;
    /// Shared with the readers of sub-scenes.
    std::shared_ptr<AnimationManagerMap> _players;
    engine::RefPtr<TesmorVuzManager> _tesmorManager;
    std::shared_ptr<TesmorManagerMap> _tesmorManagers;
    /// For a sub-scene: the key of the node that holds it in the enclosing scene.
    std::string _subScenePath;
    /// Views of the file's strings.
    std::set<std::string_view> _animatedNames;
    ScriptBindings _ownerBindings;
    std::vector<engine::RefPtr<engine::Node>> _scriptRoots;
    std::vector<engine::RefPtr<VUZAnimationManager>> _scriptPlayers;

    std::string _rootPath;
    std::set<std::string> _loadedSheets;
    bool _batchMode = false;
    std::string _areaId;
    SheetSet _sheets;
    FrameTable _frameTable;
};

}  // namespace sandove
