/*
 * Collects draw commands in a tree of groups and later plays them back through a batcher. Commands
 * go to the innermost open group; scissor and stencil groups become single items of their parent.
 * render() first gathers textures that wait for their files, then walks the tree, sorting each
 * group where needed and flushing the batcher around every change of clip. Offscreen targets nest:
 * pushTarget() starts a root group of its own, and popTarget() draws it and returns to the outer
 * target. Pushes and pops must balance, since render() draws nothing while an inner group is open.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <variant>

#include "base/Log.h"
#include "engine/render/Batcher.h"
#include "engine/render/ClipStack.h"
#include "engine/render/GLView.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/StateBlock.h"
#include "engine/render/Texture.h"

namespace engine {

// A list of commands that is sorted and clipped as a whole. Its items' global z counts only within
// the group; towards the parent, the group has the one z it was opened with.
struct Renderer::Group {
    struct Item {
        float globalZ;
        uint32_t order;
        std::variant<const TrianglesCommand*, const CustomCommand*, Group*> content;
    };

    void add(float globalZ, decltype(Item::content) content) {
        // Most lists hold only z = 0 and are already in order. NaN is stored as 0, because it
        // would break the strict ordering that the sort relies on.
        needsSorting |= globalZ != 0;
        items.push_back({std::isnan(globalZ) ? 0 : globalZ, static_cast<uint32_t>(items.size()), content});
    }

    std::vector<Item> items;
    bool needsSorting = false;
    std::optional<PixelRect> scissor;
    /// The stencil shape, when the group is cut to one.
    Group* shape = nullptr;
    // Both of these matter only together with `shape`; a threshold of 1 means no alpha test.
    bool inverted = false;
    float alphaThreshold = 1;
};

namespace {

std::array<Vec4, 4> clipSpaceCorners(const Mat4& mvp, const Rect& rect) {
    const Vec4 origin = mvp * Vec4(rect.origin, 0, 1);
    // The rectangle lies in the plane z = 0, so its sides are scaled matrix columns, and one full
    // product is enough for four corners.
    const Vec4 across = mvp[0] * rect.size.width;
    const Vec4 up = mvp[1] * rect.size.height;
    return {origin, origin + across, origin + up, origin + across + up};
}

PixelRect screenBox(const Mat4& mvp, const Rect& rect, const PixelRect& viewport) {
    // The box starts inside out, so the first corner sets both ends.
    Vec2 low(1), high(-1);
    for (const Vec4& corner : clipSpaceCorners(mvp, rect)) {
        if (!(corner.w > 0)) return viewport;  // Behind the eye, where the box has no bounds.
        // Clamping keeps the box within the viewport; a rectangle wholly to one side shrinks to
        // zero width or height.
        const Vec2 point = glm::clamp(Vec2(corner) / corner.w, -1.0f, 1.0f);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const Vec2 halfSize = Vec2(viewport.width, viewport.height) / 2.0f;
    // In a viewport 800 wide, x from -0.5 to 0.5 becomes 200 to 600, a width of 400.
    const glm::ivec2 from(glm::round((low + 1.0f) * halfSize));
    const glm::ivec2 to(glm::round((high + 1.0f) * halfSize));
    return {viewport.x + from.x, viewport.y + from.y, std::max(to.x - from.x, 0), std::max(to.y - from.y, 0)};
}

BuiltInProgram defaultProgramFor(const Texture* texture) {
    if (!texture) return BuiltInProgram::PositionColor;
    return texture->getPixelFormat() == PixelFormat::A8 ? BuiltInProgram::PositionAlphaTextureColor
                                                        : BuiltInProgram::PositionTextureColor;
}

void pointAttribute(GLuint attribute, GLint count, GLenum type, GLsizei stride, const void* first) {
    glEnableVertexAttribArray(attribute);
    // Bytes are normalised, so that a colour of 255 reaches the shader as 1.0; floats pass as they
    // are.
    glVertexAttribPointer(attribute, count, type, type == GL_UNSIGNED_BYTE, stride, first);
}

}  // namespace

Renderer* Renderer::getInstance() {
    static auto* renderer = new Renderer;
    return renderer;
}

Renderer::Renderer() : _batcher(std::make_unique<Batcher>(*this)), _clips(std::make_unique<ClipStack>()) {
    // The root group must exist before the first command, because addCommand() writes to the last
    // open group.
    openGroup();
}

Renderer::~Renderer() = default;

void Renderer::beginFrame(const Color4F& clearColor) {
    _drawnBatches = _drawnVertices = 0;
    const GLView* view = GLView::getCurrent();
    if (!view) return;
    _target.viewport = view->getViewport();
    bindTarget();
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | (_depthInUse ? GL_DEPTH_BUFFER_BIT : 0));
}

void Renderer::requireDepthBuffer() {
    // Depth is cleared with each frame only once someone has asked for it. The first request can
    // come after beginFrame(), so it clears the buffer itself.
    if (!std::exchange(_depthInUse, true)) glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::addCommand(const TrianglesCommand* command) {
    _openGroups.back()->add(command->globalZ, command);
}

void Renderer::addCommand(const CustomCommand* command) {
    _openGroups.back()->add(command->globalZ, command);
}

Renderer::Group& Renderer::openGroup() {
    // Groups are pooled and reused from frame to frame. Each is allocated on its own, so the
    // pointers held by items and by `_openGroups` stay valid while the pool grows.
    if (_groupsInUse == _groups.size()) _groups.push_back(std::make_unique<Group>());
    Group& group = *_groups[_groupsInUse++];
    group = {.items = std::move(group.items)};  // Keeps the list's memory.
    group.items.clear();
    _openGroups.push_back(&group);
    return group;
}

Renderer::Group& Renderer::openChildGroup(float globalZ) {
    // The parent must be taken first, since openGroup() makes the new group the last one.
    Group& parent = *_openGroups.back();
    Group& group = openGroup();
    parent.add(globalZ, &group);
    return group;
}

void Renderer::pushScissorGroup(float globalZ, const Rect& rect, const Mat4& transform) {
    // The box is worked out now, with the view and viewport of the current target, and not when
    // the group is drawn.
    openChildGroup(globalZ).scissor = screenBox(_target.viewProjection * transform, rect, _target.viewport);
}

void Renderer::pushStencilGroup(float globalZ, bool inverted, float alphaThreshold) {
    Group& group = openChildGroup(globalZ);
    group.inverted = inverted;
    group.alphaThreshold = alphaThreshold;
    // The shape is opened on top of its group, so commands go to the shape until endStencilShape()
    // and to the clipped content from then until popGroup(). It is not an item of any group; only
    // the `shape` pointer leads to it.
    group.shape = &openGroup();
    ++_openShapes;
}

void Renderer::endStencilShape() {
    --_openShapes;
    popGroup();
}

void Renderer::popGroup() {
    // The root of the current target has to stay open; only render() and popTarget() take it away.
    assert(_openGroups.size() > _target.rootDepth + 1);
    _openGroups.pop_back();
}

void Renderer::pushTarget(GLuint framebuffer, const PixelRect& viewport, const Mat4& viewProjection) {
    _outerTargets.push_back(_target);
    // The two counts are taken before the new root is opened, so they mark where this target's
    // groups begin in the stack and in the pool.
    _target = {framebuffer, viewport, viewProjection, _openGroups.size(), _groupsInUse};
    openGroup();
    bindTarget();
}

void Renderer::popTarget() {
    render();
    // render() leaves a fresh root behind, which is dropped here together with any group still
    // open. The pool index goes back too, so the outer target reuses these groups.
    _openGroups.resize(_target.rootDepth);
    _groupsInUse = _target.rootIndex;
    _target = _outerTargets.back();
    _outerTargets.pop_back();
    bindTarget();
}

void Renderer::bindTarget() const {
    if (!GLView::getCurrent()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _target.framebuffer);
    glViewport(_target.viewport.x, _target.viewport.y, _target.viewport.width, _target.viewport.height);
}

void Renderer::collectWaitingTextures(const Group& group, std::vector<Texture*>& waiting) {
    for (const Group::Item& item : group.items) {
        if (const auto* triangles = std::get_if<const TrianglesCommand*>(&item.content)) {
            Texture* texture = (*triangles)->paint.texture;
            // The search keeps a texture shared by several commands from being listed twice.
            if (texture && texture->waitsForFile() && std::ranges::find(waiting, texture) == waiting.end())
                waiting.push_back(texture);
        } else if (const auto* child = std::get_if<Group*>(&item.content)) {
            if ((*child)->shape) collectWaitingTextures(*(*child)->shape, waiting);
            collectWaitingTextures(**child, waiting);
        }
    }
}

void Renderer::render() {
    if (_openGroups.size() > _target.rootDepth + 1) return;
    Group& root = *_openGroups.back();
    if (GLView::getCurrent()) {
        // A screen that has just come shows several new pictures at once; they are decoded together.
        collectWaitingTextures(root, _waitingTextures);
        if (_waitingTextures.size() > 1) Texture::uploadFiles(_waitingTextures);
        _waitingTextures.clear();
        executeItems(root);
        _batcher->flush();
    }
    // The list is given up even with no GL context; otherwise it would grow with every frame and
    // keep pointers to commands that are only borrowed. The new root takes the same place in the
    // pool, which empties it.
    _openGroups.pop_back();
    _groupsInUse = _target.rootIndex;
    openGroup();
}

void Renderer::execute(Group& group) {
    if (!group.scissor && !group.shape) return executeItems(group);

    // Triangles still waiting in the batcher belong outside this clip and must be drawn before it
    // changes.
    _batcher->flush();
    if (group.scissor) {
        _clips->pushScissor(*group.scissor);
    } else if (_clips->pushStencil(group.inverted)) {
        // The threshold holds only for the shape. applyPaint() reads it at the time of the call,
        // so the shape's triangles are flushed before the outer value returns.
        const float outerThreshold = std::exchange(_alphaThreshold, group.alphaThreshold);
        executeItems(*group.shape);
        _batcher->flush();
        _alphaThreshold = outerThreshold;
        _clips->endStencilShape();
    } else {
        [[maybe_unused]] static const bool logged = base::expect(false, "stencil clips nest at most eight deep");
        // With no stencil level left, the shape is not drawn and the content appears uncut. The
        // static makes the complaint come once.
        return executeItems(group);
    }
    executeItems(group);
    // The content has to reach GL while its clip is still in force.
    _batcher->flush();
    _clips->pop();
}

void Renderer::executeItems(Group& group) {
    if (group.needsSorting) {
        // Unlike a stable sort, this allocates nothing.
        std::ranges::sort(group.items, {}, [](const Group::Item& item) { return std::pair(item.globalZ, item.order); });
    }
    for (const Group::Item& item : group.items) {
        if (const auto* triangles = std::get_if<const TrianglesCommand*>(&item.content)) {
            _batcher->add(**triangles);
        } else if (const auto* child = std::get_if<Group*>(&item.content)) {
            execute(**child);
        } else if (const auto& func = std::get<const CustomCommand*>(item.content)->func) {
            // The callback may use GL directly, so earlier triangles go out first, and the default
            // state is restored afterwards for the batches that follow.
            _batcher->flush();
            func();
            StateBlock::restoreDefaults();
        }
    }
}

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) const {
    if (!_cullingEnabled) return true;
    // A bit for each side of the view that all corners lie beyond.
    unsigned beyond = 0b1111;
    for (const Vec4& p : clipSpaceCorners(_target.viewProjection * transform, Rect({}, size))) {
        // Comparing with w avoids a division. Four corners right of the view leave bit 1 set, and
        // the result is false. Corners beyond different sides clear each other's bits, so a
        // rectangle that passes diagonally by a corner of the view may still count as visible.
        beyond &= (p.x < -p.w) | (p.x > p.w) << 1 | (p.y < -p.w) << 2 | (p.y > p.w) << 3;
    }
    return beyond == 0;
}

bool Renderer::applyPaint(const Paint& paint, const Mat4& model) {
    ProgramState* state = paint.programState;
    // While a stencil shape is drawn, the alpha test replaces even the paint's own program, so
    // that transparent texels leave no mark. Untextured paint has no texel to test and keeps its
    // usual program.
    if (paint.texture && _alphaThreshold < 1) {
        static const std::string kThresholdName = "u_alphaThreshold";
        state = ProgramCache::getInstance()->getBuiltInState(BuiltInProgram::AlphaTest);
        // The state is shared, so the threshold is written each time just before it is applied.
        state->setUniformFloat(kThresholdName, _alphaThreshold);
    } else if (!state) {
        state = ProgramCache::getInstance()->getBuiltInState(defaultProgramFor(paint.texture));
    }
    if (!state->apply(model)) return false;
    if (paint.texture) paint.texture->bind();
    paint.blendFunc.apply();
    return true;
}

void Renderer::drawArrays(GLenum mode, std::span<const Vertex> vertices, const Paint& paint, const Mat4& model) {
    if (applyPaint(paint, model)) drawWithCurrentState(mode, vertices);
}

void Renderer::drawWithCurrentState(GLenum mode, std::span<const Vertex> vertices, std::span<const uint16_t> indices,
                                    std::span<const VertexExtras> extras) {
    if (vertices.empty()) return;
    // Client-side arrays: the vertices change every frame, and software GL reads them where they lie.
    pointAttribute(Program::kPosition, 3, GL_FLOAT, sizeof(Vertex), &vertices[0].position);
    pointAttribute(Program::kColor, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].color);
    pointAttribute(Program::kTexCoord, 2, GL_FLOAT, sizeof(Vertex), &vertices[0].texCoord);
    const GLuint extraCount = extras.empty() ? 0 : std::tuple_size_v<VertexExtras>;
    // Each extra vec4 has an attribute of its own; the stride steps over the whole set to reach
    // the next vertex.
    for (GLuint i = 0; i < extraCount; ++i) {
        pointAttribute(Program::kExtra0 + i, 4, GL_FLOAT, sizeof(VertexExtras), &extras[0][i]);
    }

    if (indices.empty()) {
        glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    } else {
        glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    }
    // An array left enabled would make a later draw without extras read through an old pointer.
    for (GLuint i = 0; i < extraCount; ++i) glDisableVertexAttribArray(Program::kExtra0 + i);
    // Indexed draws count their indices: a quad of two triangles adds 6, not 4.
    addDrawnBatch(indices.empty() ? vertices.size() : indices.size());
}

void Renderer::addDrawnBatch(size_t vertices) {
    ++_drawnBatches;
    _drawnVertices += vertices;
}

}  // namespace engine
