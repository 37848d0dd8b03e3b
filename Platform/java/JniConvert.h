#pragma once

#include <jni.h>

#include <optional>
#include <utility>

#include "java/Value.h"

/// Conversions between C++ values and Java objects. Texts cross as UTF-16, since the virtual machine's own flavour of
/// UTF-8 garbles emoji. Null reads as empty, and no local reference is left behind but the one returned.
namespace java::jni {

/// Releases the local references that are made while it lives.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : _env(env), _isPushed(env->PushLocalFrame(kCapacity) == JNI_OK) {}
    LocalFrame(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (_isPushed) _env->PopLocalFrame(nullptr);
    }

    /// Ends the frame early, and hands one reference on to the frame around it.
    jobject keep(jobject object) { return std::exchange(_isPushed, false) ? _env->PopLocalFrame(object) : object; }

private:
    static constexpr jint kCapacity = 32;

    JNIEnv* _env;
    bool _isPushed;
};

/// Whether Java has thrown. The exception is cleared, since no other call may be made while one is pending.
bool caughtException(JNIEnv* env);

/// Of the text up to its first NUL.
jstring createString(JNIEnv* env, const std::string& text);
jobjectArray createJavaStringArray(JNIEnv* env, const Strings& texts);
jvalue toJava(JNIEnv* env, const Value& value);

std::string toString(JNIEnv* env, jobject string);
Strings toStrings(JNIEnv* env, jobject array);
/// Nothing when the object is not an array of bytes.
std::optional<Bytes> toBytes(JNIEnv* env, jobject array);
Ints toInts(JNIEnv* env, jobject array);
StringMap toStringMap(JNIEnv* env, jobject map);

}  // namespace java::jni
