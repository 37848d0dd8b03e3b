/*
 * Turns an outline into triangles and uses them as the stencil that clips the children. Points
 * from code and points from a file both end in setShape, which drops a repeated last point, makes
 * the order anticlockwise, cuts the polygon into ears and hands the result to the stencil shape.
 * That shape is made in init, so init must run before any points are set. The debug outline is
 * built from the points as they were given, not from the triangles.
 */
#include "engine_ext/nodes/PolygonClippingNode.h"

#include "base/Json.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"

using namespace engine;

namespace {

constexpr int kOutlineZ = 9999;
constexpr Color4F kOutlineColor(1, 0, 0, 1);

using Points = PolygonClippingNode::Points;
using Triangle = std::array<Vec2, 3>;

Triangle cornerAt(const Points& points, size_t i) {
    const size_t count = points.size();
    return {points[(i + count - 1) % count], points[i], points[(i + 1) % count]};
}

// A corner is an ear when it does not bend inwards and no other point lies inside its triangle or
// on its edge. Points are compared by value, so a duplicate of one of the three corners does not
// block it.
bool isEar(const Points& points, size_t i) {
    const Triangle corner = cornerAt(points, i);
    const Vec2 a = corner[0], b = corner[1], c = corner[2];
    return cross(b - a, c - a) >= 0 && std::ranges::none_of(points, [&](Vec2 q) {
               return q != a && q != b && q != c && cross(a - q, b - q) >= 0 && cross(b - q, c - q) >= 0 &&
                      cross(c - q, a - q) >= 0;
           });
}

/// Ear clipping; the points run anticlockwise.
Points triangulate(Points points) {
    Points triangles;
    while (points.size() > 3) {
        size_t ear = 0;
        while (ear < points.size() && !isEar(points, ear)) ++ear;
        // When no ear is found, as can happen with an outline that crosses itself, the index wraps
        // to 0 and that corner is cut anyway. A point thus goes in every round and the loop ends.
        // A square gives two triangles, six points.
        ear %= points.size();
        std::ranges::copy(cornerAt(points, ear), std::back_inserter(triangles));
        points.erase(points.begin() + static_cast<ptrdiff_t>(ear));
    }
    if (points.size() == 3) std::ranges::copy(points, std::back_inserter(triangles));
    return triangles;
}

bool isPolygon(const base::Json& file) {
    return file["verts"].isArray() && file["close"].isBool() && file["clockwise"].isBool() &&
           std::ranges::all_of(file["verts"].asArray(), [](const base::Json& point) {
               return point[size_t{0}].isNumber() && point[size_t{1}].isNumber();
           });
}

}  // namespace

PolygonClippingNode* PolygonClippingNode::createWithData(const Points& points, bool close, bool clockwise) {
    PolygonClippingNode* node = create();
    node->setPolygonVerts(points, close, clockwise);
    return node;
}

PolygonClippingNode* PolygonClippingNode::createWithFile(const std::string& path) {
    PolygonClippingNode* node = create();
    node->setPolygonFile(path);
    return node;
}

bool PolygonClippingNode::init() {
    _shape = PolygonStencilShape::create();
    setStencil(_shape);
    return ClippingNode::init();
}

void PolygonClippingNode::setPolygonVerts(const Points& points, bool close, bool clockwise) {
    _file.clear();
    _points = points;
    setShape(points, close, clockwise);
    updateOutline();
}

void PolygonClippingNode::setPolygonVerts(const Points& points) {
    const bool close = points.size() > 2 && points.front() == points.back();
    const Points open(points.begin(), points.end() - (close ? 1 : 0));
    float doubleArea = 0;
    for (size_t i = 0; i < open.size(); ++i) {
        const auto [before, point, after] = cornerAt(open, i);
        // The shoelace sum, twice the signed area and positive for an anticlockwise run. For the
        // square (0,0), (1,0), (1,1), (0,1) the terms are 0, 0, 1 and 1, so the sum is 2 and
        // `clockwise` is false.
        doubleArea += point.y * (before.x - after.x);
    }
    setPolygonVerts(points, close, !(doubleArea > 0));
}

void PolygonClippingNode::setPolygonFile(const std::string& path) {
    _file = path;
    const auto file = base::Json::parse(FileUtils::getInstance()->getStringFromFile(path));
    Points points;
    if (isPolygon(file)) {
        for (const base::Json& point : file["verts"].asArray()) {
            points.emplace_back(point[size_t{0}].asFloat(), point[size_t{1}].asFloat());
        }
    } else if (!path.empty()) {
        base::logWarning("The polygon file '{}' is missing or damaged", path);
    }
    // Runs for a bad file too: the empty list clears the triangles of the previous polygon.
    setShape(std::move(points), file["close"].asBool(), file["clockwise"].asBool());
}

void PolygonClippingNode::setShape(Points points, bool close, bool clockwise) {
    if (close && !points.empty()) points.pop_back();
    // The ear test takes a positive cross product as an outward corner, which holds only for
    // anticlockwise points.
    if (clockwise) std::ranges::reverse(points);
    _triangles = triangulate(std::move(points));
    _shape->setTriangles(_triangles);
}

void PolygonClippingNode::setDebugVertsEnabled(bool enabled) {
    _debugEnabled = enabled;
    updateOutline();
}

void PolygonClippingNode::updateOutline() {
    if (_outline) std::exchange(_outline, nullptr)->removeFromParent();
    if (!_debugEnabled || _points.empty()) return;
    _outline = DrawNode::create();
    _outline->drawPoly(_points, true, kOutlineColor);
    addChild(_outline, kOutlineZ);
}
