#pragma once

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine_ext/nodes/PolygonStencilShape.h"

/// Clips its children to a polygon in its own space, which may be concave.
class PolygonClippingNode : public engine::ClippingNode {
public:
    using Points = std::vector<engine::Vec2>;

    static PolygonClippingNode* create() { return engine::create<PolygonClippingNode>(); }
    static PolygonClippingNode* createWithData(const Points& points, bool close, bool clockwise);
    static PolygonClippingNode* createWithFile(const std::string& path);
    bool init() override;

    /// `close` says that the last point repeats the first, and `clockwise` which way the points run.
    void setPolygonVerts(const Points& points, bool close, bool clockwise);
    /// Works both out from the points.
    void setPolygonVerts(const Points& points);
    /// A JSON object with "verts", "close" and "clockwise". Any other file gives an empty polygon.
    void setPolygonFile(const std::string& path);
    const std::string& getPolygonFile() const { return _file; }
    /// Three points for each triangle.
    const Points& getTriangles() const { return _triangles; }

    /// Outlines the points that were last set from code or from a scene.
    void setDebugVertsEnabled(bool enabled);
    bool getDebugVertsEnabled() const { return _debugEnabled; }

private:
    void setShape(Points points, bool close, bool clockwise);
    void updateOutline();

    std::string _file;
    Points _points;
    Points _triangles;
    engine::RefPtr<PolygonStencilShape> _shape;
    engine::RefPtr<engine::DrawNode> _outline;
    bool _debugEnabled = false;
};
