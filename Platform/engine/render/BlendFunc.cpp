/*
 * Hands blend factors to GL, turning blending off when they merely overwrite.
 */
#include "engine/render/BlendFunc.h"

namespace engine {

void BlendFunc::apply() const {
    if (*this == kDisable) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(src, dst);
}

}  // namespace engine
