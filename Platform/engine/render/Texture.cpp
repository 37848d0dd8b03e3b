/*
 * Holds a picture as encoded bytes, decoded pixels or a GL texture, and moves it on to the next
 * form when that is needed. bind calls upload, which calls readFile first when a file picture has
 * no pixels, and then applies outstanding parameters. File pictures drop the earlier form at each
 * step, as the file can supply it again, while others keep their pixels. GL work stays on the
 * calling thread; only decodeFile is handed to workers.
 */
#include "engine/render/Texture.h"

#include <future>

#include "engine/render/GLView.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// The enum's value doubles as bytes per pixel, here as the index and in pixelBytes as a factor: 3
// picks GL_RGB.
GLenum glFormatOf(PixelFormat format) {
    constexpr GLenum kByBytesPerPixel[] = {0, GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    return kByBytesPerPixel[static_cast<int>(format)];
}

}  // namespace

Texture* Texture::create(Image image) {
    Texture* texture = autoreleased(new Texture);
    texture->setImage(std::move(image));
    return texture;
}

Texture::~Texture() {
    deleteName();
}

void Texture::setImage(Image image) {
    // Without its name the texture counts as not uploaded, so the next bind sends the new picture.
    deleteName();
    _image = std::move(image);
    _encoded.reset();
    _fileBacked = false;
    _path = _image.getFilePath();
    _width = _image.getWidth();
    _height = _image.getHeight();
    _format = _image.getPixelFormat();
    _premultiplied = _image.hasPremultipliedAlpha();
    _opaque = _image.isOpaque();
    _opacityUnknown = false;
}

void Texture::setFile(const std::string& path, const Image::Shape& shape) {
    deleteName();
    _image = Image();
    _encoded.reset();
    _fileBacked = true;
    _path = path;
    _width = shape.width;
    _height = shape.height;
    _format = shape.format;
    _premultiplied = true;  // As decoding gives it.
    _opaque = shape.format == PixelFormat::RGB888;
    // A format with no alpha is opaque for certain; for the others takeFile finds out from the
    // pixels.
    _opacityUnknown = !_opaque;
}

void Texture::setCheckedFile(std::string fullPath, std::string bytes, const Image::Shape& shape, bool opaque) {
    // Has to come first, as setFile clears the bytes and the opacity that are set below.
    setFile(fullPath, shape);
    _encoded = std::move(bytes);
    _opaque = opaque;
    _opacityUnknown = false;
}

std::optional<Image> Texture::decodeFile() const {
    if (!_encoded) return Image::load(_path);
    return Image::decode({reinterpret_cast<const uint8_t*>(_encoded->data()), _encoded->size()});
}

void Texture::takeFile(std::optional<Image> image) {
    _encoded.reset();  // Once decoded, the picture comes from its file when it is needed again.
    _image = std::move(image).value_or(Image(_width, _height, _format));
    _image.setFilePath(_path);
    if (_opacityUnknown) _opaque = _image.isOpaque();
    _opacityUnknown = false;
}

void Texture::readFile() {
    takeFile(decodeFile());
}

bool Texture::waitsForFile() const {
    return _fileBacked && _image.getData().empty() && !isUploaded();
}

size_t Texture::pixelBytes() const {
    // Widened before multiplying, so the product is not computed in int.
    return static_cast<size_t>(_width) * _height * static_cast<int>(_format);
}

void Texture::uploadFiles(std::span<Texture* const> textures) {
    while (!textures.empty()) {
        // The first texture is taken whatever its size, so the loop always advances. With pictures
        // of 16, 4, 4 and 4 MiB, the first three fill the 24 MiB and the last waits for the next
        // round.
        size_t count = 1;
        for (size_t bytes = textures[0]->pixelBytes();
             count < textures.size() && bytes + textures[count]->pixelBytes() <= kSideBySideBytes; ++count) {
            bytes += textures[count]->pixelBytes();
        }
        std::vector<std::future<std::optional<Image>>> others;
        for (Texture* texture : textures.subspan(1, count - 1)) {
            others.push_back(std::async(std::launch::async, [texture] { return texture->decodeFile(); }));
        }
        // This thread decodes the first picture while the workers do the others. They only read
        // their textures; the results are stored here, once get has waited for each.
        textures[0]->takeFile(textures[0]->decodeFile());
        for (size_t i = 1; i < count; ++i) textures[i]->takeFile(others[i - 1].get());
        for (Texture* texture : textures.first(count)) texture->upload();  // Which gives its pixels back.
        textures = textures.subspan(count);
    }
}

bool Texture::isOpaque() {
    if (_opacityUnknown) readFile();
    return _opaque;
}

void Texture::updateRegion(const Image& part, int x, int y) {
    // Drawn on, the picture is no longer its file's, so it keeps its pixels from now on.
    if (_fileBacked && _image.getData().empty()) readFile();
    // Cleared only after readFile, since upload reads the file for file-backed pictures alone and
    // would otherwise have no pixels to send.
    _fileBacked = false;
    if (!_image.getData().empty()) _image.paste(part, x, y);
    _opaque = isOpaque() && part.isOpaque();
    // Not on the GPU yet: the first upload sends the whole picture, `part` included.
    if (!isUploaded()) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, part.getWidth(), part.getHeight(), glFormatOf(_format), GL_UNSIGNED_BYTE,
                    part.getData().data());
    // The smaller levels still show the old pixels, so they are made again at the next bind.
    _parametersDirty |= _mipmapped;
}

void Texture::setTexParameters(const TexParams& params) {
    if (params == _params) return;
    _params = params;
    _parametersDirty = true;
    // Without its mipmaps, a texture that is told to use them draws black.
    _mipmapped |= params.minFilter != GL_LINEAR && params.minFilter != GL_NEAREST;
}

void Texture::generateMipmap() {
    _mipmapped = true;
    _parametersDirty = true;
}

void Texture::bind(int unit) {
    // TextureCache::endFrame compares this with its own count to find idle pictures.
    _drawnFrame = TextureCache::getInstance()->getFrame();
    // The unit is chosen before upload, which binds the texture as well and would otherwise
    // disturb another unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!isUploaded()) upload();
    glBindTexture(GL_TEXTURE_2D, _name);
    if (_parametersDirty) applyParameters();
}

GLuint Texture::getName() {
    if (!GLView::getCurrent()) return 0;
    // Binds to unit 0 when work is outstanding; otherwise no GL state is touched and _drawnFrame
    // stays as it was.
    if (!isUploaded() || _parametersDirty) bind();
    return _name;
}

bool Texture::isUploaded() const {
    // A name means something only in the context that made it. After a change of context this is
    // false, so bind uploads again and deleteName leaves the stale name alone.
    return _name && _context == GLView::getContextId();
}

void Texture::upload() {
    if (_fileBacked && _image.getData().empty()) readFile();
    glGenTextures(1, &_name);
    _context = GLView::getContextId();
    // A new GL texture starts with a mipmapped minification filter, so the parameters must be set
    // before it is drawn.
    _parametersDirty = true;

    const GLenum format = glFormatOf(_image.getPixelFormat());
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexImage2D(GL_TEXTURE_2D, 0, format, _image.getWidth(), _image.getHeight(), 0, format, GL_UNSIGNED_BYTE,
                 _image.getData().data());
    if (_fileBacked) _image = Image();
}

void Texture::applyParameters() {
    if (_mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _params.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _params.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, _params.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, _params.wrapT);
    _parametersDirty = false;
}

void Texture::releaseCopies() {
    if (!_fileBacked) return;
    // Deleting the name makes the next test true. Size and known opacity survive, so they can be
    // asked for without decoding again.
    if (isUploaded() && _image.getData().empty()) deleteName();
    if (!isUploaded()) {
        _image = Image();
        _encoded.reset();
    }
}

void Texture::deleteName() {
    if (isUploaded()) glDeleteTextures(1, &_name);
    _name = 0;
}

}  // namespace engine
