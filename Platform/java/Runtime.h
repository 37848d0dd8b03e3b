#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <span>

#include "java/Value.h"

namespace java {

/// Names one static method. Overloads differ in their signature.
struct Method {
    std::string className;
    std::string name;
    std::string signature;

    auto operator<=>(const Method&) const = default;
};

/// The app's Java part: a real virtual machine (`JniRuntime`) or a stand-in. It is called from any thread.
class Runtime {
public:
    virtual ~Runtime() = default;

    virtual bool has(const Method& method) = 0;
    /// The method's result, or nothing when it does not exist or threw.
    virtual std::optional<Value> call(const Method& method, std::span<const Value> args) = 0;

    /// Sets the Java part that calls go to. Without one, every method is absent.
    static void install(std::shared_ptr<Runtime> runtime);
    static std::shared_ptr<Runtime> current();
};

}  // namespace java
