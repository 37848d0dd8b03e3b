/*
 * Collects named render settings given as text and applies them to GL in bind. An optional that
 * setState has not filled is skipped there, so the state of earlier draws carries over until
 * restoreDefaults or another block changes it.
 */
#include "engine/render/StateBlock.h"

#include "engine/render/GLNames.h"
#include "engine/render/Renderer.h"

namespace engine {

// These are GL's own initial values.
void StateBlock::restoreDefaults() {
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// For the switches, any text but "true" means off; an unknown name changes nothing.
void StateBlock::setState(const std::string& name, const std::string& value) {
    using enum GLNameKind;
    const bool on = value == "true";
    if (name == "blend") _blend = on;
    if (name == "blendSrc") _blendFunc.src = parseGLName(BlendFactor, value, GL_ONE);
    if (name == "blendDst") _blendFunc.dst = parseGLName(BlendFactor, value, GL_ONE);
    if (name == "cullFace") _cullFace = on;
    if (name == "cullFaceSide") _cullFaceSide = parseGLName(Face, value, GL_BACK);
    if (name == "frontFace") _frontFace = parseGLName(Winding, value, GL_CCW);
    if (name == "depthTest") _depthTest = on;
    if (name == "depthWrite") _depthWrite = on;
    if (name == "depthFunc") _depthFunc = parseGLName(Comparison, value, GL_LESS);
}

void StateBlock::bind() const {
    // Without a `blend` setting the factors are not applied here, though getBlendFunc still
    // returns them.
    if (_blend) (*_blend ? _blendFunc : BlendFunc::kDisable).apply();
    if (_cullFace) (*_cullFace ? glEnable : glDisable)(GL_CULL_FACE);
    if (_cullFaceSide) glCullFace(*_cullFaceSide);
    if (_frontFace) glFrontFace(*_frontFace);
    if (_depthTest.value_or(false)) Renderer::getInstance()->requireDepthBuffer();
    if (_depthTest) (*_depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
    if (_depthWrite) glDepthMask(*_depthWrite);
    if (_depthFunc) glDepthFunc(*_depthFunc);
}

}  // namespace engine
