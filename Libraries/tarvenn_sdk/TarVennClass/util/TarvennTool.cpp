/*
 * Gathers the stateless helpers of the class around one shared log switch. Its methods mostly
 * forward to the engine, the platform layer or the payload codec, adding at most a guard or an
 * extra argument, so formats and limits of the encodings are decided there.
 */
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

#include <atomic>

#include "base/Md5.h"
#include "engine/scene/Application.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/PayloadCodec.h"

namespace {

constexpr int kLowMemoryMegabytes = 300;

// Atomic, so that setting it on one thread while another reads it is no data race.
std::atomic<bool> isLogMode = false;

}  // namespace

TarvennTool* TarvennTool::getInstance() {
    static auto* instance = new TarvennTool;
    return instance;
}

void TarvennTool::SetLogMode(bool on) {
    isLogMode = on;
}

bool TarvennTool::IsLogMode() {
    return isLogMode;
}

std::string TarvennTool::getCurrentLanguageCode() {
    return engine::Application::getCurrentLanguageCode();
}

bool TarvennTool::isMemorySafe() {
    // Zero and below mean that the device does not say.
    const int megabytes = TarvennPlatform::getAvailableMemory();
    // A reading of 300 is already low and 301 is enough; 0 passes as unknown.
    return megabytes <= 0 || megabytes > kLowMemoryMegabytes;
}

void TarvennTool::openTarvennCpiUrl() {
    const std::string url = TarvennAppConfig::getInstance()->getWebSite();
    if (!url.empty()) engine::Application::openURL(url);
}

std::string TarvennTool::compress(const std::string& text) {
    return tarvenn::payload::compress(text);
}

std::string TarvennTool::decompress(const std::string& text) {
    return tarvenn::payload::decompress(text);
}

std::string TarvennTool::encrypt(const std::string& text) {
    // Hands over the function itself, so the codec draws its own random text; decoding needs only
    // the encoded text.
    return tarvenn::payload::encode(text, randomString);
}

std::string TarvennTool::decrypt(const std::string& text) {
    return tarvenn::payload::decode(text);
}

std::string TarvennTool::getMD5(const std::string& text) {
    return text.empty() ? "" : base::md5Hex(text);
}
