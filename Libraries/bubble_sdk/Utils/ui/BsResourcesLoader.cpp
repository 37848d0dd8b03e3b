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
    // A file that completes at once (a skipped name, a missing or cached picture) calls back from inside `_load`. The
    // list comes from a file that a hot update may replace, so such a run is taken by the loop below, in the same
    // order, rather than by a call inside each callback, whose depth would be the run's length.
    if (_loading) {
        _loadAgain = true;
        return;
    }
    const std::weak_ptr alive = _alive;
    _loading = true;
    do {
        _loadAgain = false;
        const int total = static_cast<int>(_files.size());
        ++_finished;
        // An empty callback reports nothing, and loading goes on, where calling it would throw.
        if (const Progress progress = _progress) progress(_finished, total);
        if (alive.expired()) return;
        if (_finished >= total) break;
        _load(_files[_finished], [this, alive] {
            if (!alive.expired()) _loadNext();
        });
        if (alive.expired()) return;
    } while (_loadAgain);
    _loading = false;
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
