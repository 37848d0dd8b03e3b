#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string_view>

#include "java/Class.h"

namespace host {

/// A Java part made of C++ functions. Defining a method again replaces it, which is how tests script answers. Safe on
/// any thread; methods run on the caller's, outside the lock.
class JavaTable final : public java::Runtime {
public:
    using Arguments = std::vector<java::Value>;

    struct Call {
        java::Method method;
        Arguments args;
    };

    /// The signature follows from the function's own types, so overloads are simply defined twice. A result that can
    /// be null is a `std::optional`.
    template <class Function>
    void define(java::Class type, const char* name, Function function) {
        _defineTyped(type, name, std::function(std::move(function)));
    }

    /// A method without arguments that always gives this value.
    template <class Result>
    void defineConstant(java::Class type, const char* name, Result value) {
        define(type, name, [value] { return value; });
    }

    /// A method that takes these arguments and does nothing.
    template <class... Args>
    void defineIgnored(java::Class type, const char* name) {
        define(type, name, [](const Args&...) {});
    }

    /// Makes every overload of the method absent.
    void remove(java::Class type, std::string_view name);

    /// Forgets the calls so far and keeps those from now on.
    void startRecording();
    /// Forgets the calls recorded so far and records no more.
    void stopRecording();
    std::vector<Call> calls() const;
    /// The arguments of each recorded call of that name.
    std::vector<Arguments> callsOf(std::string_view name) const;

    bool has(const java::Method& method) override;
    std::optional<java::Value> call(const java::Method& method, std::span<const java::Value> args) override;

private:
    using Body = std::function<java::Value(std::span<const java::Value>)>;

    template <class T>
    struct Unwrapped : std::type_identity<T> {};
    template <class T>
    struct Unwrapped<std::optional<T>> : std::type_identity<T> {};

    template <class Result, class... Args, size_t... Index>
    static java::Value _apply(const std::function<Result(Args...)>& function,
                              [[maybe_unused]] std::span<const java::Value> args, std::index_sequence<Index...>) {
        const auto run = [&] { return function(std::get<std::decay_t<Args>>(args[Index])...); };
        if constexpr (std::is_void_v<Result>) {
            run();
            return {};
        } else {
            std::optional<typename Unwrapped<Result>::type> result = run();
            return result ? java::Value(std::move(*result)) : java::Value();
        }
    }

    template <class Result, class... Args>
    void _defineTyped(java::Class type, const char* name, std::function<Result(Args...)> function) {
        _define({type.name(), name, java::signatureOf<typename Unwrapped<Result>::type, Args...>()},
                [function = std::move(function)](std::span<const java::Value> args) {
                    return _apply(function, args, std::index_sequence_for<Args...>());
                });
    }

    void _define(java::Method method, Body body);

    mutable std::mutex _mutex;
    /// Shared, so that a method may be replaced while it runs.
    std::map<java::Method, std::shared_ptr<const Body>> _methods;
    bool _isRecording = false;
    std::vector<Call> _calls;
};

}  // namespace host
