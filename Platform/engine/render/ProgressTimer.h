#pragma once

#include "engine/render/Sprite.h"

namespace engine {

/// Shows a share of a sprite, as a clock sweep or as a bar. Its colour and opacity multiply the sprite's.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// The sprite may be null.
    static ProgressTimer* create(Sprite* sprite = nullptr);
    ProgressTimer();

    /// Takes over the sprite's content size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    /// The same, after the sprite was given another frame.
    void resetBySpriteFrame();

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    /// Kept within 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    /// The sweep's centre, or the point from which the bar grows, in fractions of the sprite.
    void setMidpoint(const Vec2& midpoint);
    /// For each axis, how much of the bar's extent follows the percentage: (1, 0) is a horizontal bar.
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    /// Makes the sweep run anticlockwise.
    void setReverseDirection(bool reverse) { _reverse = reverse; }

    bool useMergedAtlases(const std::set<std::string>& atlases) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    Vertex vertexAt(const Vec2& fraction) const;
    void buildBar();
    void buildSweep();

    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    float _percentage = 0;
    Vec2 _midpoint{0.5f};
    Vec2 _barChangeRate{1};
    bool _reverse = false;
    std::vector<Quad> _quads;
    QuadCommand _command;
};

}  // namespace engine
