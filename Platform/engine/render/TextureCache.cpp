#include "engine/render/TextureCache.h"

#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/ImageLoader.h"

namespace engine {
namespace {

ImageLoader& imageLoader() {
    static ImageLoader loader;  // Its destructor stops the threads before the process ends.
    return loader;
}

}  // namespace
namespace {

/// What scene editors write for "no picture": it must not become the placeholder.
constexpr std::string_view kNoPicture = "(null).tiff";

/// A file picture that no frame has drawn for this long (frames of a 60 Hz game) gives its GPU copy back: a screen
/// left for another rarely needs its pictures within seconds, and reading one again costs a frame or two.
constexpr uint64_t kIdleFrames = 5 * 60;
/// How often that is looked at.
constexpr uint64_t kSweepFrames = 60;
/// How long after a change of screen the pictures that no frame has drawn since are given back. A screen that shows at
/// once has drawn what it shows by then; one that waits behind a cover reads its pictures when it comes.
constexpr uint64_t kScreenChangeFrames = 20;

}  // namespace

TextureCache* TextureCache::getInstance() {
    static auto* cache = new TextureCache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string fullPath = getReplacePath(path);
    if (fullPath.empty()) {
        if (Texture* madeInMemory = getTextureForKey(path)) return madeInMemory;
        const std::string placeholder = EngineConfig::getDefaultEmptyPic();
        if (placeholder.empty() || path == kNoPicture) return nullptr;
        if (!path.empty()) MissingAssets::report("frame", path);
        fullPath = getReplacePath(placeholder);
        if (fullPath.empty()) return nullptr;
    }
    if (const auto cached = _textures.find(fullPath); cached != _textures.end()) return cached->second;
    const auto shape = Image::loadShape(fullPath);
    if (!shape) return nullptr;
    RefPtr<Texture>& texture = _textures[fullPath];
    texture = RefPtr<Texture>::adopt(new Texture);
    texture->setFile(FileUtils::getInstance()->fullPathForFilename(fullPath), *shape);
    return texture;
}

Texture* TextureCache::addImage(Image image, const std::string& key) {
    RefPtr<Texture>& texture = _textures[key];
    if (!texture) {
        // Not autoreleased, so that its count says at once whether anything uses it.
        texture = RefPtr<Texture>::adopt(new Texture);
        texture->setImage(std::move(image));
    }
    return texture;
}

Texture* TextureCache::addFileImage(std::optional<Image> image, const std::string& fullPath) {
    if (!image) return nullptr;
    const bool isNew = !_textures.contains(fullPath);
    Texture* texture = addImage(std::move(*image), fullPath);
    if (isNew) {
        texture->_fileBacked = true;
        texture->_drawnFrame = _frame;  // Its pixels wait as long as a drawn picture's do.
    }
    return texture;
}

void TextureCache::waitForPendingImages() {
    imageLoader().waitUntilIdle();
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    if (!callback) callback = [](Texture*) {};
    const std::string fullPath = getReplacePath(path);
    if (fullPath.empty()) return callback(nullptr);
    if (const auto cached = _textures.find(fullPath); cached != _textures.end()) return callback(cached->second);

    imageLoader().load(fullPath, [this, fullPath, callback = std::move(callback)](auto checked) {
        if (!checked) return callback(nullptr);
        RefPtr<Texture>& texture = _textures[fullPath];
        if (!texture) {
            texture = RefPtr<Texture>::adopt(new Texture);
            texture->setCheckedFile(std::move(checked->fullPath), std::move(checked->bytes), checked->shape,
                                    checked->opaque);
            texture->_drawnFrame = _frame;  // Pictures read ahead wait as long as a drawn picture does.
        }
        callback(texture);
    });
}

bool TextureCache::reloadTexture(const std::string& path) {
    const std::string fullPath = getReplacePath(path);
    auto image = Image::load(fullPath);
    const auto cached = _textures.find(fullPath);
    if (!image || cached == _textures.end()) return addFileImage(std::move(image), fullPath);
    cached->second->setImage(std::move(*image));
    cached->second->_fileBacked = true;
    return true;
}

TextureCache::Table::const_iterator TextureCache::find(const std::string& key) const {
    const auto exact = _textures.find(key);
    return exact != _textures.end() ? exact : _textures.find(getReplacePath(key));
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    const auto found = find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (const auto found = find(key); found != _textures.end()) _textures.erase(found);
}

void TextureCache::removeTextureIfUnused(const std::string& key) {
    const Texture* texture = getTextureForKey(key);
    if (texture && texture->getReferenceCount() == 1) removeTextureForKey(key);
}

void TextureCache::endFrame() {
    ++_frame;
    if (_screenChangedAt && _frame - *_screenChangedAt >= kScreenChangeFrames) {
        for (const auto& [key, texture] : _textures) {
            if (texture->_drawnFrame < *_screenChangedAt) texture->releaseCopies();
        }
        _screenChangedAt.reset();
    }
    if (_frame % kSweepFrames != 0) return;
    for (const auto& [key, texture] : _textures) {
        if (_frame - texture->_drawnFrame > kIdleFrames) texture->releaseCopies();
    }
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

}  // namespace engine
