#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "btree/AgentMeta.h"
#include "btree/Value.h"

namespace btree {

class Agent;

/// One parsed tree file, checked against an agent type. It holds no run state, so every agent that runs the file
/// shares it: an agent keeps one word of state per node (`getNodeCount`).
class Tree {
public:
    /// The outcome of a parse: a tree, or a text that names the file and the line.
    struct Parsed {
        std::shared_ptr<const Tree> tree;
        std::string error;
    };

    /// `base` may be null. Both records are kept alive by the tree.
    static Parsed parse(std::string_view xml, const std::string& fileName, std::shared_ptr<const AgentMeta> type,
                        std::shared_ptr<const AgentMeta> base);

    const std::string& getFileName() const { return _fileName; }
    size_t getNodeCount() const { return _nodes.size(); }

    /// One tick from where the agent's state says the last one stopped.
    Status tick(Agent& agent, std::span<uint32_t> state) const;

private:
    enum class Operator : uint8_t {
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Add,
        Subtract,
        Multiply,
        Divide
    };

    struct Expression {
        enum class Kind : uint8_t { Literal, Property, Call };
        Kind kind = Kind::Literal;
        /// The type it gives, after `widen`.
        ValueType type = ValueType::Void;
        /// An int that goes where a float is wanted.
        bool widen = false;
        Value literal;
        const PropertyEntry* property = nullptr;
        const MethodEntry* method = nullptr;
        std::vector<Expression> arguments;
    };

    struct Node {
        enum class Kind : uint8_t { Sequence, Selector, If, Condition, Action, Assign, Compute, Compare };
        Kind kind = Kind::Sequence;
        Operator op = Operator::Equal;
        std::vector<uint32_t> children;
        Expression left;
        Expression right;
        const PropertyEntry* target = nullptr;
    };

    class Parser;

    Status tickNode(uint32_t index, Agent& agent, std::span<uint32_t> state) const;
    Status tickComposite(const Node& node, uint32_t index, Agent& agent, std::span<uint32_t> state) const;
    Status tickIf(const Node& node, uint32_t index, Agent& agent, std::span<uint32_t> state) const;
    static Value evaluate(const Expression& expression, Agent& agent);
    static Status compare(Operator op, const Value& left, const Value& right);
    static std::optional<Value> compute(Operator op, const Value& left, const Value& right, ValueType result);

    std::string _fileName;
    std::vector<Node> _nodes;
    std::shared_ptr<const AgentMeta> _type;
    std::shared_ptr<const AgentMeta> _base;
};

}  // namespace btree
