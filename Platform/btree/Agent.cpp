/*
 * Connects an agent to its behaviour trees. Loading a tree puts it in the agent's own map by path,
 * choosing one makes it current and gives it a zeroed state with an entry per node, and each tick
 * passes the agent and that state to the shared, constant tree. The named lists are separate from
 * this and outlast a change of tree.
 */
#include "btree/Agent.h"

#include <algorithm>

#include "base/Log.h"
#include "btree/Tree.h"
#include "btree/Workspace.h"

namespace btree {

Agent::~Agent() = default;

const AgentMeta* Agent::ownMeta() const {
    // A type without a record of its own uses the base type's.
    const AgentMeta* meta = AgentMeta::find(getClassTypeName());
    return meta ? meta : AgentMeta::find(kTypeName);
}

bool Agent::btload(std::string_view path) {
    // A path loaded once is not asked of the workspace again by this agent.
    if (_loaded.contains(path)) return true;
    std::shared_ptr<const Tree> tree = Workspace::getInstance()->load(path, ownMeta());
    if (!tree) return false;
    _loaded.emplace(path, std::move(tree));
    return true;
}

bool Agent::btsetcurrent(std::string_view path) {
    // When loading fails, the former tree stays current and keeps its state.
    if (!btload(path)) return false;
    _current = _loaded.find(path)->second;
    _state.assign(_current->getNodeCount(), 0);
    return true;
}

Status Agent::btexec() {
    if (!_current) return Status::Invalid;
    if (_ticking) return Status::Running;
    _ticking = true;
    // The tree stays alive for the tick even if a step loads another.
    const std::shared_ptr<const Tree> tree = _current;
    const Status status = tree->tick(*this, _state);
    _ticking = false;
    return status;
}

void Agent::btresetcurrent() {
    // Only the values are cleared: the size must go on matching the current tree's node count.
    std::ranges::fill(_state, 0u);
}

void Agent::LogMessage(const char* text) {
    base::logInfo("[tree] {}", text);
}

void Agent::VectorAdd(std::string list, std::string value) {
    _lists[list].push_back(std::move(value));
}

void Agent::VectorClear(std::string list) {
    _lists[list].clear();
}

bool Agent::VectorContains(std::string list, std::string value) {
    // Indexing creates a list that is not there yet, so an unknown name acts as an empty list.
    return std::ranges::find(_lists[list], value) != _lists[list].end();
}

int32_t Agent::VectorLength(std::string list) {
    return static_cast<int32_t>(_lists[list].size());
}

void Agent::VectorRemove(std::string list, std::string value) {
    auto& entries = _lists[list];
    if (const auto found = std::ranges::find(entries, value); found != entries.end()) entries.erase(found);
}

std::vector<MethodEntry> Agent::baseMethods() {
    return {bindMethod<&Agent::LogMessage>("LogMessage"),     bindMethod<&Agent::VectorAdd>("VectorAdd"),
            bindMethod<&Agent::VectorClear>("VectorClear"),   bindMethod<&Agent::VectorContains>("VectorContains"),
            bindMethod<&Agent::VectorLength>("VectorLength"), bindMethod<&Agent::VectorRemove>("VectorRemove")};
}

}  // namespace btree
