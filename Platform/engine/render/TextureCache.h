#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// Holds one texture for each picture file, under the file's full path.
class TextureCache {
public:
    using Callback = std::function<void(Texture*)>;

    static TextureCache* getInstance();

    /// The picture's texture; for a missing file that of EngineConfig's placeholder; else null.
    Texture* addImage(const std::string& path);
    /// The texture kept under `key`, made from `image` when there is none yet.
    Texture* addImage(Image image, const std::string& key);
    /// Checks the file on a loader thread and calls back on the main thread, with null on failure. A cached or missing
    /// picture is answered at once. The texture keeps the file's bytes, and decodes them when it is first drawn.
    void addImageAsync(const std::string& path, Callback callback);
    /// Blocks until those are checked. Their callbacks still need a scheduler step.
    void waitForPendingImages();
    /// Reads the file again into the texture that nodes already hold, or adds it.
    bool reloadTexture(const std::string& path);

    /// `key` is a key or a file name.
    Texture* getTextureForKey(const std::string& key) const;
    size_t getTextureCount() const { return _textures.size(); }

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    /// Removes the texture only when nothing but the cache holds it.
    void removeTextureIfUnused(const std::string& key);
    void removeUnusedTextures();

    /// Counts a drawn frame. Now and then it lets go of the copies of file pictures that no frame has drawn for a
    /// while, whether uploaded or read ahead; such a picture is read from its file again when it is next drawn.
    void endFrame();
    /// Says that one screen is replacing another. A third of a second later the copies of file pictures that no frame
    /// has drawn since are given back, as after an idle while: they belong to the screen that left, or were read ahead
    /// for one that is not shown yet.
    void screenChanged() { _screenChangedAt = _frame; }
    /// The number of frames drawn so far.
    uint64_t getFrame() const { return _frame; }

private:
    using Table = std::unordered_map<std::string, RefPtr<Texture>>;

    TextureCache() = default;
    Table::const_iterator find(const std::string& key) const;
    Texture* addFileImage(std::optional<Image> image, const std::string& fullPath);

    Table _textures;
    uint64_t _frame = 0;
    std::optional<uint64_t> _screenChangedAt;
};

}  // namespace engine
