/*
 * Loading the library installs the Java runtime first, since the bridge and the folder query go
 * through it; an empty folder is skipped, a refused one fails the load.
 */
#include "engine/core/FileUtils.h"
#include "java/Class.h"
#include "java/JniRuntime.h"
#include "tarvenn_sdk/TarVennClass/platform/EngineBridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    java::Runtime::install(std::make_shared<java::JniRuntime>(vm));
    tarvenn::connectEngineToJava();
    const auto folder = java::kEngineHelper.call<std::string>("getWritablePath");
    if (!folder.empty() && !engine::FileUtils::getInstance()->setDataFolder(folder)) return JNI_ERR;
    return JNI_VERSION_1_6;
}
