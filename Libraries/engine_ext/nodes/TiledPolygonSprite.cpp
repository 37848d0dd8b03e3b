#include "engine_ext/nodes/TiledPolygonSprite.h"

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine_ext/nodes/PrototTriangle.pb.h"

using namespace engine;

namespace {

constexpr const char* kProgramName = "TiledPolygonSprite";

constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_viewProjection;
uniform mat4 u_modelview;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_viewProjection * u_modelview * a_position;
    v_texCoord = a_texCoord;
})";

constexpr const char* kFragmentShader = R"(
uniform sampler2D u_tex_r;
uniform vec2 u_texRectOffset;
uniform vec2 u_texRectSize;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(texture2D(u_tex_r, fract(v_texCoord) * u_texRectSize + u_texRectOffset).rgb, 1.0);
})";

std::optional<PrototTriangle::TriangleInfo> readMesh(const std::string& path) {
    PrototTriangle::TriangleInfo mesh;
    const auto bytes = FileUtils::getInstance()->getContents(path);
    if (!bytes || !mesh.ParseFromString(*bytes)) return std::nullopt;
    const auto isPoint = [&](int index) { return index >= 0 && index < mesh.vertexcoords_size() / 2; };
    if (!std::ranges::all_of(mesh.vertexindex(), isPoint)) return std::nullopt;
    return mesh;
}

}  // namespace

bool TiledPolygonSprite::init() {
    auto* programs = ProgramCache::getInstance();
    if (!programs->getProgram(kProgramName)) {
        programs->addProgram(Program::createWithSources(kVertexShader, kFragmentShader), kProgramName);
    }
    setProgramState(ProgramState::create(programs->getProgram(kProgramName)));
    _command.func = [this] { drawMesh(); };
    return Sprite::init();
}

void TiledPolygonSprite::setPbvertsFile(const std::string& path) {
    if (path == _file) return;
    _file = path;
    _vertices.clear();
    const auto mesh = readMesh(path);
    if (!mesh) {
        base::logWarning("The mesh file '{}' is missing or damaged", path);
        return;
    }
    const auto point = [&](int i) { return Vec2(mesh->vertexcoords(2 * i), mesh->vertexcoords(2 * i + 1)); };
    // The top edge is never below 0; the tiles of existing meshes are lined up by that.
    _topLeft = {std::numeric_limits<float>::max(), 0};
    for (int i = 0; i < mesh->vertexcoords_size() / 2; ++i) {
        _topLeft = {std::min(_topLeft.x, point(i).x), std::max(_topLeft.y, point(i).y)};
    }
    for (int index : mesh->vertexindex()) _vertices.push_back({Vec3(point(index), 0), Color4B(Color3B::kWhite), {}});
    layTiles();
}

// A new frame is tiled by its own size and rectangle even when it shares the earlier frame's texture: another frame of
// the same atlas would otherwise go on showing the earlier frame's part of the texture.
void TiledPolygonSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || frame == _tile) return;
    holdSpriteFrame(frame);
    if (!frame->getTexture()) return;
    _tile = frame;
    frame->getTexture()->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    layTiles();
}

void TiledPolygonSprite::layTiles() {
    if (!_tile) return;
    const Vec2 tileSize = _tile->getContentSize().toVec2();
    for (Vertex& vertex : _vertices) {
        vertex.texCoord = Vec2(vertex.position.x - _topLeft.x, _topLeft.y - vertex.position.y) / tileSize;
    }
    _uploaded = false;
}

void TiledPolygonSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    applyCustomMaterial();
    if (!_tile || _vertices.empty() || !getProgramState()) return;
    _drawTransform = transform;
    _command.init(_globalZOrder);
    renderer->addCommand(&_command);
}

void TiledPolygonSprite::drawMesh() {
    ProgramState* state = getProgramState();
    const Rect area = _tile->getNormalizedRect();
    state->setUniformMat4("u_modelview", _drawTransform);
    state->setUniformVec2("u_texRectOffset", area.origin);
    state->setUniformVec2("u_texRectSize", area.size.toVec2());
    // Unless a material binds "u_tex_r", it reads unit 0, which holds the tile.
    if (!Renderer::getInstance()->applyPaint({_tile->getTexture(), state, getBlendFunc()}, _drawTransform)) return;
    // The mesh stays on the GPU; a new context has lost it.
    if (!std::exchange(_uploaded, true) || _gpuVertices.size() != _vertices.size()) _gpuVertices.upload(_vertices);
    _gpuVertices.draw(GL_TRIANGLES);
}
