/*
 * Holds a texture, the region of it that is shown and the settings that shape its quads, and turns
 * them into a command for the renderer. Changes of texture, region or flipping mark the quads
 * dirty, and draw fetches them through getQuads. The held frame mirrors texture and region: a new
 * texture or rectangle drops it, and getSpriteFrame makes another on demand. Draw installs the
 * material's program state first, because its later steps depend on that state. The command is
 * queued at once or, with delayed drawing, by delayDraw.
 */
#include "engine/render/Sprite.h"

#include "engine/core/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return file.empty() ? nullptr : createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, Rect({}, texture->getContentSize())) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    Sprite* sprite = create();
    sprite->setTexture(texture);
    sprite->setTextureRect(rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite::Sprite() {
    Node::setAnchorPoint(Vec2(0.5f));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // setTexture drops `_frame`, which may hold the last reference to this very frame, so it is
    // kept alive until the end.
    const RefPtr<SpriteFrame> keep(frame);
    const bool isNew = frame != _frame;
    setTexture(frame->getTexture());
    setRegion({frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize().toVec2(),
               frame->getScaleFactor()});
    if (isNew) holdSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getOrLoadSpriteFrame(name));
}

void Sprite::holdSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    if (_material) _material->setParamsTexture(frame);
}

// Made from the current region on first request and then kept, so repeated calls give the same
// object until the texture or rectangle changes.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_frame && _texture) {
        _frame = SpriteFrame::createWithTexture(_texture, _region.rect, _region.rotated, _region.offset,
                                                Size(_region.untrimmed), _region.scaleFactor);
    }
    return _frame;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == _texture) return;
    _texture = texture;
    _frame = nullptr;
    _quadsDirty = true;
    // Runs after `_texture` is replaced, since isOpacityModifyRGB asks the new texture. Having no
    // texture counts as premultiplied.
    if (!_blendFuncChosen) {
        _blendFunc = isOpacityModifyRGB() ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied;
    }
}

void Sprite::setTexture(const std::string& file) {
    // A picture that cannot be loaded gives a null frame, which setSpriteFrame ignores, so the old
    // picture stays.
    setSpriteFrame(SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(file)));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    _frame = nullptr;
    // The scale factor falls back to 1 and the offset to zero, so a rectangle of 64 by 32 pixels
    // makes a content size of 64 by 32.
    setRegion({rect, rotated, {}, rect.size.toVec2()});
}

void Sprite::setRegion(const Region& region) {
    _region = region;
    _quadsDirty = true;
    // The call is virtual, so a subclass sees each new region as a change of size. 200 untrimmed
    // pixels at a factor of 2 make 100 units.
    setContentSize(Size(region.untrimmed / region.scaleFactor));
}

void Sprite::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendFuncChosen = true;
}

void Sprite::setFlipped(int axis, bool flipped) {
    _quadsDirty |= std::exchange(_flipped[axis], flipped) != flipped;
}

void Sprite::setCopyFlip(int axis, int direction) {
    // Only the sign is kept: -5 is stored as -1.
    _copyFlip[axis] = static_cast<int8_t>(glm::sign(direction));
    _quadsDirty = true;
}

void Sprite::setCustomMaterial(const std::string& path) {
    CustomMaterial* material = CustomMaterial::createWithFilename(FileUtils::getInstance()->fullPathForFilename(path));
    if (material) material->setMaterialPath(path);
    setCustomMaterial(material);
}

void Sprite::setCustomMaterial(CustomMaterial* material) {
    if (material == _material) return;
    _material = material;
    if (material) material->setParamsTexture(getSpriteFrame());
}

void Sprite::applyCustomMaterial() {
    if (!_material || !_materialEnabled) {
        // The sprite's own state comes back here, at the first draw without an enabled material,
        // and not in the setters.
        if (_ownProgramState) setProgramState(*std::exchange(_ownProgramState, std::nullopt));
        return;
    }
    for (const Technique& technique : _material->getTechniques()) {
        for (const Pass& pass : technique.passes) {
            if (pass.programState) {
                // Saved only once, so that a further pass or a later draw does not take the
                // material's state for the sprite's own.
                if (!_ownProgramState) _ownProgramState.emplace(getProgramState());
                setProgramState(pass.programState);
                if (_material->useBlendFunc()) setBlendFunc(_material->getBlendFunc());
            }
            _material->updateUniformTime(Director::getInstance()->getDeltaTime());
        }
    }
}

Color4B Sprite::getVertexColor() const {
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    return isOpacityModifyRGB() ? premultiplied(color) : color;
}

BlendFunc Sprite::effectiveBlendFunc() const {
    // Backdrops cover the whole screen, and blending them costs software GL dearly.
    const bool covers = _texture && _texture->isOpaque() && _quadsColor.a == 255 && !getProgramState();
    // Where alpha is 1 throughout, premultiplied blending yields the source colour unchanged, so
    // switching it off looks the same. Other blend functions are kept as they are.
    return covers && _blendFunc == BlendFunc::kAlphaPremultiplied ? BlendFunc::kDisable : _blendFunc;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    applyCustomMaterial();
    // Cleared before the early returns, so that a sprite skipped this time leaves nothing for
    // delayDraw to queue.
    _delayedRenderer = nullptr;
    // Has to come before the tests below and effectiveBlendFunc, which read the colour that the
    // quads were made for.
    if (getQuads().empty()) return;
    // A custom shader may move vertices or ignore their colour, so only stock drawing can be judged unseen.
    if (!getProgramState()) {
        const bool fadedOut = _quadsColor == Color4B() && _blendFunc.leavesTargetWhenTransparent();
        if (fadedOut && !renderer->isQueuingStencilShape()) return;
        if (!renderer->checkVisibility(transform, _contentSize)) return;
    }

    // The command is a member because the renderer gets its address and draws later, after this
    // method has returned.
    _command.init(_globalZOrder, _texture, getProgramState(), effectiveBlendFunc(), _quads, transform);
    if (_extras) _command.extras = _extras->perVertex;
    if (isDelayDrawEnabled()) {
        _delayedRenderer = renderer;
    } else {
        renderer->addCommand(&_command);
    }
}

void Sprite::delayDraw() {
    // The exchange lets each draw be queued once at most; a second call does nothing until draw
    // has run again.
    if (Renderer* renderer = std::exchange(_delayedRenderer, nullptr)) renderer->addCommand(&_command);
}

std::string Sprite::getDescription() const {
    const SpriteFrame* frame = getSpriteFrame();
    if (!frame || !_texture) return {};
    return _texture->getPath() + "/[" + frame->getPlist() + "]/" + frame->getName();
}

bool Sprite::useMergedAtlases(const std::set<std::string>& atlases) {
    // Reads `_frame` directly, since getSpriteFrame would only make a nameless one. Without a
    // name, the file name serves: "ui/ok.png" gives "ok.png", and a path with no slash is used
    // whole.
    std::string name = _frame ? _frame->getName() : "";
    const bool named = !name.empty();
    if (!named && _texture) name = _texture->getPath().substr(_texture->getPath().rfind('/') + 1);

    SpriteFrame* merged = SpriteFrameCache::getInstance()->getSpriteFrameByName(name, {atlases.begin(), atlases.end()});
    if (!merged) return named;
    // The merged texture may have another kind of alpha, which would change a blend function that
    // was not chosen. Setting the old one again also marks it as chosen, so later textures leave
    // it alone.
    const BlendFunc blendFunc = _blendFunc;
    setSpriteFrame(merged);
    setBlendFunc(blendFunc);
    return true;
}

}  // namespace engine
