// An older scene file, as house ads bring them, read by their reader from the search paths. The input is the message
// after the header, so that the pack's scenes serve as seeds.

#include <stdexcept>

#include "engine/actions/ActionManager.h"
#include "sandove/old/SceneReader.h"
#include "sandove/reader/SceneError.h"
#include "support/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeAsset("fuzz.scene", std::string(oldscene::SceneReader::kHeader) +
                                       std::string(reinterpret_cast<const char*>(data), size));
    try {
        oldscene::SceneReader reader(oldscene::SceneReader::newDefaultNodeLoaderLibrary());
        if (engine::Node* root = reader.readNodeGraphFromFile("fuzz", nullptr, engine::Size{640, 1136})) {
            root->onEnter();
            for (int frame = 0; frame < 3; ++frame) engine::ActionManager::getInstance()->update(1);
            root->onExit();
            root->cleanup();
        }
    } catch (const sandove::SceneError&) {
    } catch (const std::invalid_argument&) {
    }
    engine::drainAutoreleasePool();
    return 0;
}
