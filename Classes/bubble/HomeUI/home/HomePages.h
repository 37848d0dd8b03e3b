#pragma once

#include <vector>

#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"

/// In the order of the navigation bar's buttons.
enum class HomePageType { Shop, Lives, Home, Guild, Ranking };

/// Pages side by side that a finger drags and flicks. Set its content size before it is used.
class HomePages : public engine::Node {
public:
    static HomePages* create(int pageCount, float topMargin, float bottomMargin) {
        return engine::create<HomePages>(pageCount, topMargin, bottomMargin);
    }
    bool init(int pageCount, float topMargin, float bottomMargin);

    /// These throw std::out_of_range for a page that does not exist.
    void turn2page(int index, bool immediate);
    void turn2page(HomePageType page, bool immediate) { turn2page(static_cast<int>(page), immediate); }
    /// Hangs the node from the page's top centre. With `fit` it shrinks on a short page.
    void add2page(int index, engine::Node* node, bool fit);
    /// Empties the page.
    void removePage(int index) { _pages.at(index)->removeAllChildren(); }

    engine::Size getPageSize(int) const { return _pageSize; }
    engine::Size getPageSizeForFit(int) const;
    /// How far the pages have moved, as a fraction of their whole width.
    float getNormalPosX() const { return _normalPosX; }
    int getTargetPageIndex() const { return _targetPage; }

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void update(float dt) override;

private:
    using Node::init;

    struct Drag {
        engine::Vec2 start{0};
        engine::Vec2 startInView{0};
        engine::Vec2 containerStart{0};
        float elapsed = 0;
        bool moved = false;
        bool vertical = false;
    };

    void _onTouchMoved(engine::Touch* touch);
    void _onTouchEnded(engine::Touch* touch);
    bool _isPageShort() const;
    float _width() const { return _container->getContentSize().width; }
    float _pageWidth() const { return _width() / _pages.size(); }

    engine::Node* _container = nullptr;
    engine::Node* _background = nullptr;
    std::vector<engine::Node*> _pages;
    float _topMargin = 0;
    float _bottomMargin = 0;
    engine::Size _pageSize{256, 256};
    Drag _drag;
    engine::Vec2 _target{0};
    engine::Vec2 _current{0};
    float _normalPosX = 0;
    int _targetPage = 0;
};
