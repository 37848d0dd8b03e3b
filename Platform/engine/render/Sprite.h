#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/CustomMaterial.h"
#include "engine/render/DelayDrawProtocol.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node that shows a part of a texture, stretched over its content size. Its anchor starts in the middle.
class Sprite : public Node, public TextureProtocol, public DelayDrawProtocol {
public:
    /// All but the first give null when the picture or frame is not to be had.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows the frame at its design size. A null frame or an unknown name changes nothing.
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& name);
    /// The frame that was set, or else a nameless one for what is shown; null with no texture.
    SpriteFrame* getSpriteFrame() const;

    /// Keeps the rectangle.
    void setTexture(Texture* texture) override;
    /// Shows the whole of a picture file, if it can be loaded.
    void setTexture(const std::string& file);
    Texture* getTexture() const override { return _texture; }
    /// In pixels; it also becomes the content size. With no texture it is drawn as plain colour.
    void setTextureRect(const Rect& rect, bool rotated = false);
    /// The texture coordinate of a point of the upright, trimmed picture, from (0, 0) at its bottom left to (1, 1).
    Vec2 getTexCoordAt(const Vec2& fraction) const;
    /// The part of the content box that the trimmed picture covers, before any flipping.
    Rect getPictureRect() const;

    /// Until this is called, the blend function follows the texture's kind of alpha.
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void setFlippedX(bool flipped) { setFlipped(0, flipped); }
    void setFlippedY(bool flipped) { setFlipped(1, flipped); }
    bool isFlippedX() const { return _flipped[0]; }
    bool isFlippedY() const { return _flipped[1]; }
    /// For pictures that hold one half of a symmetrical thing: the picture fills half the content box, and its mirror
    /// image the half on the side that the sign of `direction` names. 0 turns that off.
    void setCopyFlipXDir(int direction) { setCopyFlip(0, direction); }
    void setCopyFlipYDir(int direction) { setCopyFlip(1, direction); }

    /// A path that names no file takes the material away.
    void setCustomMaterial(const std::string& path);
    void setCustomMaterial(CustomMaterial* material);
    CustomMaterial* getCustomMaterial() const { return _material; }
    void setMaterialEnable(bool enable) { _materialEnabled = enable; }
    bool getMaterialEnable() const { return _materialEnabled; }

    /// Gives the vertices "a_extra0" = (x, y, depth, 0), from `lower` at the bottom left to `upper` at the top right.
    void updateExpandVecWithRect(const Vec2& lower, const Vec2& upper, bool flipX, bool flipY, float depth);

    /// What will be drawn, in the node's space.
    const std::vector<Quad>& getQuads();
    /// The colour that its vertices get.
    Color4B getVertexColor() const;

    /// Looks for the name of its frame, or else of its picture file. True when it has a named frame or found one.
    bool useMergedAtlases(const std::set<std::string>& atlases) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void delayDraw() override;
    /// "texture path/[atlas tag]/frame name", for finding out what breaks a batch.
    std::string getDescription() const;
    bool isOpacityModifyRGB() const override { return !_texture || _texture->hasPremultipliedAlpha(); }

protected:
    /// A stretch of the untrimmed picture along one axis, in pixels from the left or bottom, and where it is drawn.
    struct Slice {
        float sourceFrom, sourceTo;
        float from, to;
    };
    using Slices = std::vector<Slice>;

    /// Appends the slices that spread the picture over `length`. `axis` is 0 for x and 1 for y.
    virtual void sliceAxis(int axis, float length, Slices& slices) const;
    void invalidateQuads() { _quadsDirty = true; }
    /// The picture's size with its trimmed borders, in pixels, and the pixels per design unit.
    Vec2 getUntrimmedSize() const { return _region.untrimmed; }
    float getScaleFactor() const { return _region.scaleFactor; }

    /// Makes it the current frame and hands it to the material, without changing what is shown.
    void holdSpriteFrame(SpriteFrame* frame);
    /// Installs the material's program state and advances its time, or puts the sprite's own state back. Once per draw.
    void applyCustomMaterial();

private:
    struct Region {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Vec2 untrimmed;
        float scaleFactor = 1;

        /// Where the trimmed picture starts within the untrimmed one.
        Vec2 trimmedOrigin() const { return offset + (untrimmed - rect.size.toVec2()) / 2.0f; }
    };
    struct Extras {
        /// The values at the bottom left and the top right; x and y run from one to the other.
        VertexExtras lower, upper;
        std::vector<VertexExtras> perVertex;
    };

    void setRegion(const Region& region);
    void setFlipped(int axis, bool flipped);
    void setCopyFlip(int axis, int direction);
    void layOutAxis(int axis, Slices& slices) const;
    void buildQuads();
    Extras& editExtras();
    BlendFunc effectiveBlendFunc() const;
    void refreshExtras();

    RefPtr<Texture> _texture;
    mutable RefPtr<SpriteFrame> _frame;
    Region _region;
    BlendFunc _blendFunc;
    bool _blendFuncChosen = false;
    std::array<bool, 2> _flipped{};
    std::array<int8_t, 2> _copyFlip{};

    std::vector<Quad> _quads;
    bool _quadsDirty = true;
    /// What the quads were made for.
    Size _quadsSize;
    Color4B _quadsColor;
    std::unique_ptr<Extras> _extras;
    QuadCommand _command;
    Renderer* _delayedRenderer = nullptr;

    RefPtr<CustomMaterial> _material;
    bool _materialEnabled = false;
    /// The sprite's own state (which may be null) while the material's stands in for it.
    std::optional<RefPtr<ProgramState>> _ownProgramState;
};

}  // namespace engine
