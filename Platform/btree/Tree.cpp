/*
 * Runs a parsed tree for one agent, starting at node 0 and going down by recursion. The tree
 * itself never changes during a tick: what must survive until the next one is in the caller's
 * state, one word per node at the node's index, zero meaning a fresh start. Leaf nodes evaluate
 * expressions against the agent and turn the result into a status. The types are not checked again
 * here, because the parser has matched them; a mismatch would make std::get throw.
 */
#include "btree/Tree.h"

#include <array>
#include <cmath>

namespace btree {

namespace {

Status asStatus(const Value& value) {
    if (const auto* status = std::get_if<Status>(&value)) {
        // Invalid must not leave a leaf: a sequence would take it for neither a failure nor a
        // running child, and would go on.
        return *status == Status::Invalid ? Status::Failure : *status;
    }
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? Status::Success : Status::Failure;
    // Other results, such as that of a void method, count as success, so an action can call any
    // method.
    return Status::Success;
}

float asFloat(const Value& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return static_cast<float>(*number);
    return std::get<float>(value);
}

}  // namespace

Status Tree::tick(Agent& agent, std::span<uint32_t> state) const {
    return tickNode(0, agent, state);
}

Status Tree::tickNode(uint32_t index, Agent& agent, std::span<uint32_t> state) const {
    const Node& node = _nodes[index];
    switch (node.kind) {
        case Node::Kind::Sequence:
        case Node::Kind::Selector: return tickComposite(node, index, agent, state);
        case Node::Kind::If: return tickIf(node, index, agent, state);
        case Node::Kind::Condition:
        case Node::Kind::Action: return asStatus(evaluate(node.left, agent));
        case Node::Kind::Assign: node.target->set(agent, evaluate(node.left, agent)); return Status::Success;
        case Node::Kind::Compare: return compare(node.op, evaluate(node.left, agent), evaluate(node.right, agent));
        case Node::Kind::Compute: {
            const auto result =
                compute(node.op, evaluate(node.left, agent), evaluate(node.right, agent), node.target->type);
            if (!result) return Status::Failure;
            node.target->set(agent, *result);
            return Status::Success;
        }
    }
    // Every kind listed above has returned by now.
    return Status::Failure;
}

Status Tree::tickComposite(const Node& node, uint32_t index, Agent& agent, std::span<uint32_t> state) const {
    // A sequence stops at the first failure, a selector at the first success.
    const Status stop = node.kind == Node::Kind::Sequence ? Status::Failure : Status::Success;
    // Resumes at the child that was running, without ticking the earlier ones again. If child 1 of
    // 3 returns Running, the state becomes 1 and the next tick starts with child 1.
    for (uint32_t child = state[index]; child < node.children.size(); ++child) {
        const Status status = tickNode(node.children[child], agent, state);
        if (status == Status::Running) {
            state[index] = child;
            return Status::Running;
        }
        if (status == stop) {
            state[index] = 0;
            return stop;
        }
    }
    // No child stopped the loop, so the word goes back to 0 for a fresh start. An empty sequence
    // succeeds, and an empty selector fails.
    state[index] = 0;
    return stop == Status::Failure ? Status::Success : Status::Failure;
}

Status Tree::tickIf(const Node& node, uint32_t index, Agent& agent, std::span<uint32_t> state) const {
    // The state is the branch under way: 0 the test, 1 the first branch, 2 the second.
    uint32_t branch = state[index];
    if (branch == 0) {
        const Status test = tickNode(node.children[0], agent, state);
        // The state is still 0 here, so the next tick comes back to the test.
        if (test == Status::Running) return Status::Running;
        branch = test == Status::Success ? 1 : 2;
        // Without a second branch there are 2 children, so a failed test gives branch 2, which
        // does not exist, and the node fails.
        if (branch >= node.children.size()) {
            state[index] = 0;
            return Status::Failure;
        }
    }
    const Status status = tickNode(node.children[branch], agent, state);
    // While a branch runs, later ticks go straight to it and leave the test alone.
    state[index] = status == Status::Running ? branch : 0;
    return status;
}

Value Tree::evaluate(const Expression& expression, Agent& agent) {
    Value value;
    switch (expression.kind) {
        // The parser has already turned an int literal into a float where one is wanted, so
        // `widen` does not matter here.
        case Expression::Kind::Literal: return expression.literal;
        case Expression::Kind::Property: value = expression.property->get(agent); break;
        case Expression::Kind::Call: {
            // The array must outlive the call, since a `const char*` parameter points into the
            // string held in it. Bound methods take at most kMaxArguments, and the parser has
            // matched the count.
            std::array<Value, kMaxArguments> arguments;
            const size_t count = expression.arguments.size();
            for (size_t i = 0; i < count; ++i) arguments[i] = evaluate(expression.arguments[i], agent);
            value = expression.method->invoke(agent, std::span<const Value>(arguments.data(), count));
            break;
        }
    }
    if (expression.widen) value = asFloat(value);
    return value;
}

Status Tree::compare(Operator op, const Value& left, const Value& right) {
    int order = 0;
    // Two ints are compared as ints, because a float cannot tell 16777217 from 16777216.
    if (std::holds_alternative<int32_t>(left) && std::holds_alternative<int32_t>(right)) {
        const int32_t a = std::get<int32_t>(left), b = std::get<int32_t>(right);
        order = (a > b) - (a < b);
    } else if (std::holds_alternative<std::string>(left)) {
        order = std::get<std::string>(left).compare(std::get<std::string>(right));
        order = (order > 0) - (order < 0);
    } else if (std::holds_alternative<bool>(left)) {
        // Bools have no order here, only equal or not; the parser lets no other operator through.
        order = std::get<bool>(left) == std::get<bool>(right) ? 0 : 1;
    } else {
        const float a = asFloat(left), b = asFloat(right);
        // With a NaN both `>` and `<` are false, which would give order 0 and pass for equal.
        if (std::isnan(a) || std::isnan(b)) return op == Operator::NotEqual ? Status::Success : Status::Failure;
        order = (a > b) - (a < b);
    }
    bool holds = false;
    switch (op) {
        case Operator::Equal: holds = order == 0; break;
        case Operator::NotEqual: holds = order != 0; break;
        case Operator::Less: holds = order < 0; break;
        case Operator::LessEqual: holds = order <= 0; break;
        case Operator::Greater: holds = order > 0; break;
        case Operator::GreaterEqual: holds = order >= 0; break;
        default: break;
    }
    return holds ? Status::Success : Status::Failure;
}

std::optional<Value> Tree::compute(Operator op, const Value& left, const Value& right, ValueType result) {
    if (result == ValueType::Int) {
        // In 64 bits, so that no sum overflows; the conversion back wraps.
        const int64_t a = std::get<int32_t>(left), b = std::get<int32_t>(right);
        int64_t value = 0;
        switch (op) {
            case Operator::Add: value = a + b; break;
            case Operator::Subtract: value = a - b; break;
            case Operator::Multiply: value = a * b; break;
            case Operator::Divide:
                if (b == 0) return std::nullopt;
                // Rounds toward zero: 7 / 2 is 3 and -7 / 2 is -3. In 64 bits the lowest int
                // divided by -1 is also defined.
                value = a / b;
                break;
            default: return std::nullopt;
        }
        // For example 2147483647 + 1 is 2147483648 in 64 bits and comes back as -2147483648.
        return Value(static_cast<int32_t>(value));
    }
    const float a = asFloat(left), b = asFloat(right);
    switch (op) {
        case Operator::Add: return Value(a + b);
        case Operator::Subtract: return Value(a - b);
        case Operator::Multiply: return Value(a * b);
        // Unlike the int case, a zero divisor does not fail the node: the result is an infinity or
        // a NaN.
        case Operator::Divide: return Value(a / b);
        default: return std::nullopt;
    }
}

}  // namespace btree
