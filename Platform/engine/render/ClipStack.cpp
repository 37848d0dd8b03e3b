/*
 * Keeps nested clips as a stack of full states, each copied from the one below and then changed,
 * so that pop restores the outer clip by applying the new top. A stencil level has two phases:
 * pushStencil opens a new bit for writing, and endStencilShape makes it a condition for drawing.
 */
#include "engine/render/ClipStack.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

constexpr GLuint kAllStencilBits = 0xFF;

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    // Boxes that do not meet give size 0, since glScissor rejects negative sizes.
    return {x, y, std::max(0, std::min(a.x + a.width, b.x + b.width) - x),
            std::max(0, std::min(a.y + a.height, b.y + b.height) - y)};
}

}  // namespace

void ClipStack::pushScissor(const PixelRect& box) {
    State state = _states.back();
    state.box = state.scissored ? intersection(state.box, box) : box;
    state.scissored = true;
    _states.push_back(state);
    apply();
}

bool ClipStack::pushStencil(bool inverted) {
    State state = _states.back();
    // Takes the bit above the highest in use: with 1 and 2 taken, bit_width is 2 and the new bit
    // is 4. Eight levels fit.
    const GLuint bit = 1u << std::bit_width(state.requiredBits | state.shapeBit);
    if (bit > kAllStencilBits) return false;
    state.shapeBit = bit;
    state.inverted = inverted;
    _states.push_back(state);
    apply();
    // An inverted level starts with its bit set everywhere, and the shape then zeroes it.
    glClearStencil(inverted ? kAllStencilBits : 0);
    glClear(GL_STENCIL_BUFFER_BIT);  // The write mask keeps the other levels.
    return true;
}

void ClipStack::endStencilShape() {
    State& state = _states.back();
    state.requiredBits |= std::exchange(state.shapeBit, 0);
    apply();
}

void ClipStack::pop() {
    _states.pop_back();
    apply();
}

void ClipStack::apply() const {
    const State& state = _states.back();
    (state.scissored ? glEnable : glDisable)(GL_SCISSOR_TEST);
    if (state.scissored) glScissor(state.box.x, state.box.y, state.box.width, state.box.height);

    (state.shapeBit || state.requiredBits ? glEnable : glDisable)(GL_STENCIL_TEST);
    glStencilMask(state.shapeBit);
    if (state.shapeBit) {
        // Every fragment fails, so the shape reaches the stencil buffer and nothing else.
        glStencilFunc(GL_NEVER, state.shapeBit, state.shapeBit);
        glStencilOp(state.inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    } else {
        glStencilFunc(GL_EQUAL, state.requiredBits, state.requiredBits);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

}  // namespace engine
