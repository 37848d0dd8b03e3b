/*
 * Declares the manager that ties a scene to its behaviour trees, and the record by which a scene
 * reports its taps to the managers above it. The scene reader fills the node, button, sub-scene
 * and tree tables first and then starts the tick. From there on, trees move from the pending table
 * to the running one and out again through the removal list, while their steps use the scene
 * services and variables. Lookups in a sub-scene go through its own manager, found by path. Most
 * services report failure through the error record and not through their result.
 */
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/widgets/Control.h"
#include "sandove/trees/TesmorErrorInfo.h"
#include "sandove/trees/TesmorWaiters.h"

namespace engine {
class Node;
class SpriteFrame;
}  // namespace engine

namespace vuz {
class VuzTesmorTree;
}

namespace sandove {

class NotifyDevelopmentDelegate;
class TesmorDebugDelegate;
class TesmorVuzManager;
class VUZAnimationManager;

/// One manager that must hear a scene's button taps, and the path under which it knows the scene.
struct RootVuzManger {
    // Put in front of the control's key with \"::\" when a tap is passed up.
    std::string path;
    // Not owned; onButtonClick skips an entry whose manager is null.
    TesmorVuzManager* manager = nullptr;
};

/// Runs the behaviour trees of one loaded scene: starts them on button taps, messages and calls by function name,
/// ticks them every 0.016 s while the scene's root is on stage, and lets them reach the scene's nodes, timelines and
/// variables, and those of its sub-scenes. Nodes are held weakly: a node that is gone counts as missing.
class TesmorVuzManager : public engine::Ref, public AsyncWaiterContainer {
public:
    using TreeMap = std::map<std::string, std::map<std::string, std::string>, std::less<>>;
    using FuncParamIndexs = std::map<std::string, std::map<std::string, std::vector<std::string>>>;
    using BoolVars = std::map<std::string, bool>;
    using StringVars = std::map<std::string, std::string>;

    // Names the tick on the root node. The destructor unschedules by the same pair of root and
    // key, so both places have to use this constant.
    static constexpr std::string_view kUpdateKey = "__tsm_tesmorSceneManger__sys";
    // Shared by all managers: messageSend dispatches it, and each started manager listens for it
    // on its root.
    static constexpr std::string_view kMessageEvent = "__tsm_tesmorVuzManager__event__sys";
    static constexpr float kTickInterval = 0.016f;
    /// A node under a key is not of the kind that the step needs (the key, the kind).
    static constexpr std::string_view kNotOfKind = "[{}] 名字对应的节点不是{}";

    TesmorVuzManager();
    ~TesmorVuzManager() override;

    // Wiring, by the scene reader.

    void setVUZAnimationManager(VUZAnimationManager* player);
    VUZAnimationManager* getVUZAnimationManager() const;
    // The outer key is the kind of trigger (\"btn\", \"msg\" or \"func\"), the inner one the
    // button, message or function key, and the value the tree name. For instance \"btn\" -> \"ok\"
    // -> \"guide\" starts \"guide\" when the control with key \"ok\" is tapped.
    void setTreeMap(TreeMap treeMap) { _treeMap = std::move(treeMap); }
    const TreeMap& getTreeMap() const { return _treeMap; }
    void setFuncParamIndexs(FuncParamIndexs indexes) { _funcParamIndexs = std::move(indexes); }
    const FuncParamIndexs& getFuncParamIndexs() const { return _funcParamIndexs; }
    virtual void onAssignVUZTesmorVuzManagerTesmorName(engine::Ref* owner, const char* treeName, const char* treeKey,
                                                       engine::Node* node);
    // Also called by onAssignVUZTesmorVuzManagerTesmorName, so a control registered there needs no
    // call of its own. The tree name is not used.
    void onResolveVUZControlTesmor(engine::Ref* owner, const char* treeName, const char* treeKey, engine::Node* node);
    // Replaces a sub-manager already stored under the path; the result is true in every case.
    bool onAssignVUZTesmorVuzManagerTesmorPath(engine::Ref* owner, const char* path, TesmorVuzManager* subManager);
    // Null when the path is unknown, with the reason in `error`.
    TesmorVuzManager* getTesmorVuzManagerByPath(const std::string& path, TesmorErrorInfo& error) const;
    void setRootNode(engine::Node* node);
    engine::Node* getRootNode() const;
    void setTesmorId(std::string id) { _tesmorId = std::move(id); }
    const std::string& getTesmorId() const { return _tesmorId; }
    // A reference to the list itself, so the caller can add entries in place.
    std::vector<RootVuzManger>& getAncestorManagers() { return _ancestorManagers; }
    void setAncestorManagers(std::vector<RootVuzManger> managers) { _ancestorManagers = std::move(managers); }
    /// Starts the tick and the message listener.
    void parseTreeMapAndStartUpdate();

    // Sets the delegate for this manager alone, in contrast to the variant for all children.
    void setNotifyDevelopmentDelegate(NotifyDevelopmentDelegate* delegate) { _notifyDelegate = delegate; }
    NotifyDevelopmentDelegate* getNotifyDevelopmentDelegate() const { return _notifyDelegate; }
    void setNotifyDevelopmentDelegate4AllChildren(NotifyDevelopmentDelegate* delegate);
    // Handed to each tree as it is created, so a change does not reach trees that exist already.
    // The pointer is not owned.
    void setDebugDelegate(TesmorDebugDelegate* delegate) { _debugDelegate = delegate; }

    // Trees.

    /// A new tree among the pending ones, or null when its file cannot be loaded.
    vuz::VuzTesmorTree* createTesmorTree(const std::string& treeName, const BoolVars& bools, const StringVars& strings);
    // Takes ownership of the tree and files it as pending; it does not start it.
    void addTesmorTree(vuz::VuzTesmorTree* tree, const std::string& instanceName);
    /// Creates and starts a tree; its instance name, or empty text when none could be created.
    std::string runTesmorTree(const std::string& treeName, const BoolVars& bools, const StringVars& strings);
    // The time step is ignored: one call is one tick, however long it took.
    void update(float dt);
    void removeTesmorTree(const std::string& instanceName);
    // Drops running and pending trees alike and stops the timelines of this scene and its direct
    // sub-scenes.
    void stopAllTesmorTree();
    void runTesmorWhitButtonClick(const std::string& key);
    void onButtonClick(engine::Ref* sender, engine::Control::EventType event);
    void onClickSubVuzButton(engine::Ref* sender, int event, const std::string& path, const std::string& key);
    void runTesmorWhitMsg(const std::map<std::string, std::string>& message);
    std::string runTesmorWhitFunName(const std::string& name, const BoolVars& bools, const StringVars& strings);
    void onTreeRunEnd(int status, const std::string& instanceName);
    void onSubTreeRunEnd(int, const std::string&, const std::string&) {}
    void updateTreeWithName(const std::string&, const std::string& instanceName, const std::string&);
    // Draws from the same counter as the instance names, so a number handed out here is not used
    // again by createTesmorTree.
    unsigned getTreeIndex() { return ++_treeCounter; }
    // Shared with playTimeLine, so numbers from here differ from the tags it picks itself.
    unsigned getAnimIndex() { return ++_animCounter; }
    size_t getRunningTreeCount() const { return _runningTrees.size(); }
    // Trees started since the last tick. They have already been run once by runTesmorTree, but are
    // not updated or found by name yet.
    size_t getPendingTreeCount() const { return _pendingTrees.size(); }
    // Running trees only. The pointer is good until the tree is removed, so it should not be kept
    // across ticks.
    vuz::VuzTesmorTree* findTree(const std::string& instanceName) const;

    // Scene services. Failures go into `error` with code 2.

    engine::Node* getNodeByKey(const std::string& key, TesmorErrorInfo& error) const;
    // This and the Spine lookups return whatever node has the key, without checking its kind; the
    // caller has to cast and test it.
    engine::Node* getControlByKey(const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSpineByKey(const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSpine4ByKey(const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSubvuzNodeByKey(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSubvuzControlByKey(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSubvuzSpineByKey(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    engine::Node* getSubvuzSpine4ByKey(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    // Null both for an unknown path and for a sub-scene that has no animation manager; no error
    // tells the two apart.
    VUZAnimationManager* getSubVUZAnimationManager(const std::string& path) const;

    void showNode(const std::string& key, TesmorErrorInfo& error);
    void setLabelTitle(const std::string& key, const std::string& text, TesmorErrorInfo& error);
    void updatePlaceHolder(const std::string& key, const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d, TesmorErrorInfo& error);
    void vuzProgressBar(const std::string& key, float percentage, TesmorErrorInfo& error);
    // World coordinate. 0 is also the result on failure, so only `error` separates a node at 0
    // from a missing one.
    float getNodeGlobalPostionX(const std::string& key, TesmorErrorInfo& error) const;
    float getNodeGlobalPostionY(const std::string& key, TesmorErrorInfo& error) const;
    void setSpriteImage(const std::string& key, const std::string& image, TesmorErrorInfo& error);
    void setSpritePlist(const std::string& key, const std::string& sheet, const std::string& frame,
                        TesmorErrorInfo& error);
    /// False when nothing was started: no parent, or no such animation file.
    bool runAnimFile(engine::Node* node, const std::string& file, engine::Vec2 from, engine::Vec2 to, bool turn,
                     std::function<void()> callback, TesmorErrorInfo& error);
    void nodeSetAnimAction(const std::string& key, const std::string& file, engine::Vec2 from, engine::Vec2 to,
                           bool turn, TesmorErrorInfo& error);
    // Plays under a fresh tag each time, where playOneTimeLine uses the caller's tag.
    void playTimeLine(const std::string& sequenceId, TesmorErrorInfo& error);
    void playOneTimeLine(const std::string& sequenceId, int tag, TesmorErrorInfo& error);
    // Stops all node actions of the scene's animation manager, not one timeline.
    void stopTimeLine(TesmorErrorInfo& error);
    void playSubvuzTimeLine(const std::string& path, const std::string& sequenceId, TesmorErrorInfo& error);
    void stopSubvuzTimeLine(const std::string& path, TesmorErrorInfo& error);
    void messageSend(const std::string& key, const std::string& value);
    void playWiseSound(const std::string& bank, const std::string& event);
    bool rewardVideoIsLoad(const std::string& placement);

    void subvuzProgressBar(const std::string& path, const std::string& key, float percentage, TesmorErrorInfo& error);
    float getSubvuzNodeGlobalPostionX(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    float getSubvuzNodeGlobalPostionY(const std::string& path, const std::string& key, TesmorErrorInfo& error) const;
    void setSubvuzLabelTitle(const std::string& path, const std::string& key, const std::string& text,
                             TesmorErrorInfo& error);
    void updateSubvuzPlaceHolder(const std::string& path, const std::string& key, const std::string& a,
                                 const std::string& b, const std::string& c, const std::string& d,
                                 TesmorErrorInfo& error);
    void setSubvuzSpriteImage(const std::string& path, const std::string& key, const std::string& image,
                              TesmorErrorInfo& error);
    void setSubvuzSpritePlist(const std::string& path, const std::string& key, const std::string& sheet,
                              const std::string& frame, TesmorErrorInfo& error);

    // Variables.

    std::string getGlobalString(const std::string& name, TesmorErrorInfo& error) const;
    // Reads the text and parses it as a number. A missing variable shows in `error`, not in the
    // result.
    float getGlobalFloat(const std::string& name, TesmorErrorInfo& error) const;
    void setGlobalDataVar(const std::string& name, const std::string& value);
    std::string getCoderString(const std::string& name, TesmorErrorInfo& error) const;
    float getCoderFloat(const std::string& name, TesmorErrorInfo& error) const;
    void setCoderDataVar(const std::string& name, const std::string& value);
    std::string getCustomString(const std::string& name, TesmorErrorInfo& error) const;
    float getCustomFloat(const std::string& name, TesmorErrorInfo& error) const;
    void setCustomDataVar(const std::string& name, const std::string& value);

    /// The list itself, created empty when absent; lists change in place.
    std::vector<std::string>& getGlobalVector(const std::string& name);
    // Replaces the whole list, or creates it.
    void setList(const std::string& name, std::vector<std::string> list);
    void listVarAdd(const std::string& name, const std::string& value);
    // Not const, because asking about an unknown list creates it empty; the same holds for the
    // other list queries.
    float listVarCount(const std::string& name);
    void listVarDeleteAll(const std::string& name);
    void listVarDeleteOne(const std::string& name, int32_t index, TesmorErrorInfo& error);
    // Position of the first match. 0 also stands for \"not found\", in which case `error` is set.
    float listVarFindValueID(const std::string& name, const std::string& value, TesmorErrorInfo& error);
    bool listVarHasValue(const std::string& name, const std::string& value);
    std::string listVarIndexValue(const std::string& name, int32_t index, TesmorErrorInfo& error);
    // The index must name an existing element, so nothing can be inserted into an empty list this
    // way.
    void listVarInsertBefore(const std::string& name, int32_t index, const std::string& value, TesmorErrorInfo& error);
    void listVarReplace(const std::string& name, int32_t index, const std::string& value, TesmorErrorInfo& error);

    /// A text in the form of a timeline's sequence id: blanks, a sign and decimal digits, then anything. None for
    /// text without digits there, or a number outside 32 bits.
    static std::optional<int> parseSequenceId(const std::string& text);

private:
    using TreeTable = std::map<std::string, std::unique_ptr<vuz::VuzTesmorTree>, std::less<>>;

    // The one place that reads the node table for the scene services; the public lookups and the
    // scene changes build on it.
    engine::Node* lookUp(const std::string& key, TesmorErrorInfo& error) const;
    // With `subSceneMessage` an unknown path is also reported in a second wording, besides the one
    // from getTesmorVuzManagerByPath.
    engine::Node* lookUpInSubScene(const std::string& path, const std::string& key, bool subSceneMessage,
                                   TesmorErrorInfo& error) const;
    float globalPosition(const std::string& key, bool y, TesmorErrorInfo& error) const;
    /// The list, created empty when absent, if the index is in range; else none, and the error names the operation.
    std::vector<std::string>* listAt(const std::string& name, int32_t index, std::string_view action,
                                     TesmorErrorInfo& error);
    void playSequence(const std::string& sequenceId, int tag);

    // Weak, so the table does not keep nodes alive; each use has to test for null.
    std::map<std::string, engine::WeakRef<engine::Node>, std::less<>> _nodesByKey;
    // Control to its counted reference and its key. The reference is released in the destructor.
    std::map<engine::Control*, std::pair<engine::RefPtr<engine::Control>, std::string>> _buttonNames;
    // Owns the sub-scenes' managers by path. The order of iteration is unspecified, so nothing may
    // depend on it.
    std::unordered_map<std::string, engine::RefPtr<TesmorVuzManager>> _subTesmorVuzManagers;
    TreeMap _treeMap;
    // Changed by update, removeTesmorTree and stopAllTesmorTree. Sorted by name, which makes the
    // order of updates repeatable: \"guide::10\" comes before \"guide::2\".
    TreeTable _runningTrees;
    // Names of ended trees that wait for the next update. One with no running tree behind it is
    // ignored there.
    std::vector<std::string> _removalList;
    // Trees created since the last tick. Kept apart so that starting a tree does not disturb the
    // pass over the running ones.
    TreeTable _pendingTrees;
    FuncParamIndexs _funcParamIndexs;
    std::string _tesmorId;
    // Holds plain pointers and no references, so this scene does not keep its ancestors alive.
    std::vector<RootVuzManger> _ancestorManagers;
    std::map<std::string, std::string, std::less<>> _customDataVars;
    std::map<std::string, std::string, std::less<>> _coderDataVars;
    std::map<std::string, std::vector<std::string>, std::less<>> _listVars;
    // Null until it is set. The timeline methods then do nothing, while setSpritePlist reports the
    // frame as not found.
    engine::RefPtr<VUZAnimationManager> _vuzAnimationManager;
    engine::WeakRef<engine::Node> _rootNode;
    // 0 stands for \"no listener\"; the code tests for it before removing one.
    engine::ListenerId _messageListener = 0;
    // Raised before use, so the first number is 1.
    unsigned _treeCounter = 0;
    unsigned _animCounter = 0;
    // Folders searched, in order, when a tree file is not found under its plain name.
    std::vector<std::string> _treeFolders{"Tesmor_BT"};
    // Not owned, like the debug delegate below; whoever sets them has to keep them alive or set
    // null.
    NotifyDevelopmentDelegate* _notifyDelegate = nullptr;
    TesmorDebugDelegate* _debugDelegate = nullptr;
};

}  // namespace sandove
