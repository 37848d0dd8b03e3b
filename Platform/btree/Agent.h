#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "btree/AgentMeta.h"
#include "btree/Value.h"

namespace btree {

class Tree;

/// Runs one tree at a time for the members of its type. Its run state is its own, so agents of one tree file tick
/// independently, and one may create and tick others, of the same file too, inside its own tick. Main thread only.
class Agent {
public:
    static constexpr std::string_view kTypeName = AgentMeta::kBaseTypeName;

    /// The first creation loads the agent records (AgentMeta::ensureLoaded).
    template <std::derived_from<Agent> T>
    static std::unique_ptr<T> Create() {
        AgentMeta::ensureLoaded();
        return std::unique_ptr<T>(new T());
    }

    Agent(const Agent&) = delete;
    virtual ~Agent();

    /// The name under which the type's record is registered.
    virtual std::string_view getClassTypeName() const { return kTypeName; }

    /// Reads and checks the tree at the path (without ".xml"); false, after a log line, for a missing or bad file.
    bool btload(std::string_view path);
    /// Loads the tree when needed and makes it the one that ticks, from its start.
    bool btsetcurrent(std::string_view path);
    /// One tick of the current tree; Invalid without one. A tick asked for while the agent ticks already is refused
    /// with Running, so a step never re-enters its own tree.
    Status btexec();
    /// The current tree starts again at its first node on the next tick.
    void btresetcurrent();
    bool hasCurrentTree() const { return _current != nullptr; }
    /// Expires when the agent's destruction begins.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

    /// A log line of a tree.
    static void LogMessage(const char* text);

    // Named lists of texts, one set per agent, for trees that keep lists of their own.
    void VectorAdd(std::string list, std::string value);
    void VectorClear(std::string list);
    bool VectorContains(std::string list, std::string value);
    int32_t VectorLength(std::string list);
    /// Removes the first element equal to the value.
    void VectorRemove(std::string list, std::string value);
    /// The five list methods and LogMessage, for registering on a record.
    static std::vector<MethodEntry> baseMethods();

protected:
    // The records' creators make plain agents too.
    friend class AgentMeta;
    Agent() = default;

private:
    const AgentMeta* ownMeta() const;

    std::map<std::string, std::shared_ptr<const Tree>, std::less<>> _loaded;
    std::shared_ptr<const Tree> _current;
    std::vector<uint32_t> _state;
    bool _ticking = false;
    std::map<std::string, std::vector<std::string>, std::less<>> _lists;
    std::shared_ptr<const void> _lifetime = std::make_shared<char>();
};

}  // namespace btree
