#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderCommand.h"

namespace engine {

class Batcher;
class ClipStack;

/// A rectangle of a surface in pixels, from its bottom left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// Collects the commands of a visit and draws them by global z, then in the order of adding. With no GL context it
/// drops them. A frame is: beginFrame, setViewProjection, visit the scene, render, GLView::swapBuffers.
class Renderer {
public:
    static Renderer* getInstance();

    /// Clears the GL view, aims at its viewport and zeroes the statistics.
    void beginFrame(const Color4F& clearColor = Color4F(0, 0, 0, 1));
    /// The camera of all commands that are rendered from now on.
    void setViewProjection(const Mat4& viewProjection) { _target.viewProjection = viewProjection; }
    const Mat4& getViewProjection() const { return _target.viewProjection; }
    const PixelRect& getViewport() const { return _target.viewport; }

    void addCommand(const TrianglesCommand* command);
    void addCommand(const CustomCommand* command);
    /// Draws what is queued. Inside a group it does nothing, since a group is drawn whole.
    void render();

    /// A group that is cut to the screen box around `rect`, which lies in the space of `transform`.
    void pushScissorGroup(float globalZ, const Rect& rect, const Mat4& transform);
    /// A group that is cut to a shape: queue the shape, call endStencilShape, queue the content, call popGroup. With an
    /// `alphaThreshold` below 1, only texels above it count as shape. Eight of these can be nested.
    void pushStencilGroup(float globalZ, bool inverted, float alphaThreshold = 1);
    void endStencilShape();
    /// A shape counts even when it is fully transparent, so a node must not skip its drawing for that reason now.
    bool isQueuingStencilShape() const { return _openShapes > 0; }
    void popGroup();

    /// Until popTarget, which draws them, commands go to a framebuffer. This may be done in the middle of a visit.
    void pushTarget(GLuint framebuffer, const PixelRect& viewport, const Mat4& viewProjection);
    void popTarget();

    /// Whether a box from the origin to `size` may reach the screen. Always true while culling is off.
    bool checkVisibility(const Mat4& transform, const Size& size) const;
    void setCullingEnabled(bool enabled) { _cullingEnabled = enabled; }
    bool isCullingEnabled() const { return _cullingEnabled; }

    /// For custom commands: draws at once, and counts it. `mode` is a GL primitive.
    void drawArrays(GLenum mode, std::span<const Vertex> vertices, const Paint& paint, const Mat4& model);
    /// The same with the program, textures and blending that are current. No indices means all vertices in order.
    void drawWithCurrentState(GLenum mode, std::span<const Vertex> vertices, std::span<const uint16_t> indices = {},
                              std::span<const VertexExtras> extras = {});
    /// Makes `paint` current. False when its program cannot be used.
    bool applyPaint(const Paint& paint, const Mat4& model);
    /// The depth buffer is only cleared for frames from the first call of this on.
    void requireDepthBuffer();

    /// For custom commands that call GL themselves.
    void addDrawnBatch(size_t vertices);
    size_t getDrawnBatches() const { return _drawnBatches; }
    size_t getDrawnVertices() const { return _drawnVertices; }

private:
    struct Group;
    struct Target {
        GLuint framebuffer = 0;
        PixelRect viewport;
        Mat4 viewProjection{1};
        /// Where this target's outermost group stands in `_openGroups` and in `_groups`.
        size_t rootDepth = 0;
        size_t rootIndex = 0;
    };

    Renderer();
    ~Renderer();
    Group& openGroup();
    Group& openChildGroup(float globalZ);
    void bindTarget() const;
    void execute(Group& group);
    void executeItems(Group& group);
    /// Adds the textures of the group's commands that wait for their files, each once.
    static void collectWaitingTextures(const Group& group, std::vector<Texture*>& waiting);

    Target _target;
    std::vector<Target> _outerTargets;
    /// Groups are reused from frame to frame; the first `_groupsInUse` are taken.
    std::vector<std::unique_ptr<Group>> _groups;
    size_t _groupsInUse = 0;
    std::vector<Group*> _openGroups;
    std::unique_ptr<Batcher> _batcher;
    std::unique_ptr<ClipStack> _clips;
    int _openShapes = 0;
    float _alphaThreshold = 1;
    bool _cullingEnabled = true;
    bool _depthInUse = false;
    size_t _drawnBatches = 0;
    size_t _drawnVertices = 0;
    /// Kept from frame to frame, so that looking for them allocates nothing.
    std::vector<Texture*> _waitingTextures;
};

}  // namespace engine
