/*
 * Keeps the records that a scene's player works from: its timelines, its delegate, and for each
 * node the tracks, base values, objects and frame names stored under it. Node records live in
 * `_nodes`, and `_entries` finds them by the node's address. Reading goes through `entryOf`, which
 * creates nothing, and writing through `editEntryOf`, which makes the record on first use. The
 * nodes are held weakly, so a record can outlive its node.
 */
#include "sandove/timeline/VUZAnimationManager.h"

#include "engine/actions/InstantActions.h"
#include "engine/core/MissingAssets.h"

namespace sandove {

using engine::Node;

VUZAnimationManager::VUZAnimationManager() = default;

VUZAnimationManager::~VUZAnimationManager() {
    // The channels and the completion timer run on the root. The handle is weak, so it is null
    // here when the root went first.
    if (_root) _root->stopAllActions();
    if (_listener) _listener->animManagerReleased();
}

VUZAnimationManager* VUZAnimationManager::fromNode(const Node* node) {
    return node ? dynamic_cast<VUZAnimationManager*>(node->getUserObject()) : nullptr;
}

void VUZAnimationManager::setDelegate(VUZAnimationManagerDelegate* delegate) {
    _delegate = delegate;
    // Null for a delegate that is no Ref, which also lets go of the one retained before; such a
    // delegate must be kept alive by its owner for as long as it is set here.
    _retainedDelegate = dynamic_cast<engine::Ref*>(delegate);
}

void VUZAnimationManager::setCallFunc(engine::CallFunc* action, const std::string& name) {
    _document.callFuncs[name] = action;
}

void VUZAnimationManager::setAnimationCompletedCallback(engine::Ref* target, CompletedSelector selector) {
    _document.completedTarget = target;
    _document.completedSelector = selector;
}

VUZSequence* VUZAnimationManager::getSequence(int id) const {
    // With duplicate ids the first in the list wins.
    const auto found = std::ranges::find(_sequences, id, &VUZSequence::getSequenceId);
    return found == _sequences.end() ? nullptr : found->get();
}

VUZSequence* VUZAnimationManager::findSequence(std::string_view name) const {
    const auto found = std::ranges::find(_sequences, name, &VUZSequence::getName);
    return found == _sequences.end() ? nullptr : found->get();
}

VUZSequence* VUZAnimationManager::requireSequence(std::string_view name) const {
    VUZSequence* sequence = findSequence(name);
    // An empty name yields null without a report, while an unknown "intro" in the scene "menu" is
    // reported as "menu/intro".
    if (!sequence && !name.empty()) engine::MissingAssets::report("timeline", _fileName + "/" + std::string(name));
    return sequence;
}

int VUZAnimationManager::getSequenceId(std::string_view name) const {
    const VUZSequence* sequence = findSequence(name);
    return sequence ? sequence->getSequenceId() : VUZSequence::kNone;
}

float VUZAnimationManager::getSequenceDuration(std::string_view name) const {
    const VUZSequence* sequence = requireSequence(name);
    return sequence ? sequence->getDuration() : 0;
}

engine::Ref* VUZAnimationManager::getTarget(TargetType type) const {
    if (type == TargetType::DocumentRoot) return _root.get();
    return type == TargetType::Owner ? _owner.get() : nullptr;
}

engine::Size VUZAnimationManager::getContainerSize(const Node* parent) const {
    return parent ? parent->getContentSize() : _rootContainerSize;
}

// An entry whose node has died may share its address with a new node, so both of these compare the weak handle too.

const VUZAnimationManager::AnimatedNode& VUZAnimationManager::entryOf(const Node* node) const {
    // One shared empty record, so that the getters can return references into it for an unknown
    // node.
    static const AnimatedNode kNoEntry;
    const auto found = _entries.find(node);
    return found != _entries.end() && found->second->node.get() == node ? *found->second : kNoEntry;
}

VUZAnimationManager::AnimatedNode& VUZAnimationManager::editEntryOf(Node* node) {
    AnimatedNode*& entry = _entries[node];
    // A record left by a dead node at this address is not reused, or the new node would inherit
    // its tracks. It stays in `_nodes` with an empty handle, and the address now leads to the new
    // record.
    if (!entry || entry->node.get() != node) {
        // A deque leaves its elements in place when it grows at the end, which keeps the pointers
        // in `_entries` valid.
        entry = &_nodes.emplace_back();
        entry->node = node;
    }
    return *entry;
}

void VUZAnimationManager::addNode(Node* node, TracksBySequence tracks) {
    // Replaces all tracks the node had, and leaves its base values and objects alone.
    editEntryOf(node).tracks = std::move(tracks);
}

std::vector<Node*> VUZAnimationManager::getAnimatedNodes() const {
    std::vector<Node*> nodes;
    for (const AnimatedNode& entry : _nodes) {
        // Passes over records of dead nodes and those that hold only base values, objects or frame
        // names.
        if (entry.node && !entry.tracks.empty()) nodes.push_back(entry.node.get());
    }
    return nodes;
}

const VUZAnimationManager::TracksBySequence& VUZAnimationManager::getTracks(const Node* node) const {
    return entryOf(node).tracks;
}

const engine::Value& VUZAnimationManager::getBaseValue(const Node* node, std::string_view property) const {
    return engine::lookup(entryOf(node).baseValues, property);
}

void VUZAnimationManager::setBaseValue(engine::Value value, Node* node, const std::string& property) {
    editEntryOf(node).baseValues[property] = std::move(value);
}

engine::Ref* VUZAnimationManager::getObject(const Node* node, std::string_view property) const {
    const auto& objects = entryOf(node).objects;
    const auto found = objects.find(property);
    return found == objects.end() ? nullptr : found->second.get();
}

void VUZAnimationManager::setObject(engine::Ref* object, Node* node, const std::string& property) {
    editEntryOf(node).objects[property] = object;
}

void VUZAnimationManager::moveAnimationsFromNode(Node* from, Node* to) {
    // Checked through `entryOf`, as `editEntryOf` would add an empty record for a node that has
    // none.
    if (from == to || !entryOf(from).node) return;
    AnimatedNode& source = editEntryOf(from);
    AnimatedNode& destination = editEntryOf(to);
    const auto move = [&](auto member) {
        // Replaces whole maps and merges nothing: tracks for timeline 1 moved onto a node with
        // tracks for timeline 2 leave it only timeline 1. An empty map at the source leaves the
        // destination's as it is.
        if (!(source.*member).empty()) destination.*member = std::exchange(source.*member, {});
    };
    move(&AnimatedNode::tracks);
    move(&AnimatedNode::baseValues);
    move(&AnimatedNode::objects);
    move(&AnimatedNode::frameNames);
}

}  // namespace sandove
