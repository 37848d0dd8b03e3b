#pragma once

#include <string>
#include <unordered_map>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/ScrollView.h"

/// The bubble book: a list of the bubble kinds of "bubble_book.csv", each with its picture, name and description,
/// locked until the player reaches its level. A row with a demonstration opens it from its how-to-play button.
class BubbleBookUI : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr char kTable[] = "bubble_book.csv";
    static constexpr engine::Size kRowSize{504, 135};

    /// Null, after a log line, when its scene cannot be built or lacks its close button.
    static BubbleBookUI* create() {
        return QCoreLayer::buildOrLeaveOut([] { return engine::create<BubbleBookUI>(); });
    }
    bool init() override;

    /// One row of the list.
    QCoreLayer* _createItem(int id, const std::string& icon, const std::string& title, const std::string& description,
                            bool hasVideo, int unlockLevel);

    void onItemClick(engine::Ref* sender, engine::Control::EventType event);
    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);

    void scrollViewDidScroll(engine::ScrollView*) override { _moved = true; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}
    void onEnter() override;
    void onExit() override;

    QCoreLayer* getSceneLayer() const { return _scene; }
    engine::ScrollView* getScrollView() const { return _scroll; }
    /// Whether the list has scrolled since the last touch began.
    bool hasMoved() const { return _moved; }

private:
    struct HowToPlay {
        std::string scene;
        std::string text;
    };

    QCoreLayer* _scene = nullptr;
    engine::ScrollView* _scroll = nullptr;
    engine::Node* _container = nullptr;
    engine::RefPtr<engine::TouchListener> _listener;
    std::unordered_map<int, HowToPlay> _howToPlay;
    bool _moved = false;
    bool _closing = false;
};
