#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/HouseAdScene.h"

#include <exception>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "sandove/old/SceneReader.h"

namespace house_ad {

engine::Node* readScene(const std::string& path, const std::string& className, sandove::NodeLoader* loader,
                        engine::RefPtr<sandove::VUZAnimationManager>& player) {
    const std::string file =
        path.find('.') == std::string::npos ? path + std::string(oldscene::SceneReader::kExtension) : path;
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    const engine::RefPtr<sandove::NodeLoaderLibrary> library = oldscene::SceneReader::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader(className, loader);
    oldscene::SceneReader reader(library.get());
    try {
        engine::Node* root = reader.readNodeGraphFromFile(file);
        if (root) player = reader.getAnimationManager();
        return root;
    } catch (const std::exception& error) {
        base::logError("house ad scene '{}' cannot be read: {}", file, error.what());
        return nullptr;
    }
}

void playAutoPlay(sandove::VUZAnimationManager* player) {
    if (!player || !player->getRunningSequenceName().empty()) return;
    const int id = player->getAutoPlaySequenceId();
    if (id != sandove::VUZSequence::kNone) player->runAnimations(id, 0);
}

}  // namespace house_ad
