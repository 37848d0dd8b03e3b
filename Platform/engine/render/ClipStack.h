#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// The GL state of nested clips. Scissor boxes intersect; each stencil level owns one bit of the stencil buffer.
class ClipStack {
public:
    void pushScissor(const PixelRect& box);
    /// What is drawn next becomes the shape. False, with nothing to pop, when the stencil bits are used up.
    bool pushStencil(bool inverted);
    void endStencilShape();
    void pop();

private:
    struct State {
        bool scissored = false;
        PixelRect box;
        /// The bits that must be set for a pixel to be drawn.
        GLuint requiredBits = 0;
        /// The bit that is being drawn into, if any, and whether the shape clears it.
        GLuint shapeBit = 0;
        bool inverted = false;
    };

    void apply() const;

    std::vector<State> _states{State()};
};

}  // namespace engine
