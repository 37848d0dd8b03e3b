#pragma once

#include <jni.h>

#include "java/Runtime.h"

namespace java {

/// Calls into a real virtual machine. A native thread is attached on its first call and detached when it ends.
class JniRuntime final : public Runtime {
public:
    /// To be made on a Java thread: classes are found through that thread's class loader, since native threads have
    /// none that knows the app.
    explicit JniRuntime(JavaVM* vm);
    JniRuntime(const JniRuntime&) = delete;
    ~JniRuntime() override;

    bool has(const Method& method) override;
    std::optional<Value> call(const Method& method, std::span<const Value> args) override;

private:
    struct Target {
        jclass type = nullptr;
        jmethodID id = nullptr;
    };

    JNIEnv* _environment() const;
    Target _find(JNIEnv* env, const Method& method) const;

    JavaVM* _vm;
    jobject _classLoader = nullptr;
    jmethodID _loadClass = nullptr;
};

}  // namespace java
