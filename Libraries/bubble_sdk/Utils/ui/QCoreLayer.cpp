/*
 * Builds a layer from a scene file, then serves it by outlet name, selector and timeline name.
 * During the read, nodes are recorded as outlets; afterwards `setAnimManager` finds each layer's
 * player and passes the map down through the outlets, so it must follow the read. A timeline
 * request first clears the one before, then starts at once or after a wait, and its end comes back
 * through `completedAnimationSequenceNamed` while the layer is on stage. Lookups for pieces that
 * can be spared give null, while the `require` calls throw an error that `buildOrLeaveOut` can
 * catch.
 */
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "base/Log.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/actions/Actions.h"
#include "engine/core/AudioPlayer.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine_ext/nodes/BlockTouchLayer.h"
#include "sandove/reader/OutletReport.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/KeyframeSteps.h"

using engine::Control;
using engine::Node;
using engine::Ref;
using sandove::NodeLoaderLibrary;

namespace {

/// Calls a copy, as a callback may replace itself.
template <typename Function, typename... Args>
void callIfSet(Function function, Args... args) {
    if (function) function(args...);
}

/// The first control below the node that the scene reader bound to the selector, which it names after it; else the
/// first node of another kind that the scene bound to it, which the reader names so too. The scenes that the node
/// holds bind their controls to selectors of their own, so they are passed over.
Node* findBoundNode(const Node& parent, std::string_view selector, Node*& otherKind) {
    // Goes depth first: a child, then all below it, then the next child. The first control in that
    // order wins, even if a node of another kind with the same name came earlier.
    for (const auto& child : parent.getChildren()) {
        if (child->isSceneRoot()) continue;
        if (child->getName() == selector) {
            if (auto* control = dynamic_cast<Control*>(child.get())) return control;
            if (!otherKind) otherKind = child.get();
        }
        // A node of another kind that bears the name is searched too, as the control may lie below
        // it.
        if (Node* found = findBoundNode(*child, selector, otherKind)) return found;
    }
    return nullptr;
}

Node* readScene(sandove::VUZReader& reader, const std::string& name, engine::Size size) {
    const auto* cache = QCoreLayerCache::getInstance();
    // The cache may hold the scene under the bare name or under the name with its extension, so
    // both are tried before the file is read.
    for (const std::string& key : {name, name + std::string(sandove::VUZReader::kExtension)}) {
        if (const auto* file = cache->getSandoveInfo(key)) {
            // The cached data is handed over without its name, so the name is set here. Messages
            // about missing outlets and timelines ask the player for it.
            reader.getAnimationManager()->setVUZFileName(key);
            return reader.readNodeGraphFromData(file, nullptr, size);
        }
    }
    return reader.readNodeGraphFromFile(name, nullptr, size);
}

}  // namespace

QCoreLayer* QCoreLayer::Layer(const std::string& name) {
    return Layer(name, getQCoreLayerLibrary());
}

QCoreLayer* QCoreLayer::Layer(const std::string& name, engine::Size size) {
    return Layer(name, getQCoreLayerLibrary(), size);
}

QCoreLayer* QCoreLayer::Layer(const std::string& name, NodeLoaderLibrary* library) {
    return Layer(name, library, engine::Director::getInstance()->getWinSize());
}

QCoreLayer* QCoreLayer::Layer(const std::string& name, const Loaders& loaders) {
    NodeLoaderLibrary* library = getQCoreLayerLibrary();
    // The library is made for this one call, so these loaders do not reach other loads.
    for (const auto& [className, loader] : loaders) library->registerNodeLoader(className, loader);
    return Layer(name, library);
}

QCoreLayer* QCoreLayer::Layer(const std::string& name, NodeLoaderLibrary* library, engine::Size size) {
    // Lets a scene use its own name as the class of its root: the root is then built as a plain
    // QCoreLayer.
    library->registerNodeLoader(name, QCoreLayerLoader::loader());
    sandove::VUZReader reader(library);
    Node* root = nullptr;
    // A SceneError leaves `root` null, which then ends in the same null result as a root of the
    // wrong kind. Other exceptions go through to the caller.
    try {
        root = readScene(reader, name, size);
    } catch (const sandove::SceneError& error) {
        base::logError("{}", error.what());
    }

    auto* layer = dynamic_cast<QCoreLayer*>(root);
    if (!layer) {
        if (root) base::logError("The root of the scene '{}' is no QCoreLayer", name);
        engine::MissingAssets::report("scene", reader.getAnimationManager()->getVUZFileName());
        return nullptr;
    }
    layer->_layerName = name;
    // Must follow the read, because nested layers get their players through the outlets that the
    // read has filled.
    layer->setAnimManager(reader.getAnimationManagers());
    return layer;
}

QCoreLayer* QCoreLayer::requireLayer(const std::string& name) {
    return requireBuilt(Layer(name), name);
}

std::optional<std::string> QCoreLayer::findTouchBarrier(const Node& root) {
    // The barrier itself answers with an empty name, and the nearest named scene above it fills
    // the name in on the way back up. A sub-scene has no name, so a barrier in a sub-scene of
    // "pause" is still told as "pause".
    if (dynamic_cast<const BlockTouchLayer*>(&root)) return "";
    for (const auto& child : root.getChildren()) {
        if (auto found = findTouchBarrier(*child)) {
            const auto* scene = dynamic_cast<const QCoreLayer*>(&root);
            return found->empty() && scene ? scene->getLayerName() : found;
        }
    }
    return std::nullopt;
}

void QCoreLayer::throwUnbuilt(std::string_view name) {
    // The log has named the damaged file already when it is another scene that this one holds.
    throw std::runtime_error(fmt::format(
        "The game cannot go on without the scene {}.sandove: it, or a scene that it holds, is damaged.", name));
}

QCoreLayer* QCoreLayer::standIn(const std::string& name) {
    // The layer has no player and no outlets: timeline requests play nothing and their callbacks
    // do not run, while `requireOutlet` still throws.
    auto* layer = engine::create<QCoreLayer>();
    if (layer) layer->_layerName = name;
    return layer;
}

NodeLoaderLibrary* QCoreLayer::getQCoreLayerLibrary() {
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader("QCoreLayer", QCoreLayerLoader::loader());
    return library;
}

void QCoreLayer::setAnimManager(const sandove::AnimationManagerMap& players) {
    // All layers of the scene share one map with the layer as the key. A layer without an entry
    // gets no player, and its timeline calls then play nothing or give 0, empty or null.
    const auto found = players.find(this);
    _player = found == players.end() ? nullptr : found->second.get();
    passOnPlayers(players);
    preloadSounds();
}

void QCoreLayer::passOnPlayers(const sandove::AnimationManagerMap& players) const {
    for (const auto& [name, node] : _outlets) {
        if (auto* layer = dynamic_cast<QCoreLayer*>(node.get())) {
            layer->setAnimManager(players);
            // An override need not have called its base.
            layer->passOnPlayers(players);
        }
    }
}

void QCoreLayer::preloadSounds() const {
    if (!_player) return;
    for (const auto& sequence : _player->getSequences()) {
        if (!sequence->getSoundChannel()) continue;
        for (const auto& key : sequence->getSoundChannel()->getKeyframes()) {
            // The first element of a sound keyframe's value names the sound. Loading it now spares
            // the wait when the timeline gets there.
            engine::AudioPlayer::getInstance()->preload(sandove::elementOf(key->getValue(), 0).asString());
        }
    }
}

bool QCoreLayer::onAssignVUZMemberVariable(Ref* target, const std::string& name, Node* node) {
    // The layer must not become its own outlet, or `passOnPlayers` would call itself without end.
    if (target != this || node == this || name.empty()) return false;
    // With two nodes of the same name, the map keeps the first, while the list takes both. A
    // lookup by name thus gives the first node, yet the second can still be asked for its name.
    _outlets.emplace(name, node);
    _outletNames.emplace_back(node, name);
    return true;
}

Node* QCoreLayer::findOutlet(std::string_view name) const {
    const auto found = _outlets.find(name);
    // Null stands for a name that was not assigned as well as for an outlet whose node is gone,
    // since the references are weak.
    return found == _outlets.end() ? nullptr : found->second.get();
}

Control* QCoreLayer::requireControl(std::string_view selector) const {
    Node* otherKind = nullptr;
    if (Node* found = findBoundNode(*this, selector, otherKind)) {
        // The cast holds because `findBoundNode` returns controls alone; other kinds come back
        // through `otherKind`.
        auto* control = static_cast<Control*>(found);
        const std::string outlet = getOutletNameByNode(control);
        requireArea(outlet.empty() ? selector : std::string_view(outlet), *control);
        return control;
    }
    if (!otherKind) throwMissingOutlet(selector, "control");
    // Told as a node, by its outlet name when it has one, as a close button that is an outlet is.
    const std::string outlet = getOutletNameByNode(otherKind);
    throwWrongKind(outlet.empty() ? selector : std::string_view(outlet), *otherKind, typeid(Control));
}

void QCoreLayer::requireTimeline(std::string_view name) const {
    if (!_player || !_player->findSequence(name)) throwMissingOutlet(name, "timeline");
}

std::string QCoreLayer::sceneFileName() const {
    // The player comes first because a sub-scene has no layer name. With neither, the messages get
    // an empty file name.
    if (_player) return _player->getVUZFileName();
    return _layerName.empty() ? std::string() : _layerName + std::string(sandove::VUZReader::kExtension);
}

Node* QCoreLayer::lookUpOutlet(std::string_view name) const {
    Node* node = findOutlet(name);
    if (!node) {
        // The first line is the toolkit's own; the second names the file, which it does not.
        base::logWarning("场景无这个变量{}", name);
        sandove::reportMissingOutlet(sceneFileName(), name);
    }
    return node;
}

// The message is built before the members, as a base class comes first, so the strings are still
// whole when it reads them and are moved out only after that. An empty `found` picks the wording
// for a missing piece.
QCoreLayer::MissingOutlet::MissingOutlet(std::string file, std::string node, std::string what, std::string asked,
                                         std::string found)
    : std::runtime_error(
          found.empty()
              ? fmt::format("The game cannot go on without the {} '{}' of the scene {}: the file is damaged.", what,
                            node, file)
              : fmt::format("The game cannot go on without the {} '{}' of the scene {}, which is a {} where a {} is "
                            "needed: the file is damaged.",
                            what, node, file, found, asked)),
      file(std::move(file)),
      node(std::move(node)),
      what(std::move(what)),
      asked(std::move(asked)),
      found(std::move(found)) {}

void QCoreLayer::throwMissingOutlet(std::string_view name, std::string_view kind) const {
    engine::MissingAssets::report(kind, fmt::format("{}/{}", sceneFileName(), name));
    // The report keeps the exact kind, but the error knows just two: a missing "control" is thrown
    // as a "node".
    throw MissingOutlet(sceneFileName(), std::string(name), kind == "timeline" ? "timeline" : "node");
}

void QCoreLayer::requireArea(std::string_view name, const Control& control) const {
    constexpr float kLeastArea = 1;  // square points
    const engine::Size size = control.getContentSize();
    // Measures the control as it lies on screen, with the scales and rotations above it. Taking
    // the origin off leaves the two edges as vectors, and their cross product is the area. A 100 x
    // 40 button at scale 0.5 gives (50, 0) and (0, 20), so 50 * 20 = 1000; at scale 0 it gives 0
    // and is refused.
    const engine::Vec2 origin = control.convertToWorldSpace({0, 0});
    const engine::Vec2 across = control.convertToWorldSpace({size.width, 0}) - origin;
    const engine::Vec2 up = control.convertToWorldSpace({0, size.height}) - origin;
    if (std::fabs(across.x * up.y - across.y * up.x) >= kLeastArea) return;  // false for NaN too
    engine::MissingAssets::report("outlet", fmt::format("{}/{}", sceneFileName(), name));
    // Giving both kinds selects the wording for a wrong kind. The size told is the content size
    // before scaling, so a control shrunk to nothing by its scale can still be told with a full
    // size.
    throw MissingOutlet(
        sceneFileName(), std::string(name), "node", "control that a touch can land on",
        fmt::format("{} of {} x {} points", sandove::kindName(typeid(control)), size.width, size.height));
}

// To the screen a node of the wrong kind is a missing one, so it is listed among the missing outlets as well.
void QCoreLayer::throwWrongKind(std::string_view name, const Node& node, const std::type_info& asked) const {
    engine::MissingAssets::report("outlet", fmt::format("{}/{}", sceneFileName(), name));
    throw MissingOutlet(sceneFileName(), std::string(name), "node", sandove::kindName(asked),
                        sandove::kindName(typeid(node)));
}

void QCoreLayer::reportWrongKind(std::string_view name, const Node& node, const std::type_info& asked) const {
    sandove::reportWrongKind(sceneFileName(), name, node, asked);
}

void QCoreLayer::logLeftOut(const MissingOutlet& error) {
    if (!error.found.empty()) {
        return base::logError("The {} '{}' of the scene {} is a {} where a {} is needed, so what it shows is left out",
                              error.what, error.node, error.file, error.found, error.asked);
    }
    base::logError("The scene {} has no {} '{}', without which what it shows is left out", error.file, error.what,
                   error.node);
}

void QCoreLayer::setOutletVisible(std::string_view name, bool visible) const {
    if (Node* node = lookUpOutlet(name)) node->setVisible(visible);
}

void QCoreLayer::setOutletText(std::string_view name, const std::string& text) const {
    if (auto* label = getOutletByName<engine::Label>(name)) label->setString(text);
}

std::string QCoreLayer::getOutletNameByNode(const Node* node) const {
    // The earliest name wins for a node that was assigned twice. Null is ruled out because a weak
    // reference to a node that is gone reads as null as well and would match it.
    for (const auto& [outlet, name] : _outletNames) {
        if (node && outlet.get() == node) return name;
    }
    return {};
}

void QCoreLayer::bindControlSelector(Ref* target, std::string_view name, sandove::ControlSelector selector) const {
    if (auto* control = getOutletByName<Control>(name))
        control->addTargetWithActionForControlEvents(target, selector, Control::EventType::TouchUpInside);
}

void QCoreLayer::playAnim(const std::string& name, std::function<void()> onEnd, bool removeOnEnd, float delay,
                          bool visibleWhileWaiting) {
    // Has to come before the assignments, since it clears the very fields that they fill. The
    // callback of the request before is dropped without being called.
    resetVar();
    _removeOnAnimEnd = removeOnEnd;
    _animEndCallback = std::move(onEnd);
    startAnim(name, delay, visibleWhileWaiting);
}

void QCoreLayer::playAnimN(const std::string& name, std::function<void(Node*)> onEnd, float delay,
                           bool visibleWhileWaiting) {
    resetVar();
    _animEndNodeCallback = std::move(onEnd);
    startAnim(name, delay, visibleWhileWaiting);
}

void QCoreLayer::startAnim(const std::string& name, float delay, bool visibleWhileWaiting) {
    _playingAnimName = name;
    // Written this way round so that a NaN delay starts at once too, like 0 and negative ones.
    if (!(delay > 0)) return playAnimDelayFinished();

    setVisible(visibleWhileWaiting);
    // The wait runs on a child of its own, because a timeline stops the actions of the nodes that it animates.
    auto* timer = Node::create();
    addChild(timer);
    auto* start = engine::CallFunc::create([layer = engine::WeakRef(this)] {
        // The lock holds the layer for the length of the call.
        if (layer) layer.lock()->playAnimDelayFinished();
    });
    timer->runAction(engine::Sequence::create(engine::DelayTime::create(delay), start, engine::RemoveSelf::create()));
}

void QCoreLayer::playAnimDelayFinished() {
    if (!_player) return;
    setVisible(true);
    _player->runAnimationsForSequenceNamed(_playingAnimName);
}

void QCoreLayer::completedAnimationSequenceNamed(const std::string& name, int, int) {
    // The removal below may drop the last reference to the layer, and so may a callback, but the
    // members are still needed afterwards.
    const engine::RefPtr<QCoreLayer> keepAlive = this;
    // In random mode the end of whichever timeline ran starts the next pick, so the name is not
    // looked at.
    if (_randomMode) return randomAnim();
    // The end of another timeline, such as the autoplay one, must not set off the callbacks or the
    // removal of this request.
    if (name != _playingAnimName) return;
    // Removal comes first, so a callback finds the layer off its parent and may add it elsewhere.
    // The callbacks stay set, and run again if the timeline ends again.
    if (_removeOnAnimEnd) removeFromParent();
    callIfSet(_animEndCallback);
    callIfSet(_animEndNodeCallback, this);
}

void QCoreLayer::playAnimInRange(const std::string& prefix, std::function<void()> onEach) {
    resetVar();
    _animEndCallback = std::move(onEach);
    _randomAnimPrefix = prefix;
    _randomMode = true;
    // The count doubles as the highest number to pick. With "idle1", "idle2" and "idle3" it is 3,
    // and the picks run from 1 to 3. The numbers must therefore start at 1 without gaps, and no
    // other timeline may have the prefix anywhere in its name.
    if (_player) {
        for (const auto& sequence : _player->getSequences()) {
            if (sequence->getName().find(prefix) != std::string::npos) ++_randomAnimCount;
        }
    }
    if (_randomAnimCount > 0) return randomAnim();
    if (!_player) return base::logError("The layer '{}' has no timelines to pick '{}' from", _layerName, prefix);
    base::logError("The scene '{}' has no timelines named '{}' and a number", _player->getVUZFileName(), prefix);
    engine::MissingAssets::report("timeline", _player->getVUZFileName() + "/" + prefix + "1");
}

void QCoreLayer::randomAnim() {
    std::string name;
    if (_randomAnimCount > 0) {
        // Runs before the pick, so weights that the callback sets already count for this one.
        callIfSet(_animEndCallback);
        // The callback may have asked for another timeline.
        if (_randomAnimCount <= 0) return;
        name = _randomAnimPrefix + std::to_string(pickAnimNumber());
    } else if (!randomAnimNames.empty()) {
        // Reached when the request found no numbered timelines but names were filled in
        // afterwards. The callback does not run on this path.
        name = randomAnimNames[std::rand() % randomAnimNames.size()];
    }
    if (_player && !name.empty()) _player->runAnimationsForSequenceNamed(name);
}

int QCoreLayer::pickAnimNumber() const {
    // For three timelines the remainder is 0, 1 or 2, so the number is 1, 2 or 3.
    if (randomAnimRatios.empty()) return std::rand() % _randomAnimCount + 1;
    // There must be one weight for each timeline: two weights for three timelines give 0, which is
    // outside the range from 1 to 3.
    if (std::ssize(randomAnimRatios) != _randomAnimCount) return 0;
    return BsUtils::getRandomIndexForRatioArray(randomAnimRatios) + 1;
}

// Each request starts here, so a field that belongs to one request must be cleared here, or it
// leaks into the next. `_playingAnimName` is left alone, as `startAnim` overwrites it.
void QCoreLayer::resetVar() {
    _animEndCallback = nullptr;
    _animEndNodeCallback = nullptr;
    _removeOnAnimEnd = false;
    _callFuncCount = 0;
    _randomMode = false;
    _randomAnimCount = 0;
    _randomAnimPrefix.clear();
    randomAnimRatios.clear();
    randomAnimNames.clear();
}

float QCoreLayer::getAnimTime(const std::string& name) const {
    return _player ? _player->getSequenceDuration(name) : 0;
}

std::string QCoreLayer::getRunningSequenceName() const {
    return _player ? _player->getRunningSequenceName() : std::string();
}

sandove::VUZSequence* QCoreLayer::getSceneSequenceByName(std::string_view name) const {
    return _player ? _player->findSequence(name) : nullptr;
}

void QCoreLayer::setAnimationSpeed(float speed) {
    if (_player) _player->updateSpeed(speed);
}

void QCoreLayer::onEnter() {
    engine::Layer::onEnter();
    if (!_player) return;
    // Set before the autoplay timeline starts, so that its callbacks and its end find this layer.
    _player->setDelegate(this);
    const int autoPlayId = _player->getAutoPlaySequenceId();
    // The load has started this timeline once already, so entering the stage starts it again only
    // if that was asked for.
    if (_resetAuto && autoPlayId != sandove::VUZSequence::kNone) _player->runAnimations(autoPlayId, 0);
}

void QCoreLayer::onExit() {
    engine::Layer::onExit();
    // The player is reference-counted and may outlive the layer, so it must not keep this pointer.
    // Off stage, no timeline end is passed on to the layer.
    if (_player) _player->setDelegate(nullptr);
}

sandove::ControlSelector QCoreLayer::onResolveVUZControlSelector(Ref* target, const std::string& name) {
    return target == this && name == "onButtonClick" ? sandove::asSelector(&QCoreLayer::onButtonClick) : nullptr;
}

sandove::CallFuncSelector QCoreLayer::onResolveVUZCallFuncSelector(Ref* target, const std::string& name) {
    // Counts each callback that it is asked about, also those that it does not answer.
    // `onSelectorCallBack` takes one off after each call, so three keyframes are told as 3, 2 and
    // 1.
    ++_callFuncCount;
    return target == this && name == "onCallFunc" ? sandove::asSelector(&QCoreLayer::onSelectorCallBack) : nullptr;
}

void QCoreLayer::onButtonClick(Ref* sender, Control::EventType event) {
    callIfSet(buttonClickCallback, sender, event);
}

void QCoreLayer::onSelectorCallBack(Node* node) {
    if (!callFuncCallback) return;
    callIfSet(callFuncCallback, node, _callFuncCount);
    --_callFuncCount;
}

void QCoreLayer::addTouchListener() {
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::bind_front(&QCoreLayer::onTouchBegan, this);
    listener->onTouchMoved = std::bind_front(&QCoreLayer::onTouchMoved, this);
    listener->onTouchEnded = std::bind_front(&QCoreLayer::onTouchEnded, this);
    addInputListener(listener);
}

bool QCoreLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Tested in the layer's own space, so its scale and rotation count. On a layer 200 wide at
    // half scale, a touch 60 points from the left edge becomes 120 and is inside.
    if (!engine::Rect({}, getContentSize()).contains(convertToNodeSpace(touch->getLocation()))) return false;
    callIfSet(touchBeganCallback);
    return true;
}

void QCoreLayer::onTouchMoved(engine::Touch*, engine::Event*) {
    callIfSet(touchMovedCallback);
}

void QCoreLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // The end is told wherever the finger lifts, as only the start is tested against the layer's
    // area. A caller that wants a tap must check the place itself.
    callIfSet(touchEndedCallback);
}
