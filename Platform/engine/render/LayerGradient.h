#pragma once

#include "engine/render/LayerColor.h"

namespace engine {

/// A colour layer that shades from its own colour to an end colour along a vector, at first downwards.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector = {0, -1});

    bool init() override;

    void setStartColor(const Color3B& color) { setColor(color); }
    Color3B getStartColor() const { return getColor(); }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity) { _startOpacity = opacity; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity) { _endOpacity = opacity; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector) { _vector = vector; }

private:
    Color4B getCornerColor(const Vec2& corner) const override;

    Color3B _endColor;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Vec2 _vector{0, -1};
};

}  // namespace engine
