#pragma once

#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

class BsGameLayer;

/// A pre-level booster for a popup scene to hold: the player chooses it before the level, and it is paid from the
/// inventory. It shows the owned count, a locked look, a plus look that opens the buy-booster popup, and a chosen
/// look with a tick. The scene node's tag says which of the three out-of-level boosters it is.
class SkillLevelBtn : public QCoreLayer {
public:
    enum State { kOwned = 0, kNoneOwned = 1, kChosen = 2, kLocked = 4 };

    static SkillLevelBtn* create() { return engine::create<SkillLevelBtn>(); }

    /// Before `setContent`. A kind without a count scene keeps none.
    void initWithProp(BsGameLayer* layer, int kind);
    /// Reads the kind from the node's tag and shows it.
    void setContent();
    void updateUI();
    void recommend(bool on);
    /// Spends the item when chosen.
    void use();
    int getBtnState() const { return _state; }
    /// Taps are ignored while disabled; the click callback still runs.
    void setEnable(bool enabled) { _enabled = enabled; }
    void setBtnEnable(bool enabled);
    void setClickCallback(std::function<void(SkillLevelBtn*)> callback) { _onClick = std::move(callback); }

    int getShopId() const { return _shopId; }
    int getItemId() const { return _itemId; }
    int getKind() const { return _kind; }
    QCoreLayer* getCountNode() const { return _countNode; }

    void onEnter() override;
    void onExit() override;
    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void setAnimManager(const sandove::AnimationManagerMap& players) override;

    void onClickSceneButton(engine::Ref*, engine::Control::EventType);

private:
    void _playCount(const char* timeline);
    void _playBlock(const char* timeline);
    void _showTick(bool shown);

    int _shopId = -1;
    int _itemId = 0;
    bool _enabled = true;
    bool _recommended = false;
    int _state = kOwned;
    int _kind = 6;
    QCoreLayer* _countNode = nullptr;
    QCoreLayer* _block = nullptr;
    engine::ListenerId _itemListener{};
    std::function<void(SkillLevelBtn*)> _onClick;
    BsGameLayer* _layer = nullptr;
};

using SkillLevelBtnLoader = sandove::LoaderOf<SkillLevelBtn>;
