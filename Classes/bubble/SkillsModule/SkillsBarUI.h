#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bubble/SkillsModule/SkillsModule.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class BsGameLayer;
class QCoreLayer;
class SkillsBtnInterface;
class SkillsBtnBomb;
class SkillsBtnButterfly;
class SkillsBtnFlash;
class SkillsBtnOldRainbow;
class SkillsBtnRainbow;
class SkillsBtnRocket;

/// One started use of a booster.
struct SkillsStartData {
    SkillsTag tag = SkillsTag_Owned;
    bool showCancel = false;
    /// Charged or reported when the use ends: the booster's own item, or the charged-booster item of a charged use.
    int itemProp = 0;
};

/// The strip of booster buttons at the bottom of a level. It owns the four bottom buttons, keeps the one booster that
/// is armed until its shot has played out, settles the use then, and releases a charged rainbow onto the board.
class SkillsBarUI : public engine::Node {
public:
    static SkillsBarUI* create(BsGameLayer* layer) { return engine::create<SkillsBarUI>(layer); }
    using Node::init;
    bool init(BsGameLayer* layer);
    void onEnter() override;

    /// Starts a booster without a tap: after a purchase, or in a replay.
    void useSkills(SkillType kind, SkillsTag tag);
    /// A button's request to become the active booster; ignored while another one is active.
    void setModeSkillsStart(SkillsBtnInterface* button, const SkillsStartData& data);
    /// The shot of the active booster has played out: charge or report its use.
    void setModeSkillsEnd();
    bool isSkillsEnd() const { return _active == nullptr; }
    void _cancelSkills();

    /// The unlock tip above a button. Arrow kinds: 0 left, 1 middle, 2 right.
    void showTips(const std::string& text, engine::Vec2 worldPos, int arrowKind);
    void onComboEvent(float comboValue, const std::unordered_map<int, float>& values,
                      const std::function<void()>& done);
    void setDropBubbleDelta(int count);
    void setAllowUseSkills(bool allow);
    bool allowUseSkills() const;
    bool alllowCollect() const;
    engine::Vec2 getCollectWorldPos() const;
    void releaseRainbowSkills(const std::function<void()>& done);

    BsGameLayer* getGameLayer() const { return _layer; }
    QCoreLayer* getBarLayer() const { return _barLayer; }
    QCoreLayer* getTipsLayer() const { return _tipsLayer; }
    SkillsBtnInterface* getActiveSkills() const { return _active; }
    const SkillsStartData& getStartData() const { return _startData; }

    SkillsBtnBomb* getBombBtn() const { return _bomb; }
    SkillsBtnRocket* getRocketBtn() const { return _rocket; }
    SkillsBtnOldRainbow* getOldRainbowBtn() const { return _oldRainbow; }
    SkillsBtnFlash* getFlashBtn() const { return _flash; }
    /// The bar makes no charged buttons; an owner that places them hands them in.
    SkillsBtnButterfly* getButterflyBtn() const { return _butterfly; }
    void setButterflyBtn(SkillsBtnButterfly* button) { _butterfly = button; }
    SkillsBtnRainbow* getRainbowBtn() const { return _rainbow; }
    void setRainbowBtn(SkillsBtnRainbow* button) { _rainbow = button; }

private:
    void _onCancelClick(engine::Ref*, engine::Control::EventType) { _cancelSkills(); }
    void _playIdle();
    SkillsBtnInterface* _buttonOf(SkillType kind) const;

    QCoreLayer* _barLayer = nullptr;
    std::vector<SkillsBtnInterface*> _buttons;
    QCoreLayer* _tipsLayer = nullptr;
    bool _tipsAnimating = false;
    int _difficulty = 0;
    BsGameLayer* _layer = nullptr;
    SkillsBtnInterface* _active = nullptr;
    SkillsStartData _startData;
    SkillsBtnBomb* _bomb = nullptr;
    SkillsBtnRocket* _rocket = nullptr;
    SkillsBtnOldRainbow* _oldRainbow = nullptr;
    SkillsBtnFlash* _flash = nullptr;
    SkillsBtnButterfly* _butterfly = nullptr;
    SkillsBtnRainbow* _rainbow = nullptr;
    engine::Node* _useMask = nullptr;
};
