#include "java/JniRuntime.h"

#include "base/Log.h"
#include "base/Strings.h"
#include "java/JniConvert.h"

namespace java {
namespace {

struct Attachment {
    JavaVM* vm = nullptr;

    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

Value fromObject(JNIEnv* env, jobject object, std::string_view descriptor) {
    if (!object) return {};
    if (descriptor == kDescriptor<std::string>) return jni::toString(env, object);
    if (descriptor == kDescriptor<Strings>) return jni::toStrings(env, object);
    if (descriptor == kDescriptor<Bytes>) return jni::toBytes(env, object).value_or(Bytes());
    if (descriptor == kDescriptor<Ints>) return jni::toInts(env, object);
    return jni::toStringMap(env, object);
}

Value invoke(JNIEnv* env, jclass type, jmethodID id, std::string_view result, const jvalue* args) {
    switch (result.front()) {
        case 'V': env->CallStaticVoidMethodA(type, id, args); return {};
        case 'Z': return env->CallStaticBooleanMethodA(type, id, args) != JNI_FALSE;
        case 'I': return env->CallStaticIntMethodA(type, id, args);
        case 'J': return int64_t{env->CallStaticLongMethodA(type, id, args)};
        case 'F': return env->CallStaticFloatMethodA(type, id, args);
        case 'D': return env->CallStaticDoubleMethodA(type, id, args);
        default: {
            jobject object = env->CallStaticObjectMethodA(type, id, args);
            return env->ExceptionCheck() ? Value() : fromObject(env, object, result);
        }
    }
}

}  // namespace

JniRuntime::JniRuntime(JavaVM* vm) : _vm(vm) {
    JNIEnv* env = _environment();
    const jni::LocalFrame frame(env);
    _loadClass =
        env->GetMethodID(env->FindClass("java/lang/ClassLoader"), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jclass type = env->FindClass("java/lang/Thread");
    jmethodID getLoader = env->GetMethodID(type, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    jobject thread =
        env->CallStaticObjectMethod(type, env->GetStaticMethodID(type, "currentThread", "()Ljava/lang/Thread;"));
    if (jni::caughtException(env)) return;
    jobject loader = env->CallObjectMethod(thread, getLoader);
    if (!jni::caughtException(env)) _classLoader = env->NewGlobalRef(loader);
}

JniRuntime::~JniRuntime() {
    if (JNIEnv* env = _environment()) env->DeleteGlobalRef(_classLoader);
}

JNIEnv* JniRuntime::_environment() const {
    void* env = nullptr;
    // As a daemon, so that an idle worker does not keep the virtual machine from ending.
    if (_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED &&
        _vm->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK) {
        thread_local Attachment attachment;
        attachment.vm = _vm;
    }
    return static_cast<JNIEnv*>(env);
}

JniRuntime::Target JniRuntime::_find(JNIEnv* env, const Method& method) const {
    if (_classLoader) {
        jstring name = jni::createString(env, base::replaceAll(method.className, "/", "."));
        auto* type = static_cast<jclass>(env->CallObjectMethod(_classLoader, _loadClass, name));
        if (!jni::caughtException(env)) {
            jmethodID id = env->GetStaticMethodID(type, method.name.c_str(), method.signature.c_str());
            if (!jni::caughtException(env)) return {type, id};
        }
    }
    base::logWarning("Java has no method {}.{}{}", method.className, method.name, method.signature);
    return {};
}

bool JniRuntime::has(const Method& method) {
    JNIEnv* env = _environment();
    if (!env) return false;
    const jni::LocalFrame frame(env);
    return _find(env, method).id != nullptr;
}

std::optional<Value> JniRuntime::call(const Method& method, std::span<const Value> args) {
    JNIEnv* env = _environment();
    if (!env) return std::nullopt;
    const jni::LocalFrame frame(env);
    const Target target = _find(env, method);
    if (!target.id) return std::nullopt;

    std::vector<jvalue> converted;
    for (const Value& arg : args) converted.push_back(jni::toJava(env, arg));
    const auto resultType = std::string_view(method.signature).substr(method.signature.find(')') + 1);
    Value result = invoke(env, target.type, target.id, resultType, converted.data());
    if (!jni::caughtException(env)) return result;
    base::logWarning("The Java method {}.{} threw", method.className, method.name);
    return std::nullopt;
}

}  // namespace java
