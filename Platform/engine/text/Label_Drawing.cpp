#include "engine/text/Label.h"

#include "base/Utf8.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/LabelMesh.h"
#include "engine/text/TextLayout.h"
#include "engine/text/VectorFont.h"

namespace engine {
namespace {

/// Glyphs do not land on whole pixels. Drawn this much finer than the screen, they stay crisp wherever they fall.
constexpr float kOversampling = 1.5f;
constexpr int kOutlineSpriteTag = 1;

float neededDensity(const Renderer& renderer) {
    const float designHeight = Director::getInstance()->getWinSize().height;
    const float screenDensity = designHeight > 0 ? static_cast<float>(renderer.getViewport().height) / designHeight : 1;
    // In steps of a quarter, so that resizing a window does not fill the atlas with every size on the way.
    return std::ceil(screenDensity * kOversampling * 4) / 4;
}

/// Centring leaves glyphs half a page pixel off, where a page drawn at twice the size is sampled without smoothing.
/// Moves the letters onto whole page pixels, and gives a content size whose middle lies on one too.
Vec2 alignToPagePixels(TextLayout& layout, const Size& dimensions) {
    for (TextLayout::Letter& letter : layout.letters) {
        letter.x = std::round(letter.x / layout.scale) * layout.scale;
        letter.top = std::round(letter.top / layout.scale) * layout.scale;
    }
    return {dimensions.width > 0 ? layout.width : std::round(layout.width),
            dimensions.height > 0 ? layout.height : std::round(layout.height)};
}

Color4B tinted(const Color4B& color, const Color4B& tint) {
    const auto product = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    return {product(color.r, tint.r), product(color.g, tint.g), product(color.b, tint.b), product(color.a, tint.a)};
}

void show(Sprite& sprite, const GlyphImage& image, Vec2 parentOrigin) {
    const float pixelsPerUnit = image.pixels.size.width / image.box.size.width;
    sprite.setSpriteFrame(SpriteFrame::createWithTexture(image.texture, image.pixels, image.rotated, {},
                                                         image.pixels.size, pixelsPerUnit));
    sprite.setPosition(image.box.center() - parentOrigin);
}

}  // namespace

Font& Label::getFont() const {
    if (_bitmapFont) return *_bitmapFont;
    VectorFont* file = _kind == Kind::TrueType ? VectorFont::fromFile(_ttfConfig.fontFilePath) : nullptr;
    return file ? *file : *VectorFont::fromName(_systemFontName);
}

void Label::updateLayout() {
    TextStyle style{.width = _dimensions.width,
                    .height = _dimensions.height,
                    .lineSpacing = _lineSpacing,
                    .horizontal = _horizontalAlignment,
                    .vertical = _verticalAlignment,
                    .wrap = _wrap,
                    .shrinkToFit = _overflow == Overflow::Shrink};
    if (_bitmapFont) {
        style.scale = _bitmapFontSize / static_cast<float>(_bitmapFont->getDescription().size);
    } else {
        style.scale = _kind == Kind::TrueType ? _ttfConfig.fontSize : _systemFontSize;
        style.margin = static_cast<float>(_outlineSize);
    }

    if (_text.empty() || !(style.scale > 0)) {
        *_layout = {.width = _dimensions.width, .height = _dimensions.height};
    } else {
        using Direction = BidiText::Direction;
        const Direction direction = _bitmapFont ? Direction::Visual : Direction::Auto;
        *_layout = TextLayout::arrange(BidiText(base::utf8::toUtf32Lossy(_text), direction), getFont(), style);
        if (_shapedRightToLeft && _layout->lineCount > 1) {
            // The shaped text is one line in visual order, so breaking it would put the last line read on top.
            // Lines are broken in reading order instead, and each is turned into visual order on its own.
            const BidiText given(base::utf8::toUtf32Lossy(_givenText), Direction::RightToLeft);
            *_layout = TextLayout::arrange(given, getFont(), style);
        }
    }
    Vec2 size(_layout->width, _layout->height);
    if (_bitmapFont) size = alignToPagePixels(*_layout, _dimensions);
    Node::setContentSize(Size(size));
    _meshIsStale = true;
    for (const auto& [index, sprite] : _letterSprites) sprite->setVisible(updateLetterSprite(index, *sprite));
}

// The picture of a laid-out letter or of its outline, with its box in the label's space.
std::optional<GlyphImage> Label::placeLetter(size_t letter, bool outline) const {
    if (outline && _outlineSize == 0) return std::nullopt;
    const TextLayout::Letter& placed = _layout->letters[letter];
    const float scale = _layout->scale;
    auto image = getFont().getImage(placed.code, {scale * _rasterDensity, outline ? _outlineSize / scale : 0});
    if (image) image->box = Rect(Vec2(placed.x, placed.top) + image->box.origin * scale, image->box.size * scale);
    return image;
}

void Label::updateMesh() {
    std::optional<Rect> clip;
    if (_overflow == Overflow::Clamp) {
        // A side without a dimension cuts nothing, not even what overhangs the line.
        constexpr float kOverhang = 1000;
        const Vec2 slack(_dimensions.width > 0 ? 0 : kOverhang, _dimensions.height > 0 ? 0 : kOverhang);
        clip = Rect(-slack, Size(getContentSize().toVec2() + 2.0f * slack));
    }
    _mesh->clear();
    for (const auto layer : {LabelMesh::Layer::Outline, LabelMesh::Layer::Fill}) {
        for (size_t i = 0; i < _layout->letters.size(); ++i) {
            if (_letterSprites.contains(static_cast<int>(_layout->letters[i].index))) continue;
            if (const auto image = placeLetter(i, layer == LabelMesh::Layer::Outline)) _mesh->add(*image, layer, clip);
        }
    }
    _meshIsStale = false;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (_layout->letters.empty() || getDisplayedOpacity() == 0) return;
    // It only ever grows, so that a label drawn to surfaces of two sizes is not rebuilt for each.
    if (const float density = neededDensity(*renderer); !_bitmapFont && density > _rasterDensity) {
        _rasterDensity = density;
        _meshIsStale = true;
    }
    if (_meshIsStale) updateMesh();

    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    _mesh->setColors(_bitmapFont ? tint : tinted(_textColor, tint), tinted(_outlineColor, tint));
    _mesh->draw(*renderer, getGlobalZOrder(), _blendFunc, transform);
}

Sprite* Label::getLetter(int index) {
    if (const auto found = _letterSprites.find(index); found != _letterSprites.end()) {
        return found->second->isVisible() ? found->second.get() : nullptr;
    }
    _rasterDensity = std::max(_rasterDensity, neededDensity(*Renderer::getInstance()));
    Sprite* sprite = Sprite::create();
    if (!updateLetterSprite(index, *sprite)) return nullptr;

    if (!_bitmapFont) sprite->setColor(_textColor.rgb());
    sprite->setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    addChild(sprite);
    _letterSprites[index] = sprite;
    _meshIsStale = true;
    return sprite;
}

// False when the character has no picture.
bool Label::updateLetterSprite(int index, Sprite& sprite) const {
    const auto& letters = _layout->letters;
    const auto found = std::ranges::find(letters, static_cast<size_t>(index), &TextLayout::Letter::index);
    const auto letter = static_cast<size_t>(found - letters.begin());
    const auto fill = found == letters.end() ? std::nullopt : placeLetter(letter, false);
    if (!fill) return false;
    show(sprite, *fill, {});
    sprite.setBlendFunc(_blendFunc);

    if (Node* old = sprite.getChildByTag(kOutlineSpriteTag)) old->removeFromParent();
    if (const auto image = placeLetter(letter, true)) {
        Sprite* outline = Sprite::create();
        show(*outline, *image, fill->box.origin);
        outline->setColor(_outlineColor.rgb());
        outline->setOpacity(_outlineColor.a);
        sprite.addChild(outline, -1, kOutlineSpriteTag);
    }
    return true;
}

}  // namespace engine
