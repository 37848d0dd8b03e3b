#pragma once

#include <string>

namespace engine {
class Node;
class Ref;
class Value;
}  // namespace engine

namespace sandove {

/// Receives the outlets (named nodes) and custom properties of a scene. What a node does not take is offered to the
/// reader's own assigner.
class VUZMemberVariableAssigner {
public:
    virtual ~VUZMemberVariableAssigner() = default;

    /// Whether the outlet was taken.
    virtual bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) = 0;
    /// Follows each of those calls.
    virtual void onAssignVUZMemberVariableWithClass(engine::Ref* /*target*/, const std::string& /*name*/,
                                                    engine::Node* /*node*/, const std::string& /*className*/) {}
    /// Whether the property was taken.
    virtual bool onAssignVUZCustomProperty(engine::Ref* target, const std::string& name,
                                           const engine::Value& value) = 0;
};

}  // namespace sandove
