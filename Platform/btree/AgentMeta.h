#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "btree/Value.h"

namespace btree {

class Agent;

/// The most arguments a member takes.
inline constexpr size_t kMaxArguments = 8;

/// A method that trees can call. Static methods ignore the agent.
struct MethodEntry {
    using Invoker = Value (*)(Agent& agent, std::span<const Value> arguments);

    std::string name;
    uint32_t id = 0;
    ValueType result = ValueType::Void;
    std::vector<ValueType> parameters;
    Invoker invoke = nullptr;
};

/// A field of an agent that trees read and assign like a variable.
struct PropertyEntry {
    std::string name;
    uint32_t id = 0;
    ValueType type = ValueType::Void;
    Value (*get)(const Agent& agent) = nullptr;
    void (*set)(Agent& agent, const Value& value) = nullptr;
};

/// Told when the runtime first needs its agent types, and when it lets them go.
class BehaviorLoader {
public:
    virtual ~BehaviorLoader() = default;
    virtual bool load() = 0;
    virtual bool unLoad() = 0;
};

/// The record of one agent type: its properties and methods by the ids of their names. The records live in one table
/// by the id of the type's name; a tree file is checked against the record of its agent's type, then that of the base
/// type. Main thread only.
class AgentMeta {
public:
    using Table = std::map<uint32_t, std::shared_ptr<AgentMeta>>;

    static constexpr std::string_view kBaseTypeName = "btree::Agent";

    explicit AgentMeta(uint32_t signature = 0) : _signature(signature) {}

    /// A member whose id is taken by another name is refused with a log line; the same name replaces the old entry.
    void RegisterMemberProperty(uint32_t id, PropertyEntry property);
    void RegisterMethod(uint32_t id, MethodEntry method);
    const MethodEntry* findMethod(uint32_t id) const;
    const PropertyEntry* findProperty(uint32_t id) const;
    size_t getMemberCount() const { return _methods.size() + _properties.size(); }

    static Table& GetAgentMetas();
    static const AgentMeta* find(std::string_view typeName);
    static void SetTotalSignature(uint32_t signature) { _totalSignature = signature; }

    /// Adds creators for the name and for "vector<NAME>", unless the name has one already.
    template <std::derived_from<Agent> T>
    static void Register(std::string_view typeName) {
        registerCreator(typeName, [] { return std::unique_ptr<Agent>(new T()); });
    }
    static bool hasTypeCreator(std::string_view typeName);
    static void RemoveTypeCreator(std::string_view typeName);
    /// An agent of a registered type; null for an unknown name or a list type.
    static std::unique_ptr<Agent> createByName(std::string_view typeName);

    /// The loader is borrowed; its `load` runs when the first agent is created.
    static void SetBehaviorLoader(BehaviorLoader* loader) { _loader = loader; }
    static void ensureLoaded();
    /// Calls the loader's `unLoad`; the next agent loads again.
    static void unload();

private:
    using Creator = std::function<std::unique_ptr<Agent>()>;
    static void registerCreator(std::string_view typeName, Creator creator);
    static std::map<std::string, Creator, std::less<>>& creators();

    // The signature the record was made with; the game never reads it back.
    [[maybe_unused]] uint32_t _signature;
    std::map<uint32_t, MethodEntry> _methods;
    std::map<uint32_t, PropertyEntry> _properties;

    static inline uint32_t _totalSignature = 0;
    static inline BehaviorLoader* _loader = nullptr;
    static inline bool _loaded = false;
};

// Entries are made from member pointers, so that one table lists a type's members:
//
//     meta.RegisterMethod(btree::bindMethod<&Robot::walk>("walk"));

namespace detail {

template <typename T>
constexpr ValueType valueTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>)
        return ValueType::Void;
    else if constexpr (std::is_same_v<U, bool>)
        return ValueType::Bool;
    else if constexpr (std::is_same_v<U, int32_t>)
        return ValueType::Int;
    else if constexpr (std::is_same_v<U, float>)
        return ValueType::Float;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*>)
        return ValueType::String;
    else if constexpr (std::is_same_v<U, Status>)
        return ValueType::Status;
    else
        static_assert(sizeof(U) == 0, "a member of an agent takes bool, int, float, std::string or Status");
}

template <typename T>
decltype(auto) argumentAs(const Value& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, const char*>)
        return std::get<std::string>(value).c_str();
    else
        return std::get<U>(value);
}

template <typename F>
struct Signature;
template <typename C, typename R, typename... A>
struct Signature<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <typename R, typename... A>
struct Signature<R (*)(A...)> {
    using Class = void;
    using Result = R;
    using Arguments = std::tuple<A...>;
};

template <auto Function, size_t... I>
Value call(Agent& agent, std::span<const Value> arguments, std::index_sequence<I...>) {
    using S = Signature<decltype(Function)>;
    using R = typename S::Result;
    const auto invoke = [&]() -> decltype(auto) {
        if constexpr (std::is_void_v<typename S::Class>) {
            (void)agent;
            return Function(argumentAs<std::tuple_element_t<I, typename S::Arguments>>(arguments[I])...);
        } else {
            auto& self = static_cast<typename S::Class&>(agent);
            return (self.*Function)(argumentAs<std::tuple_element_t<I, typename S::Arguments>>(arguments[I])...);
        }
    };
    if constexpr (std::is_void_v<R>) {
        invoke();
        return {};
    } else {
        return Value(std::in_place_type<std::remove_cvref_t<R>>, invoke());
    }
}

template <typename F>
struct FieldOf;
template <typename C, typename T>
struct FieldOf<T C::*> {
    using Class = C;
    using Type = T;
};

}  // namespace detail

/// A member function of an agent type, or a static function, as a method entry.
template <auto Function>
MethodEntry bindMethod(std::string_view name) {
    using S = detail::Signature<decltype(Function)>;
    constexpr size_t count = std::tuple_size_v<typename S::Arguments>;
    static_assert(count <= kMaxArguments);
    MethodEntry entry{std::string(name), nameId(name), detail::valueTypeOf<typename S::Result>(), {}, nullptr};
    [&]<size_t... I>(std::index_sequence<I...>) {
        entry.parameters = {detail::valueTypeOf<std::tuple_element_t<I, typename S::Arguments>>()...};
    }
    (std::make_index_sequence<count>());
    entry.invoke = [](Agent& agent, std::span<const Value> arguments) {
        return detail::call<Function>(agent, arguments, std::make_index_sequence<count>());
    };
    return entry;
}

/// A data member of an agent type as a property entry.
template <auto Field>
PropertyEntry bindProperty(std::string_view name) {
    using F = detail::FieldOf<decltype(Field)>;
    using C = typename F::Class;
    using T = typename F::Type;
    PropertyEntry entry{std::string(name), nameId(name), detail::valueTypeOf<T>(), nullptr, nullptr};
    entry.get = [](const Agent& agent) { return Value(std::in_place_type<T>, static_cast<const C&>(agent).*Field); };
    entry.set = [](Agent& agent, const Value& value) { static_cast<C&>(agent).*Field = std::get<T>(value); };
    return entry;
}

}  // namespace btree
