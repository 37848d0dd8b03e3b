/*
 * Draws two off-screen layers as one quad, with the mask layer scaling the alpha of the background
 * layer. Each draw first renders both layers to textures, then fills in the uniforms, the six
 * corners and a render command; drawQuad does the GL work when the renderer runs that command. The
 * layers are held by weak references, so their uses check for null. A missing layer or texture
 * means that nothing is drawn.
 */
#include "engine_ext/nodes/MatteNode.h"

#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr Size kDefaultSize(100, 100);

/// In the order of AlgorithmType.
constexpr std::array kWeights = {"u_alpha", "u_invert_alpha", "u_luma", "u_invert_luma"};

constexpr const char* kFragmentShader = R"(
uniform sampler2D u_background;
uniform sampler2D u_mask;
uniform float u_alpha, u_invert_alpha, u_luma, u_invert_luma;
varying vec2 v_texCoord;
void main() {
    vec4 color = texture2D(u_background, v_texCoord);
    vec4 mask = texture2D(u_mask, v_texCoord);
    float luma = dot(mask.rgb, vec3(0.299, 0.587, 0.114));
    vec4 weights = vec4(u_alpha, u_invert_alpha, u_luma, u_invert_luma);
    gl_FragColor = vec4(color.rgb * dot(weights, vec4(1.0)),
                        color.a * dot(weights, vec4(mask.a, 1.0 - mask.a, luma, 1.0 - luma)));
})";

}  // namespace

MatteNode* MatteNode::create() {
    MatteNode* node = createFromSandove();
    node->addChild(MatteRenderNode::create());
    node->addChild(MatteRenderNode::create());
    return node;
}

bool MatteNode::init() {
    Program* program = ProgramCache::getInstance()->getProgram("matteshader");
    if (!program) program = Program::createWithSources(Program::kDefaultVertexShader, kFragmentShader);
    setProgramState(ProgramState::create(program));
    setAnchorPoint(Vec2(0.5f));
    setContentSize(kDefaultSize);
    return Node::init();
}

void MatteNode::addChild(Node* child, int localZOrder) {
    if (child) child->setContentSize(_contentSize);
    auto* layer = dynamic_cast<MatteRenderNode*>(child);
    if (!layer || getChildrenCount() >= 2) return;
    (_background ? _mask : _background) = layer;
    Node::addChild(layer, localZOrder);
}

void MatteNode::addBackgroundNode(Node* node) {
    if (_background) _background->addChild(node);
}

void MatteNode::addMaskNode(Node* node) {
    if (_mask) _mask->addChild(node);
}

void MatteNode::updateSubNode(MatteRenderNode* layer, std::string_view name) {
    if (name == "Mask") _mask = layer;
    if (name == "Background") _background = layer;
}

void MatteNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // During init no layer exists yet and this loop finds nothing; addChild hands the size to each
    // layer as it arrives.
    for (MatteRenderNode* layer : {_background.get(), _mask.get()}) {
        if (layer) layer->setContentSize(size);
    }
}

void MatteNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    ProgramState* state = getProgramState();
    if (!_background || !_mask || !state) return;
    Texture* background = _background->renderTexture();
    Texture* mask = _mask->renderTexture();
    if (!background || !mask) return;

    state->setUniformTexture("u_background", background);
    state->setUniformTexture("u_mask", mask);
    // For a named type exactly one weight is 1, which picks a single formula in the shader.
    // InvertedLuma gives 0, 0, 0, 1: over a mask of luma 0.25, an alpha of 0.8 becomes 0.8 * 0.75
    // = 0.6.
    for (size_t i = 0; i < kWeights.size(); ++i) {
        state->setUniformFloat(kWeights[i], i == static_cast<size_t>(_algorithm) ? 1 : 0);
    }
    // `at` is both the share of the content size and the texture coordinate: at a size of 200 by
    // 100, corner (1, 1) lies at (200, 100). The red has no effect, as the fragment shader reads
    // no vertex colour.
    const auto corner = [this](Vec2 at) { return Vertex{Vec3(at * _contentSize.toVec2(), 0), {255, 0, 0, 255}, at}; };
    _vertices = {corner({0, 1}), corner({0, 0}), corner({1, 1}), corner({1, 1}), corner({0, 0}), corner({1, 0})};
    // Kept in members because drawQuad takes no arguments and runs from the command.
    _drawTransform = transform;
    _drawnBackground = background;
    _command.init(_globalZOrder);
    _command.func = [this] { drawQuad(); };
    renderer->addCommand(&_command);
}

void MatteNode::drawQuad() {
    if (!Renderer::getInstance()->applyPaint({_drawnBackground, getProgramState(), _blendFunc}, _drawTransform)) return;
    _gpuVertices.upload(_vertices, GL_STREAM_DRAW);
    _gpuVertices.draw(GL_TRIANGLES);
}
