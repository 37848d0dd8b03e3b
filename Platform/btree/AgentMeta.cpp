/*
 * Keeps the records of agent types and the functions that create agents, in two process-wide
 * tables. A record finds its properties and methods by the ids of their names and holds one name
 * per id. Creating an agent by name runs the loader first and looks up the creator after that, so
 * a type registered by the loader is found in the same call.
 */
#include "btree/AgentMeta.h"

#include "base/Log.h"
#include "btree/Agent.h"

namespace btree {

namespace {

template <typename Entry>
void insert(std::map<uint32_t, Entry>& entries, uint32_t id, Entry entry, std::string_view typeOfEntry) {
    const auto found = entries.find(id);
    if (found != entries.end() && found->second.name != entry.name) {
        base::logError("The tree {} '{}' has the id of '{}', and is left out", typeOfEntry, entry.name,
                       found->second.name);
        return;
    }
    // The key and the entry's own id must agree. Replacing an entry assigns in place, so pointers
    // that lookUp gave out stay valid and see the new content.
    entry.id = id;
    entries.insert_or_assign(id, std::move(entry));
}

template <typename Entry>
const Entry* lookUp(const std::map<uint32_t, Entry>& entries, uint32_t id) {
    const auto found = entries.find(id);
    return found == entries.end() ? nullptr : &found->second;
}

std::string listTypeName(std::string_view typeName) {
    return "vector<" + std::string(typeName) + ">";
}

}  // namespace

std::string_view nameOf(ValueType type) {
    // The names stand in the order of ValueType's values, and the index is not checked: a new type
    // needs its name at the same position.
    static constexpr std::string_view kNames[] = {"void", "bool", "int", "float", "string", "status"};
    return kNames[static_cast<size_t>(type)];
}

void AgentMeta::RegisterMemberProperty(uint32_t id, PropertyEntry property) {
    insert(_properties, id, std::move(property), "property");
}

void AgentMeta::RegisterMethod(uint32_t id, MethodEntry method) {
    insert(_methods, id, std::move(method), "method");
}

const MethodEntry* AgentMeta::findMethod(uint32_t id) const {
    return lookUp(_methods, id);
}

const PropertyEntry* AgentMeta::findProperty(uint32_t id) const {
    return lookUp(_properties, id);
}

AgentMeta::Table& AgentMeta::GetAgentMetas() {
    // Made at first use and never deleted, so the table still works while static objects are
    // destroyed.
    static auto* table = new Table;
    return *table;
}

const AgentMeta* AgentMeta::find(std::string_view typeName) {
    const auto found = GetAgentMetas().find(nameId(typeName));
    return found == GetAgentMetas().end() ? nullptr : found->second.get();
}

std::map<std::string, AgentMeta::Creator, std::less<>>& AgentMeta::creators() {
    static auto* table = new std::map<std::string, Creator, std::less<>>;
    return *table;
}

void AgentMeta::registerCreator(std::string_view typeName, Creator creator) {
    if (creators().contains(typeName)) return;
    creators().emplace(typeName, std::move(creator));
    // The list name gets an empty creator: hasTypeCreator says yes to "vector<NAME>", while
    // createByName returns null for it.
    creators().emplace(listTypeName(typeName), nullptr);
}

bool AgentMeta::hasTypeCreator(std::string_view typeName) {
    return creators().contains(typeName);
}

void AgentMeta::RemoveTypeCreator(std::string_view typeName) {
    if (const auto found = creators().find(typeName); found != creators().end()) creators().erase(found);
}

std::unique_ptr<Agent> AgentMeta::createByName(std::string_view typeName) {
    ensureLoaded();
    const auto found = creators().find(typeName);
    return found == creators().end() || !found->second ? nullptr : found->second();
}

void AgentMeta::ensureLoaded() {
    if (_loaded) return;
    // Set before the call, so that a `load` that creates an agent does not start loading again. It
    // is also set without a loader, so a loader must be installed before the first agent is
    // created.
    _loaded = true;
    if (_loader) _loader->load();
}

void AgentMeta::unload() {
    if (!_loaded) return;
    _loaded = false;
    if (_loader) _loader->unLoad();
}

}  // namespace btree
