/*
 * Starts, ticks and destroys the behaviour trees of one scene. A tap, message or function call
 * looks its key up in the tree map and goes through runTesmorTree, which puts a new tree among the
 * pending ones and starts it at once. The scheduled update ticks the running trees, takes in the
 * pending ones and destroys those that onTreeRunEnd has listed. Root, tree map and sub-managers
 * have to be in place before parseTreeMapAndStartUpdate. A step may call back into the manager, so
 * names, keys and maps are copied before a tree runs.
 */
#include "sandove/trees/TesmorVuzManager.h"

#include "btree/Workspace.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

namespace {

// The outer keys of the tree map, one for each kind of trigger. They are string views, which the
// map's std::less<> lets find() take without building a string.
constexpr std::string_view kButtonTrees = "btn";
constexpr std::string_view kMessageTrees = "msg";
constexpr std::string_view kFunctionTrees = "func";
// The fields of a message: messageSend writes them and runTesmorWhitMsg reads them, so both sides
// have to use the same names.
constexpr std::string_view kMessageKey = "messageKey";
constexpr std::string_view kMessageValue = "messageValue";

}  // namespace

// Defined here and not in the header, because the tables own trees through unique_ptr and the
// header only declares the tree type; destroying such members needs the full type.
TesmorVuzManager::TesmorVuzManager() = default;

// Undoes the wiring while the members are still alive: controls first, then trees, then the tick
// and the listener, and last the sub-managers and waiters.
TesmorVuzManager::~TesmorVuzManager() {
    _vuzAnimationManager = nullptr;
    for (auto& [control, entry] : _buttonNames) {
        // The control may outlive the manager, and its target entry points at this object, so it
        // has to go before the memory does.
        control->removeTargetWithActionForControlEvents(
            this, static_cast<engine::Control::Handler>(&TesmorVuzManager::onButtonClick),
            static_cast<engine::Control::EventType>(255));
    }
    _buttonNames.clear();
    // The trees go first, so that nothing they hold reaches the rest of the manager.
    TreeTable running = std::move(_runningTrees), pending = std::move(_pendingTrees);
    running.clear();
    pending.clear();
    // Both callbacks capture a plain `this`, so they have to be gone before the object is. The
    // root is held weakly; when it no longer exists there is nothing to detach from it.
    if (engine::Node* root = _rootNode.get()) {
        engine::Scheduler::getInstance()->unschedule(root, kUpdateKey);
        if (_messageListener) root->removeCustomListener(_messageListener);
    }
    _subTesmorVuzManagers.clear();
    releaseAsyncWaiters();
}

void TesmorVuzManager::setVUZAnimationManager(VUZAnimationManager* player) {
    _vuzAnimationManager = player;
}

VUZAnimationManager* TesmorVuzManager::getVUZAnimationManager() const {
    return _vuzAnimationManager.get();
}

// Registers a node under its key, a null key counting as empty text. A later node with the same
// key replaces the earlier one. Controls are wired for taps on the way.
void TesmorVuzManager::onAssignVUZTesmorVuzManagerTesmorName(engine::Ref* owner, const char* treeName,
                                                             const char* treeKey, engine::Node* node) {
    onResolveVUZControlTesmor(owner, treeName, treeKey, node);
    _nodesByKey.insert_or_assign(std::string(treeKey ? treeKey : ""), engine::WeakRef<engine::Node>(node));
}

void TesmorVuzManager::onResolveVUZControlTesmor(engine::Ref* owner, const char*, const char* treeKey,
                                                 engine::Node* node) {
    // Nodes that are not controls cannot be tapped and are left alone.
    auto* control = dynamic_cast<engine::Control*>(node);
    if (!control) return;
    // The tap goes to the owner when that is itself a manager, otherwise to this one.
    auto* target = dynamic_cast<TesmorVuzManager*>(owner);
    if (!target) target = this;
    // The entry holds a counted reference, so the raw pointer used as the map key stays valid as
    // long as the entry does.
    auto [entry, added] = _buttonNames.try_emplace(control, engine::RefPtr<engine::Control>(control), "");
    entry->second.second = treeKey ? treeKey : "";
    // A control seen again only gets its new key. Adding the target a second time could make one
    // tap run its tree twice.
    if (added) {
        control->addTargetWithActionForControlEvents(
            target, static_cast<engine::Control::Handler>(&TesmorVuzManager::onButtonClick),
            engine::Control::EventType::TouchUpInside);
    }
}

bool TesmorVuzManager::onAssignVUZTesmorVuzManagerTesmorPath(engine::Ref*, const char* path,
                                                             TesmorVuzManager* subManager) {
    // Taken before the erase: if the same manager is already stored under this path, the table may
    // hold its last reference, and erasing would destroy it before it is put back.
    const engine::RefPtr<TesmorVuzManager> keep = subManager;
    _subTesmorVuzManagers.erase(path ? path : "");
    _subTesmorVuzManagers.emplace(path ? path : "", keep);
    return true;
}

// Finds a direct sub-scene only; its own sub-scenes are not searched. The table keeps ownership of
// the result.
TesmorVuzManager* TesmorVuzManager::getTesmorVuzManagerByPath(const std::string& path, TesmorErrorInfo& error) const {
    const auto found = _subTesmorVuzManagers.find(path);
    if (found != _subTesmorVuzManagers.end()) return found->second.get();
    error.set(TesmorErrorInfo::kManager, "找不到这个路径[{}]对应的vuz文件", path);
    return nullptr;
}

// Has to be set before parseTreeMapAndStartUpdate, which attaches the tick and the listener to the
// root it finds at that moment.
void TesmorVuzManager::setRootNode(engine::Node* node) {
    _rootNode = node;
}

engine::Node* TesmorVuzManager::getRootNode() const {
    return _rootNode.get();
}

// Makes the sub-scenes' roots reachable as nodes, then starts the tick and the listener. Without a
// root only the first part happens.
void TesmorVuzManager::parseTreeMapAndStartUpdate() {
    for (const auto& [path, manager] : _subTesmorVuzManagers) {
        // A sub-scene's root is filed under its path, so getNodeByKey(path) returns it; a node
        // already registered under that same text is replaced.
        _nodesByKey.insert_or_assign(path, engine::WeakRef<engine::Node>(manager->getRootNode()));
    }
    engine::Node* root = _rootNode.get();
    if (!root) return;
    engine::Scheduler::Timing timing;
    timing.interval = kTickInterval;
    // A root that is not on stage yet starts with its tick paused.
    timing.paused = !root->isRunning();
    timing.holder = this;
    engine::Scheduler::getInstance()->schedule(
        root, kUpdateKey, [this](float dt) { update(dt); }, timing);
    // A repeated call would otherwise leave two listeners, and each message would start its tree
    // twice.
    if (_messageListener) root->removeCustomListener(_messageListener);
    _messageListener = root->addCustomListener(kMessageEvent, [this](engine::CustomEvent& event) {
        // The tree run below may release the last outside reference to the manager, while this
        // callback still uses it.
        const engine::RefPtr<TesmorVuzManager> keepAlive = this;
        std::map<std::string, std::string> message;
        if (const auto* values = static_cast<const engine::ValueMap*>(event.userData)) {
            for (const auto& [key, value] : *values) message.emplace(key, value.asString());
        }
        runTesmorWhitMsg(message);
    });
}

// Recurses through the sub-scenes registered so far; one added later does not get the delegate
// from this call. The links between managers must not form a cycle.
void TesmorVuzManager::setNotifyDevelopmentDelegate4AllChildren(NotifyDevelopmentDelegate* delegate) {
    _notifyDelegate = delegate;
    for (const auto& [path, manager] : _subTesmorVuzManagers)
        manager->setNotifyDevelopmentDelegate4AllChildren(delegate);
}

// Trees.

vuz::VuzTesmorTree* TesmorVuzManager::createTesmorTree(const std::string& treeName, const BoolVars& bools,
                                                       const StringVars& strings) {
    // Refused as a tree that cannot be made, so that the step that calls it fails and its callers go on.
    if (!vuz::VuzTesmorTree::mayStartAnother(treeName)) return nullptr;
    // The counter keeps instances of one tree apart: \"guide\" started first becomes \"guide::1\",
    // and started again \"guide::2\". A number is used up even if loading fails afterwards.
    const std::string instanceName = fmt::format("{}::{}", treeName, ++_treeCounter);
    btree::Workspace* workspace = btree::Workspace::getInstance();
    workspace->SetFilePath("");
    workspace->SetFileFormat(btree::Workspace::kXml);

    std::unique_ptr<vuz::VuzTesmorTree> tree = btree::Agent::Create<vuz::VuzTesmorTree>();
    tree->setTesmorVuzManager(this);
    tree->setTreeName(instanceName);
    tree->setDebugDelegate(_debugDelegate);

    const engine::FileUtils* files = engine::FileUtils::getInstance();
    const auto exists = [&](const std::string& path) { return files->isFileExist(path + std::string(".xml")); };
    std::string path = treeName;
    // The name is tried as it stands, then inside each folder, for example \"Tesmor_BT/guide\".
    // The suffix \".xml\" is added for the existence check only; btload gets the path without it.
    // If nothing matches, the last candidate is still handed to btload.
    if (!exists(path)) {
        for (const std::string& folder : _treeFolders) {
            path = folder + "/" + treeName;
            if (exists(path)) break;
        }
    }
    // On failure the unique_ptr destroys the half-made tree, and no table has seen it.
    if (!tree->btload(path) || !tree->btsetcurrent(path)) return nullptr;
    tree->setFunVars(bools, strings);
    vuz::VuzTesmorTree* created = tree.get();
    // Filed as pending, because update may be walking the running trees at this moment. The
    // returned pointer does not own the tree.
    _pendingTrees.insert_or_assign(instanceName, std::move(tree));
    return created;
}

// Takes ownership of the raw pointer, so the caller must not delete it. A pending tree of the same
// name is destroyed.
void TesmorVuzManager::addTesmorTree(vuz::VuzTesmorTree* tree, const std::string& instanceName) {
    _pendingTrees.insert_or_assign(instanceName, std::unique_ptr<vuz::VuzTesmorTree>(tree));
}

std::string TesmorVuzManager::runTesmorTree(const std::string& treeName, const BoolVars& bools,
                                            const StringVars& strings) {
    // A step may reach game code that lets the scene go; the manager and its trees stay until the run returns.
    const engine::RefPtr<TesmorVuzManager> keepAlive = this;
    vuz::VuzTesmorTree* tree = createTesmorTree(treeName, bools, strings);
    if (!tree) return {};
    // Copied before the run, since a step may empty the tables and destroy the tree.
    std::string instanceName = tree->getTreeName();
    tree->runTesmorTree();
    return instanceName;
}

// One tick in a fixed order: update the running trees, take in the pending ones, then destroy the
// ended ones.
void TesmorVuzManager::update(float) {
    const engine::RefPtr<TesmorVuzManager> keepAlive = this;
    // By name, in byte order. A tree may start others (they wait among the pending) or end (its name is listed).
    std::vector<std::string> names;
    names.reserve(_runningTrees.size());
    for (const auto& [name, tree] : _runningTrees) names.push_back(name);
    for (const std::string& name : names) {
        // Looked up anew each time, because an earlier tree in this pass may have removed this
        // one.
        if (const auto found = _runningTrees.find(name); found != _runningTrees.end()) found->second->update();
    }
    // Comes after the updates, so a new tree gets its first update in the next tick, and before
    // the removals, so a tree that ended during its very first run is found in the running table
    // and removed now.
    for (auto& [name, tree] : _pendingTrees) _runningTrees.insert_or_assign(name, std::move(tree));
    _pendingTrees.clear();
    // By index and with a copied name, because destroying a tree may append to the list and move
    // its storage.
    for (size_t i = 0; i < _removalList.size(); ++i) {
        const std::string name = _removalList[i];
        removeTesmorTree(name);
    }
    _removalList.clear();
}

// Looks at the running table only; an unknown name does nothing.
void TesmorVuzManager::removeTesmorTree(const std::string& instanceName) {
    const auto found = _runningTrees.find(instanceName);
    if (found == _runningTrees.end()) return;
    // Out of the table before it goes, so that whatever its destruction reaches finds it gone.
    std::unique_ptr<vuz::VuzTesmorTree> tree = std::move(found->second);
    _runningTrees.erase(found);
}

void TesmorVuzManager::stopAllTesmorTree() {
    for (TreeTable* table : {&_runningTrees, &_pendingTrees}) {
        // Emptied before the trees are reset, so a callback from them finds no tree here. Each
        // table's trees are destroyed at the end of its round.
        TreeTable trees = std::move(*table);
        table->clear();
        for (auto& [name, tree] : trees) tree->btresetcurrent();
    }
    if (_vuzAnimationManager) _vuzAnimationManager->stopAllNodeAction();
    // Stops the timelines of the direct sub-scenes, but leaves their trees running.
    for (const auto& [path, manager] : _subTesmorVuzManagers) {
        if (VUZAnimationManager* player = manager->getVUZAnimationManager()) player->stopAllNodeAction();
    }
}

void TesmorVuzManager::runTesmorWhitButtonClick(const std::string& key) {
    const auto kind = _treeMap.find(kButtonTrees);
    if (kind == _treeMap.end()) return;
    // A copy, because the tree that is started may lead to setTreeMap, and `found` has to stay
    // valid during the run.
    const std::map<std::string, std::string> trees = kind->second;
    if (const auto found = trees.find(key); found != trees.end()) runTesmorTree(found->second, {}, {});
}

void TesmorVuzManager::onButtonClick(engine::Ref* sender, engine::Control::EventType) {
    const engine::RefPtr<TesmorVuzManager> keepAlive = this;
    const auto found = _buttonNames.find(dynamic_cast<engine::Control*>(sender));
    if (found == _buttonNames.end()) return;
    // Copied, since the run below may change the button table that holds it.
    const std::string key = found->second.second;
    runTesmorWhitButtonClick(key);
    // The ancestors hear the tap after the scene's own tree has started. Index and copy keep the
    // loop sound if a run changes the list.
    for (size_t i = 0; i < _ancestorManagers.size(); ++i) {
        const RootVuzManger ancestor = _ancestorManagers[i];
        if (ancestor.manager) ancestor.manager->onClickSubVuzButton(nullptr, 0, ancestor.path, key);
    }
}

// Builds the key under which the ancestor's map lists the tap: path \"shop\" and key \"buy\" give
// \"shop::buy\". The tap is not passed further up, so every manager that should hear it needs its
// own entry in the scene's list.
void TesmorVuzManager::onClickSubVuzButton(engine::Ref*, int, const std::string& path, const std::string& key) {
    runTesmorWhitButtonClick(path + "::" + key);
}

// A message without a key, or with one that the map does not list, starts nothing. A missing value
// reaches the tree as empty text.
void TesmorVuzManager::runTesmorWhitMsg(const std::map<std::string, std::string>& message) {
    const auto kind = _treeMap.find(kMessageTrees);
    if (kind == _treeMap.end()) return;
    const std::map<std::string, std::string> trees = kind->second;
    const auto key = message.find(std::string(kMessageKey));
    if (key == message.end()) return;
    const auto found = trees.find(key->second);
    if (found == trees.end()) return;
    const auto value = message.find(std::string(kMessageValue));
    runTesmorTree(found->second, {},
                  {{std::string(vuz::VuzTesmorTree::kMessageParameter), value == message.end() ? "" : value->second}});
}

// Returns the instance name, or empty text when the name is not listed or no tree could be
// created.
std::string TesmorVuzManager::runTesmorWhitFunName(const std::string& name, const BoolVars& bools,
                                                   const StringVars& strings) {
    const auto kind = _treeMap.find(kFunctionTrees);
    if (kind == _treeMap.end()) return {};
    const std::map<std::string, std::string> trees = kind->second;
    const auto found = trees.find(name);
    return found == trees.end() ? std::string() : runTesmorTree(found->second, bools, strings);
}

// Only notes the name; update destroys the tree later. Destroying it here could pull it away while
// its own code is still running.
void TesmorVuzManager::onTreeRunEnd(int, const std::string& instanceName) {
    _removalList.push_back(instanceName);
}

// Reaches running trees only; a tree still pending is skipped.
void TesmorVuzManager::updateTreeWithName(const std::string&, const std::string& instanceName, const std::string&) {
    if (vuz::VuzTesmorTree* tree = findTree(instanceName)) tree->updateBySubTree();
}

vuz::VuzTesmorTree* TesmorVuzManager::findTree(const std::string& instanceName) const {
    const auto found = _runningTrees.find(instanceName);
    return found == _runningTrees.end() ? nullptr : found->second.get();
}

void TesmorVuzManager::messageSend(const std::string& key, const std::string& value) {
    engine::ValueMap message{{std::string(kMessageKey), engine::Value(key)},
                             {std::string(kMessageValue), engine::Value(value)}};
    // The map lives on this stack frame and is passed by pointer, so listeners have to copy what
    // they want to keep, as the one set up in parseTreeMapAndStartUpdate does.
    engine::EventDispatcher::getInstance()->dispatch(kMessageEvent, &message);
}

}  // namespace sandove
