/*
 * Parses arbitrary bytes as a scene, builds its nodes, and runs a resulting tree through enter,
 * three updates and exit.
 */
#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "sandove/reader/SandoveProtobufCache.h"
#include "sandove/reader/VUZReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::setLogSink([](base::LogLevel, std::string_view) {});
    const auto file = sandove::parseSceneFile({reinterpret_cast<const char*>(data), size}, "fuzz");
    try {
        sandove::VUZReader reader(sandove::NodeLoaderLibrary::getInstance());
        if (engine::Node* root = reader.readNodeGraphFromData(file.get(), nullptr, {640, 1136})) {
            root->onEnter();
            for (int frame = 0; frame < 3; ++frame) engine::ActionManager::getInstance()->update(1);
            root->onExit();
            root->cleanup();
        }
    } catch (const sandove::SceneError&) {
    }
    // Emptied for each input, so autoreleased objects do not pile up between runs.
    engine::drainAutoreleasePool();
    return 0;
}
