#pragma once

#include <GLES2/gl2.h>

#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

/// How a texture is sampled.
struct TexParams {
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;

    bool operator==(const TexParams&) const = default;
};

/// A picture that can be drawn. It goes to the GPU when it is first bound, so all else works with no GL context.
class Texture : public Ref {
public:
    static Texture* create(Image image);
    ~Texture() override;

    /// Replaces the picture; the size may change.
    void setImage(Image image);
    /// Overwrites the pixels at (x, y) from the top left with `part`, which has the texture's format and must fit.
    void updateRegion(const Image& part, int x, int y);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Whether blending can be left off for it. A picture not decoded yet is decoded to tell.
    bool isOpaque();
    /// The file that it came from, or the empty text.
    const std::string& getPath() const { return _path; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }
    void generateMipmap();

    /// Binds it to a texture unit, uploading what is outstanding. Needs a GL context.
    void bind(int unit = 0);
    /// Whether its next upload decodes its file first.
    bool waitsForFile() const;
    /// Decodes the files of textures that wait for theirs, each listed once, side by side, and uploads them; so a frame
    /// that first shows several pictures waits for the largest of them, not for their sum. Needs a GL context.
    static void uploadFiles(std::span<Texture* const> textures);
    /// The GL name, or 0 when there is no context.
    GLuint getName();

private:
    friend class TextureCache;

    /// At most this many bytes of pixels are decoded side by side, as they are all held until they are uploaded.
    static constexpr size_t kSideBySideBytes = 24 << 20;

    Texture() = default;
    /// Takes the picture in `path` without decoding it: that waits until it is drawn, so that what is never drawn
    /// holds no pixels.
    void setFile(const std::string& path, const Image::Shape& shape);
    /// Takes a file that was checked ahead: its bytes wait to be decoded until it is drawn.
    void setCheckedFile(std::string fullPath, std::string bytes, const Image::Shape& shape, bool opaque);
    /// Decodes the file now. A file that fails gives a transparent picture of the size that its header gave.
    void readFile();
    /// The pixels of the file, or of the bytes read ahead. Touches nothing, so it may run on any thread.
    std::optional<Image> decodeFile() const;
    void takeFile(std::optional<Image> image);
    size_t pixelBytes() const;
    bool isUploaded() const;
    /// Gives back the copy that a file picture holds, on the GPU or, when it was not drawn yet, its pixels or the bytes
    /// read ahead; it is read from the file again when it is next bound. Other pictures keep theirs.
    void releaseCopies();
    void upload();
    void applyParameters();
    void deleteName();

    Image _image;
    /// The pixels can be read from `_path` again, so they are not kept once they are uploaded.
    bool _fileBacked = false;
    /// The file's bytes, when it was read ahead and is not decoded yet. Optional, as emptying a string keeps its
    /// memory.
    std::optional<std::string> _encoded;
    std::string _path;
    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultiplied = true;
    bool _opaque = false;
    /// Whether `_opaque` waits for the pixels of the file.
    bool _opacityUnknown = false;
    TexParams _params;
    bool _mipmapped = false;
    bool _parametersDirty = true;
    GLuint _name = 0;
    unsigned _context = 0;
    /// The texture cache's frame count when it was last bound.
    uint64_t _drawnFrame = 0;
};

}  // namespace engine
