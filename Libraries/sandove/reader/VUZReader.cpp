/*
 * Turns a parsed scene file into a node tree with its timeline player. A public read opens the
 * file, starts fresh player maps, and goes through timelines, tree manager and nodes in that
 * order. Each sub-scene gets a reader of its own that shares its parent's maps, so when the
 * outermost read ends it knows the player of every root and can attach them all.
 */
#include "sandove/reader/VUZReader.h"

#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine_ext/localization/LocalizationMgrV2.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/reader/SandoveProtobufCache.h"

namespace sandove {

using engine::Node;
using engine::Ref;
using engine::Size;

namespace {

// Goes through the whole tree, sub-scenes included, so it has to run before the players are
// attached as user objects.
void clearUserObjects(Node& node) {
    node.setUserObject(nullptr);
    for (const auto& child : node.getChildren()) clearUserObjects(*child);
}

auto& rawFiles() {
    static auto* files = new std::unordered_map<std::string, std::shared_ptr<const std::string>>;
    return *files;
}

}  // namespace

VUZReader::VUZReader(NodeLoaderLibrary* library, VUZMemberVariableAssigner* assigner, VUZSelectorResolver* resolver,
                     NodeLoaderListener* listener)
    : _library(library),
      _assigner(assigner),
      _resolver(resolver),
      _listener(listener),
      _player(engine::makeRef<VUZAnimationManager>()),
      _players(std::make_shared<AnimationManagerMap>()),
      _tesmorManagers(std::make_shared<TesmorManagerMap>()) {
    // The window size stands in until a read or the enclosing scene sets the real container size.
    _player->setRootContainerSize(engine::Director::getInstance()->getWinSize());
}

VUZReader::VUZReader(const VUZReader* parent, VUZAnimationManager* player)
    : VUZReader(parent->_library, parent->_assigner, parent->_resolver, parent->_listener) {
    _parent = parent;
    // The player made by the delegated constructor is replaced first, because setVUZRootPath and
    // setOwner below also write to _player.
    _player = player;
    setAnimationManagers(parent->_players);
    setTesmorVuzManagerMapPtr(parent->_tesmorManagers);
    _loadedSheets = parent->_loadedSheets;
    setVUZRootPath(parent->_rootPath);
    setOwner(parent->_owner);
    setBatchAreaId(parent->_areaId);
}

VUZReader::~VUZReader() = default;

std::unique_ptr<VUZReader> VUZReader::makeSubSceneReader() const {
    return std::unique_ptr<VUZReader>(new VUZReader(this, engine::makeRef<VUZAnimationManager>()));
}

const SandoveInfo::VuzFile* VUZReader::loadFile(const std::string& name) {
    return SandoveProtobufCache::getInstance()->addSandoveInfo(name);
}

Node* VUZReader::readNodeGraphFromFile(const std::string& name, Ref* owner, std::optional<Size> parentSize) {
    if (name.empty()) return nullptr;
    // A name without a dot gets the reader's extension; one with a dot is used as it is.
    openFile(name.find('.') == std::string::npos ? name + std::string(getExtension()) : name);
    return readNodeGraphFromData(_file, owner, parentSize.value_or(engine::Director::getInstance()->getWinSize()));
}

Node* VUZReader::readNodeGraphFromData(const SandoveInfo::VuzFile* file, Ref* owner, Size parentSize) {
    _file = file;
    setOwner(owner);
    _player->setRootContainerSize(parentSize);
    // Null makes new maps, so that roots from an earlier read with this reader are not touched
    // again.
    setAnimationManagers(nullptr);
    setTesmorVuzManagerMapPtr(nullptr);

    Node* root = readFileWithCleanUp(true);
    if (!root) return nullptr;
    for (const auto& [sceneRoot, player] : *_players) {
        // The nodes are complete and their user objects cleared by now. Sub-scene roots are in the
        // same map, so they get their players here too.
        sceneRoot->setUserObject(player);
        if (!isJSControlled()) continue;
        _scriptRoots.emplace_back(sceneRoot);
        _scriptPlayers.push_back(player);
    }
    startAutoPlay();
    return root;
}

engine::Scene* VUZReader::createSceneWithNodeGraphFromFile(const std::string& name, Ref* owner,
                                                           std::optional<Size> parentSize) {
    auto* scene = engine::Scene::create();
    if (Node* root = readNodeGraphFromFile(name, owner, parentSize)) scene->addChild(root);
    return scene;
}

bool VUZReader::readFrameNamesFromFile(const std::string& name) {
    // No extension is added here, so a bare name is refused before anything is opened.
    if (name.find('.') == std::string::npos) return false;
    setOwner(nullptr);
    openFile(name);
    if (!_file) return false;
    readFrameNames();
    // The timelines are read for the frames they name; no nodes are built. False means that a
    // string index was bad.
    return failOnBadString([this] { readSequences(); });
}

Node* VUZReader::readSubScene(const std::string& name, Node* parent, const std::string& nodeKey) {
    // Without a plain scene of that name the batch scene is read, and named, whether or not it exists.
    const std::string stem(base::withoutExtension(_rootPath + name));
    std::string fileName = stem + std::string(getExtension());
    if (engine::FileUtils::getInstance()->fullPathForFilename(fileName).empty()) {
        // The exchange keeps the plain name for the message while fileName moves on to the batch
        // scene.
        const std::string plain = std::exchange(fileName, stem + std::string(kBatchExtension));
        if (engine::FileUtils::getInstance()->fullPathForFilename(fileName).empty())
            base::logError("The scene '{}' holds '{}', which is missing", _player->getVUZFileName(), plain);
    }

    const std::unique_ptr<VUZReader> subReader = makeSubSceneReader();
    VUZReader& reader = *subReader;
    // Opened before the loop check below, which compares the parsed message as well as the name.
    reader.openFile(fileName);
    reader._player->setRootContainerSize(_player->getContainerSize(parent));
    // Scenes that hold each other in a loop (a holds b, b holds a, or a holds itself) would be read inside one another
    // until the stack ran out: a scene already being read further out, by its bytes or its name, is not read again,
    // and its holder is left without it.
    for (const VUZReader* outer = this; outer; outer = outer->_parent) {
        if (outer->_file != reader._file && outer->_player->getVUZFileName() != fileName) continue;
        base::logError("The scene '{}' contains itself", fileName);
        return nullptr;
    }

    // Its tree manager is linked with the enclosing ones before its nodes are read (readFileSandove).
    reader._subScenePath = nodeKey;
    Node* root = reader.readFileWithCleanUp(false);
    // A sub-scene's own timeline starts here, before the enclosing scene has finished reading.
    if (root) reader.startAutoPlay();
    return root;
}

void VUZReader::openFile(const std::string& name) {
    // The flag is only ever set, so a batch scene opened once keeps this reader in batch mode.
    if (endsWith(name, kBatchExtension)) _batchMode = true;
    // The name is set before loading, so that messages about a failed read can give it.
    _player->setVUZFileName(name);
    _file = loadFile(name);
}

void VUZReader::setOwner(Ref* owner) {
    _owner = owner;
    _player->setOwner(owner);
}

// Turns the BadStringIndex thrown by readCachedString into a log line and false. Other exceptions,
// such as SceneError, pass through to the caller.
bool VUZReader::failOnBadString(const std::function<void()>& read) const {
    try {
        read();
        return true;
    } catch (const BadStringIndex& error) {
        base::logError("The scene file '{}' has no string {}", _player->getVUZFileName(), error.index);
        engine::MissingAssets::report("scene", _player->getVUZFileName());
        return false;
    }
}

Node* VUZReader::readFileWithCleanUp(bool cleanUp) {
    if (!_file) return nullptr;
    if (const auto& languages = _file->optlans(); !languages.empty()) {
        LocalizationMgrV2::getInstance()->setOptLans({languages.begin(), languages.end()});
    }
    // Filled before timelines and nodes are read, so the table is complete when they look for
    // frames.
    if (_batchMode) readFrameNames();

    Node* root = nullptr;
    // A bad string anywhere in these steps leaves root null, since it is assigned last, and the
    // scene is then given up as a whole.
    failOnBadString([&] {
        readSequences();
        readFileSandove();
        root = readNodeGraph(nullptr, _file->root());
    });
    if (!root) return nullptr;

    (*_players)[root] = _player;
    // Asked for by the outermost read alone; its walk covers the sub-scenes as well.
    if (cleanUp) clearUserObjects(*root);
    // Started only once the nodes exist, and only for a file that has trees itself, not for one
    // that merely passes on an enclosing manager.
    if (_tesmorManager && isTesmorNode()) _tesmorManager->parseTreeMapAndStartUpdate();
    return root;
}

void VUZReader::readFrameNames() {
    const SandoveInfo::BatchVuz& block = _file->batchvuz();
    for (const auto& [sheet, frames] : block.frames()) {
        // A sheet listed again replaces its former names rather than adding to them.
        _frameTable[sheet].assign(frames.texturename().begin(), frames.texturename().end());
    }
    for (const std::string& image : block.textures().texturename()) _frameTable[image] = {image};
}

void VUZReader::startAutoPlay() {
    const int id = _player->getAutoPlaySequenceId();
    // The tween duration of 0 starts the timeline without a blend from another one.
    if (id != VUZSequence::kNone) _player->runAnimationsForSequenceIdTweenDuration(id, 0);
}

void VUZReader::readFileSandove() {
    const bool trees = isTesmorNode();
    TesmorVuzManager* enclosing = _parent ? _parent->_tesmorManager.get() : nullptr;
    // Dropped first, so that a reader used again does not keep the manager of its previous file.
    _tesmorManager = nullptr;
    // A manager is also made for a file without trees if the enclosing scene has one, so that the
    // chain is not broken for scenes further in.
    if (!trees && !enclosing) return;

    _tesmorManager = engine::RefPtr<TesmorVuzManager>::adopt(new TesmorVuzManager);
    _tesmorManager->setVUZAnimationManager(_player);
    if (trees) {
        const SandoveInfo::Tesmor& block = _file->tesmor();
        TesmorVuzManager::TreeMap treeMap;
        // Regroups the records by type and then by tree name; two files with the same pair leave
        // just one of them.
        for (const auto& [file, entry] : block.tesmortrees()) treeMap[entry.treetype()][entry.treename()] = file;
        _tesmorManager->setTreeMap(std::move(treeMap));
        TesmorVuzManager::FuncParamIndexs parameters;
        for (const auto& [function, lists] : block.funcparamindexs()) {
            parameters[function]["boolKeys"].assign(lists.boolkeys().begin(), lists.boolkeys().end());
            parameters[function]["stringKeys"].assign(lists.stringkeys().begin(), lists.stringkeys().end());
        }
        _tesmorManager->setFuncParamIndexs(std::move(parameters));
    }
    if (!enclosing) return;
    // Every manager that hears the enclosing scene's taps hears this one's too, under a path that ends in its key.
    std::vector<RootVuzManger> ancestors;
    for (const RootVuzManger& outer : enclosing->getAncestorManagers()) {
        if (!outer.manager) continue;
        // The enclosing scene's own manager, recognised by its root node, sees the sub-scene under
        // its bare key, such as "hud". One further out, which knows the enclosing scene as "menu",
        // sees "menu::hud".
        const bool direct = outer.manager->getRootNode() == enclosing->getRootNode();
        const std::string path = direct ? _subScenePath : outer.path + "::" + _subScenePath;
        outer.manager->onAssignVUZTesmorVuzManagerTesmorPath(outer.manager, path.c_str(), _tesmorManager);
        ancestors.push_back({path, outer.manager});
    }
    _tesmorManager->setAncestorManagers(std::move(ancestors));
}

bool VUZReader::isTesmorNode() const {
    return _file && _file->tesmor().istesmornode();
}

const std::string& VUZReader::readCachedString(int index) const {
    // Checked on each access because indices come from the file. The exception ends the read
    // through failOnBadString.
    if (!_file || index < 0 || index >= _file->stringcache_size()) throw BadStringIndex{index};
    return _file->stringcache(index);
}

void VUZReader::setAnimationManagers(std::shared_ptr<AnimationManagerMap> players) {
    // Null asks for an empty map. A sub-scene's reader passes its parent's instead, and what it
    // adds is then seen by both.
    _players = players ? std::move(players) : std::make_shared<AnimationManagerMap>();
}

void VUZReader::setTesmorVuzManagerMapPtr(std::shared_ptr<TesmorManagerMap> managers) {
    _tesmorManagers = managers ? std::move(managers) : std::make_shared<TesmorManagerMap>();
}

void VUZReader::setVUZRootPath(const std::string& path) {
    // Kept twice, since the player resolves names on its own account after the reader is gone.
    _rootPath = path;
    _player->setVUZRootPath(path);
}

std::string VUZReader::lastPathComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    // "ui/main.scene" gives "main.scene", and a path that ends in a slash gives an empty string.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string VUZReader::toLowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        // Only ASCII letters change, independent of the locale, so the bytes of UTF-8 text stay
        // intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string VUZReader::deletePathExtension(std::string_view path) {
    // "ui/main.scene" gives "ui/main". Without a dot, npos serves as the length and the whole path
    // is kept.
    return std::string(path.substr(0, path.rfind('.')));
}

std::shared_ptr<const std::string> VUZReader::getBytesFromVUZFileByName(const std::string& name) {
    // The reference lets the first request fill the slot that later ones return.
    auto& bytes = rawFiles()[name];
    if (!bytes) bytes = std::make_shared<const std::string>(engine::FileUtils::getInstance()->getStringFromFile(name));
    return bytes;
}

void VUZReader::releaseAllVUZFileCache() {
    // Callers that still hold a shared pointer keep their bytes; the next request reads the file
    // again.
    rawFiles().clear();
}

}  // namespace sandove
