/*
 * Shows a level's number and goal before play, and leads from the play button into the level.
 * popUp builds and shows the popup, or starts the level directly when it cannot be built.
 * refreshUI fills in the texts and icons, and onClickPlay lines up an optional video ahead of the
 * level.
 */
#include "bubble/HomeUI/popups/MLevelUI.h"

#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MLevelVideoModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble_sdk/Utils/ui/UIPopCommand.h"
#include "engine/render/Sprite.h"

namespace {

// A level whose mode is in neither row has both labels and both icons hidden.
constexpr struct {
    int mode;
    const char* label;
    const char* icon;
} kTargets[] = {{1, "lbl_collect_panda", "tar_icon_panda"}, {3, "lbl_clear_bubble", "tar_icon_bubble"}};

/// The goal's bubbles wear the marks of colour-blind mode, as the board's do.
void paintGoalBubbles(QCoreLayer& scene) {
    if (auto* icon = scene.getOutletByName<engine::Sprite>("tar_icon_bubble")) {
        icon->setSpriteFrame(MPlayerData::getInstance()->isColorBlindnessMode() ? "target_bubbles_marked.png"
                                                                                : "target_bubbles.png");
    }
}

}  // namespace

bool MLevelUI::init(int level) {
    if (!initWithLevel(level, "关卡外_开始界面_普通")) return false;
    _scene->requireOutlet<engine::Control>("btnPlay");
    _scene->bindControlSelector(this, "btnClose", &MLevelUI::onCloseClick);
    _scene->bindControlSelector(this, "btnPlay", &MLevelUI::onClickPlay);
    // Repaints the goal if the setting changes while the popup is open.
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent,
                      [this](engine::CustomEvent&) { paintGoalBubbles(*_scene); });
    return true;
}

void MLevelUI::popUp(int level) {
    if (MLevelUI* popup = create(level)) return popup->show(nullptr);
    BsGameMgr::getInstance()->getGameScene()->levelNew(level, true);
}

void MLevelUI::show(const Action& closeAction) {
    open(closeAction);
    refreshUI();
}

void MLevelUI::refreshUI() {
    showLevelNumber();
    paintGoalBubbles(*_scene);
    const int mode = UnlimitedLevel::getInstance()->getLevelMode(CoreFunc::getUserGroup(), _level);
    for (const auto& target : kTargets) {
        for (const char* outlet : {target.label, target.icon}) {
            _scene->setOutletVisible(outlet, mode == target.mode);
        }
    }
}

void MLevelUI::onClickPlay(engine::Ref*, EventType) {
    // A tap during the exit animation would otherwise start the level a second time.
    if (isLeaving()) return;
    auto* chain = UIPopCommand::createWithTarget(this);
    // The module is asked with a number that counts from one: level 0 asks for 1.
    if (MLevelVideoModule::getInstance()->isCanShow(_level + 1)) {
        chain->push([this, chain] {
            MLevelVideo::popUp(
                _level, [chain] { chain->pop(); }, [chain] { chain->pop(); });
        });
    }
    chain->push([this] {
        // The level is started before close runs the close action.
        BsGameMgr::getInstance()->getGameScene()->levelNew(_level, true);
        close();
    });
    chain->pop();
}
