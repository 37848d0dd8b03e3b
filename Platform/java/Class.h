#pragma once

#include <initializer_list>

#include "java/Runtime.h"

namespace java {

/// A Java class whose static methods are called by name. The signature follows from the C++ types:
/// `kPlatform.call<int>("getIntForKey", key, 7)` looks for "(Ljava/lang/String;I)I".
class Class {
public:
    constexpr explicit Class(const char* name) : _name(name) {}

    constexpr const char* name() const { return _name; }

    /// The method's result; zero, false or empty when it is absent or returns null.
    template <class Result = void, class... Args>
    Result call(const char* method, const Args&... args) const {
        if constexpr (std::is_void_v<Result>) {
            _invoke(method, signatureOf<void, Args...>(), {Value(args)...});
        } else {
            return tryCall<Result>(method, args...).value_or(Result{});
        }
    }

    /// The method's result; nothing when it is absent or returns null.
    template <class Result, class... Args>
    std::optional<Result> tryCall(const char* method, const Args&... args) const {
        Value result = _invoke(method, signatureOf<Result, Args...>(), {Value(args)...});
        if (auto* value = std::get_if<Result>(&result)) return std::move(*value);
        return std::nullopt;
    }

    template <class Result, class... Args>
    bool has(const char* method) const {
        const auto runtime = Runtime::current();
        return runtime && runtime->has({_name, method, signatureOf<Result, Args...>()});
    }

private:
    Value _invoke(const char* method, std::string signature, std::initializer_list<Value> args) const;

    const char* _name;
};

/// The SDK's bridge: device facts, its key-value store, analytics, dialogs, saved games and notifications.
inline constexpr Class kPlatform{"common/platform"};
/// Small services for the game's screens.
inline constexpr Class kNativeUtils{"org/utils/lib/NativeUtils"};
/// What the engine asks of the device: folders, language, vibration and the old preference store.
inline constexpr Class kEngineHelper{"org/bubble/lib/EngineHelper"};
/// Byte ranges of asset files.
inline constexpr Class kBinaryFileUtils{"org/bubble/lib/BinaryFileUtils"};

}  // namespace java
