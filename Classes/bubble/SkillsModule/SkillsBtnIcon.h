#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class QCoreLayer;
namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

/// The view of one bottom booster button: the booster's picture, its count, an add or infinity sign, a round charge
/// gauge with a glowing liquid line, an optional bubble colour tag, and a click action. The buttons decide what it
/// shows.
class SkillsBtnIcon : public engine::Node {
public:
    static SkillsBtnIcon* create(const std::string& sceneName, int difficulty) {
        return engine::create<SkillsBtnIcon>(sceneName, difficulty);
    }
    using Node::init;
    bool init(const std::string& sceneName, int difficulty);

    void setClickCb(std::function<void()> action) { _onClick = std::move(action); }
    void setIcon(int item, int normalStyle);
    void setIconStyle(bool normalStyle);
    void setShowMode(const std::string& mode);
    void setCount(int count);
    void setCountVisible(bool visible);
    void setAddVisible(bool visible);
    void setInfinityVisible(bool visible);
    /// 0 to 1.
    void setProgress(float fraction);
    float getProgress() const;
    void setColorTagVisible(bool visible);
    /// Below 1 hides the bubble.
    void setColorTag(int colour);
    engine::Vec2 getAnchorCenterWorldPos() const;
    engine::Vec2 getColorTagWorldPos() const;

    QCoreLayer* getIconLayer() const { return _iconLayer; }

private:
    void _onUse(engine::Ref*, engine::Control::EventType);
    void _refreshLabelBg();

    std::string _sceneName;
    std::function<void()> _onClick;
    QCoreLayer* _iconLayer = nullptr;
    int _difficulty = 0;
    QCoreLayer* _picture = nullptr;
    engine::Label* _count = nullptr;
    engine::Node* _add = nullptr;
    engine::Node* _infinity = nullptr;
    engine::Node* _lineRoot = nullptr;
    engine::ProgressTimer* _progress = nullptr;
    engine::ProgressTimer* _progress2 = nullptr;
    engine::Node* _anchorCenter = nullptr;
    int _item = 0;
    int _tagColour = 0;
};
