#include "java/JniConvert.h"

#include <algorithm>

#include "base/Utf8.h"

namespace java::jni {
namespace {

bool isInstanceOf(JNIEnv* env, jobject object, const char* className) {
    const LocalFrame frame(env);
    return object && env->IsInstanceOf(object, env->FindClass(className));
}

/// Calls a method without arguments that returns an object; null when it throws.
jobject callGetter(JNIEnv* env, jobject object, const char* className, const char* name, const char* signature) {
    if (!object) return nullptr;
    jobject result = env->CallObjectMethod(object, env->GetMethodID(env->FindClass(className), name, signature));
    return caughtException(env) ? nullptr : result;
}

jobject createHashMap(JNIEnv* env, const StringMap& entries) {
    LocalFrame frame(env);
    jclass type = env->FindClass("java/util/HashMap");
    jmethodID put = env->GetMethodID(type, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject map = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    if (caughtException(env)) return nullptr;
    for (const auto& [key, value] : entries) {
        const LocalFrame entryFrame(env);
        env->CallObjectMethod(map, put, createString(env, key), createString(env, value));
        if (caughtException(env)) return nullptr;
    }
    return frame.keep(map);
}

struct ToJava {
    JNIEnv* env;

    jvalue operator()(std::monostate) const { return {.l = nullptr}; }
    jvalue operator()(bool value) const { return {.z = value}; }
    jvalue operator()(int value) const { return {.i = value}; }
    jvalue operator()(int64_t value) const { return {.j = value}; }
    jvalue operator()(float value) const { return {.f = value}; }
    jvalue operator()(double value) const { return {.d = value}; }
    jvalue operator()(const std::string& text) const { return {.l = createString(env, text)}; }
    jvalue operator()(const Strings& texts) const { return {.l = createJavaStringArray(env, texts)}; }
    jvalue operator()(const StringMap& entries) const { return {.l = createHashMap(env, entries)}; }

    jvalue operator()(const Bytes& bytes) const {
        const auto size = static_cast<jsize>(bytes.size());
        jbyteArray array = env->NewByteArray(size);
        if (!caughtException(env))
            env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
        return {.l = array};
    }

    jvalue operator()(const Ints& numbers) const {
        const auto size = static_cast<jsize>(numbers.size());
        jintArray array = env->NewIntArray(size);
        if (!caughtException(env)) env->SetIntArrayRegion(array, 0, size, numbers.data());
        return {.l = array};
    }
};

}  // namespace

bool caughtException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring createString(JNIEnv* env, const std::string& text) {
    const std::string wellFormed = base::utf8::fromUtf32(base::utf8::toUtf32Lossy(text.c_str())).value_or("");
    const std::u16string units = base::utf8::toUtf16(wellFormed).value_or(u"");
    jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    return caughtException(env) ? nullptr : string;
}

jobjectArray createJavaStringArray(JNIEnv* env, const Strings& texts) {
    LocalFrame frame(env);
    const auto size = static_cast<jsize>(texts.size());
    jobjectArray array = env->NewObjectArray(size, env->FindClass("java/lang/String"), nullptr);
    if (caughtException(env)) return nullptr;
    for (jsize i = 0; i < size; ++i) {
        const LocalFrame itemFrame(env);
        env->SetObjectArrayElement(array, i, createString(env, texts[i]));
    }
    return static_cast<jobjectArray>(frame.keep(array));
}

jvalue toJava(JNIEnv* env, const Value& value) {
    return std::visit(ToJava{env}, value);
}

std::string toString(JNIEnv* env, jobject string) {
    if (!isInstanceOf(env, string, "java/lang/String")) return {};
    const jsize length = env->GetStringLength(static_cast<jstring>(string));
    std::u16string units(length, 0);
    env->GetStringRegion(static_cast<jstring>(string), 0, length, reinterpret_cast<jchar*>(units.data()));
    if (auto text = base::utf8::fromUtf16(units)) return *text;

    // Java allows half a surrogate pair, as left by cutting a text short. The rest of the text is still good.
    constexpr char16_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF, kReplacement = 0xFFFD;
    std::ranges::replace_if(
        units, [](char16_t unit) { return unit >= kFirstSurrogate && unit <= kLastSurrogate; }, kReplacement);
    return base::utf8::fromUtf16(units).value_or("");
}

Strings toStrings(JNIEnv* env, jobject array) {
    if (!isInstanceOf(env, array, "[Ljava/lang/String;")) return {};
    Strings texts(env->GetArrayLength(static_cast<jarray>(array)));
    for (jsize i = 0; i < std::ssize(texts); ++i) {
        const LocalFrame frame(env);
        texts[i] = toString(env, env->GetObjectArrayElement(static_cast<jobjectArray>(array), i));
    }
    return texts;
}

std::optional<Bytes> toBytes(JNIEnv* env, jobject array) {
    if (!array) return Bytes();
    if (!isInstanceOf(env, array, "[B")) return std::nullopt;
    const jsize size = env->GetArrayLength(static_cast<jarray>(array));
    Bytes bytes(size);
    env->GetByteArrayRegion(static_cast<jbyteArray>(array), 0, size, reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

Ints toInts(JNIEnv* env, jobject array) {
    if (!isInstanceOf(env, array, "[I")) return {};
    const jsize size = env->GetArrayLength(static_cast<jarray>(array));
    Ints numbers(size);
    env->GetIntArrayRegion(static_cast<jintArray>(array), 0, size, numbers.data());
    return numbers;
}

StringMap toStringMap(JNIEnv* env, jobject map) {
    if (!isInstanceOf(env, map, "java/util/Map")) return {};
    constexpr const char* kGetter = "()Ljava/lang/Object;";
    const LocalFrame frame(env);
    jobject entrySet = callGetter(env, map, "java/util/Map", "entrySet", "()Ljava/util/Set;");
    jobject iterator = callGetter(env, entrySet, "java/util/Set", "iterator", "()Ljava/util/Iterator;");
    jmethodID hasNext = env->GetMethodID(env->FindClass("java/util/Iterator"), "hasNext", "()Z");

    StringMap entries;
    while (iterator) {
        const LocalFrame entryFrame(env);
        const bool hasMore = env->CallBooleanMethod(iterator, hasNext);
        if (caughtException(env) || !hasMore) break;
        jobject entry = callGetter(env, iterator, "java/util/Iterator", "next", kGetter);
        if (!entry) break;
        const std::string key = toString(env, callGetter(env, entry, "java/util/Map$Entry", "getKey", kGetter));
        entries[key] = toString(env, callGetter(env, entry, "java/util/Map$Entry", "getValue", kGetter));
    }
    return entries;
}

}  // namespace java::jni
