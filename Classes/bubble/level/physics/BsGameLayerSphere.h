#pragma once

#include <array>
#include <set>
#include <vector>

#include "engine/scene/Layer.h"

/// A demonstration of bubbles on a globe, opened from the console: drag to spin it, tap a group to remove it.
class BsGameLayerSphere : public engine::Layer {
public:
    struct SphereBubble {
        int colorIndex = 0;
        /// Before the globe is turned.
        engine::Vec3 position;
        /// Azimuth and polar angle, in radians.
        engine::Vec2 angles;
        engine::Node* node = nullptr;
        bool alive = true;
    };

    static const std::array<engine::Color4F, 6> BUBBLE_COLORS;

    static BsGameLayerSphere* create() { return engine::create<BsGameLayerSphere>(); }
    bool init() override;

    /// A bubble's id is its index; removed ones stay in the list.
    const std::vector<SphereBubble>& getBubbles() const { return _bubbles; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    static void _generateSpherePoints(int count, float radius, std::vector<engine::Vec3>& points,
                                      std::vector<engine::Vec2>& angles);
    static engine::Node* _createBubbleNode(int colorIndex, float radius);
    void _initSphereBubbles();
    void _turnBy(const engine::Vec2& drag);
    void _updateBubblePositions();
    /// The nearest bubble of the front half at that point, or -1.
    int _hitTestBubble(const engine::Vec2& location) const;
    bool _isNeighbor(int a, int b) const;
    std::set<int> _findConnectedSameColor(int id) const;
    void _eliminateBubbles(const std::set<int>& ids);
    void _update(float dt);

    engine::Node* _sphereRoot = nullptr;
    std::vector<SphereBubble> _bubbles;
    engine::Quaternion _rotation{1, 0, 0, 0};
    bool _dragging = false;
    float _dragDistance = 0;
    /// In points a frame.
    engine::Vec2 _velocity{0};
    engine::Vec2 _lastDelta{0};
};
