#include "bubble_sdk/Utils/ui/BsResourcesLoader.h"

#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/AudioPlayer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

void BsResourcesLoader::startup() {
    if (_finished < 0) _loadNext();
}

void BsResourcesLoader::_loadNext() {
    const std::weak_ptr alive = _alive;
    const int total = static_cast<int>(_files.size());
    ++_finished;
    if (const Progress progress = _progress) progress(_finished, total);
    if (alive.expired() || _finished >= total) return;
    _load(_files[_finished], [this, alive] {
        if (!alive.expired()) _loadNext();
    });
}

void BsResourcesLoader::_load(const std::string& file, const std::function<void()>& done) {
    const std::string extension = CoreFunc::suffixStr(file);
    if (extension == "png" || extension == "jpg" || extension == "webp") {
        _loadImageAsync(file, done);
    } else if (extension == "mp3") {
        AudioPlayer::getInstance()->preload(file, [done](bool) { done(); });
    } else if (extension == "plist") {
        _loadImageAsync(file.substr(0, file.rfind('.')) + ".png", [file, done] {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
            done();
        });
    } else if (extension == "sandove") {
        const auto bytes = std::make_shared<std::string>();
        const auto read = [file, bytes] { *bytes = FileUtils::getInstance()->getStringFromFile(file); };
        TaskPool::getInstance()->enqueue(TaskPool::Queue::Io, read, [file, bytes, done] {
            QCoreLayerCache::getInstance()->cache(file, *bytes);
            done();
        });
    } else {
        done();
    }
}

void BsResourcesLoader::_loadImageAsync(const std::string& file, const std::function<void()>& done) {
    TextureCache::getInstance()->addImageAsync(file, [done](Texture*) { done(); });
}
