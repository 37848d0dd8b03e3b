/*
 * Builds the home screen from its scene and runs the chain of steps that greets the player there:
 * progress, unlock, new booster, gold, offer of the next level. passLevellogic drives the chain; a
 * step that must wait for an animation or a card halts it and calls passLevellogic again when that
 * is over. `_step` keeps the place in the chain across such waits, and `_lastSeenLevel` the
 * progress that the last complete run ended with. The map and the gold bar are optional and stay
 * null when left out, so the code that uses them has to allow for that. Separately, a set of names
 * decides whether the icons are on screen.
 */
#include "bubble/HomeUI/home/MHomeLayer.h"

#include "audio/Sound.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/gold/AddGoldUI.h"
#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/guides/Props_Guide.h"
#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble/HomeUI/jigsaw/PinTuLayer.h"
#include "bubble/HomeUI/map/MapLayer.h"
#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"

namespace {

constexpr int kLevelsAhead = 600;
constexpr int kBoosterGift = 12;
/// Past this level the home screen shows the banner.
constexpr int kBannerFromLevel = 25;

int lastLevel() {
    return MPlayerData::getInstance()->getLastLevel();
}

void grant(ItemProp item, int count) {
    const ItemModule::Amounts gains{{item, count}};
    ItemModule::getInstance()->exchangeItems(IAPPlacement_Home, ItemProp_None, 0, &gains);
}

/// The item of the booster that unlocks at the level, if any.
ItemProp boosterUnlockedAt(int level) {
    // The match is exact: a booster with unlock level 12 is found at 12 and no longer at 13. If
    // two share a level, the earlier one in this list wins.
    const auto* rules = SkillsModule::getInstance();
    for (const SkillType kind : {SkillType_Bomb, SkillType_Rocket, SkillType_PlusThreeBalls, SkillType_Dye,
                                 SkillType_Flash, SkillType_Rainbow}) {
        if (rules->getSkillsInfo(kind).unlockLevel == level) return rules->skillsType2itemProp(kind);
    }
    return ItemProp_None;
}

/// `side` is 1 where the column's icons lie to the right of it, else -1.
void layOutColumn(const engine::Node& column, float side) {
    // Screens at least as tall in shape as 640 by 1136 keep scale 1, and their icons sit at y =
    // -60, -190, -320. A 640 by 960 screen gets 960 / 1136 = 0.845, hence about -51 and -162; the
    // gap itself is not scaled.
    constexpr float kIconHeight = 120, kGap = 10, kDesignWidth = 640, kDesignHeight = 1136;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float scale =
        screen.height / screen.width >= kDesignHeight / kDesignWidth ? 1 : screen.height / kDesignHeight;

    float y = -kIconHeight / 2 * scale;
    for (const auto& icon : column.getChildren()) {
        auto* shortcut = dynamic_cast<HomeBtnProtocol*>(icon.get());
        // A child that does not implement HomeBtnProtocol is hidden as well. Hidden icons use up
        // no slot, so the ones below them move up.
        icon->setVisible(shortcut && shortcut->isShow());
        if (!icon->isVisible()) continue;
        const auto* scene = dynamic_cast<QCoreLayer*>(icon.get());
        const engine::Node* control = scene ? scene->getOutletByName("control") : nullptr;
        // Shifted by half the control's width, so that icons of different widths line up at the
        // same edge: a width of 100 gives 60 to one side or the other.
        icon->setPosition(side * ((control ? control->getBoundingBox().size.width / 2 : 0) + kGap), y);
        y -= kIconHeight * scale + kGap;
    }
}

}  // namespace

bool MHomeLayer::init() {
    _scene = QCoreLayer::Layer(kSceneName, QCoreHelper::getNodeLoaderLibrary());
    if (!_scene || !Layer::init()) return false;
    addChild(_scene);
    // Progress made before the screen was built does not count as new, so the first run plays no
    // unlock for it.
    _lastSeenLevel = lastLevel();

    // The level button and the play button under it are what the home screen is for.
    _levelButton = _scene->requireOutlet<QCoreLayer>("champion_btn");
    _scene->requireOutlet<engine::Control>("btn_play");
    if (AbTestMgr::getInstance()->isValidIAP()) {
        // Without its scene or its place the gold bar is left out, and a reward is granted at once.
        Node* place = _scene->getOutletByName("btn_gold");
        _goldButton = place ? GoldButton::create(true) : nullptr;
        if (_goldButton) {
            place->addChild(_goldButton);
            _goldButton->setNormalizedPosition({0.5f, 0.5f});
        }
    }
    _levelButton->playAnim("常态");
    _updateLevelBtnUI();
    _scene->bindControlSelector(this, "btn_play", &MHomeLayer::onPlayClick);
    _scene->bindControlSelector(this, "btn_setting", &MHomeLayer::onSettingClick);
    _scene->bindControlSelector(this, "btn_book", &MHomeLayer::onBookClick);
    for (const char* outlet : {"btn_book", "anchor_yun"}) {
        if (Node* node = _scene->getOutletByName(outlet)) node->setVisible(false);
    }

    // The jigsaw and the map exclude each other; with the jigsaw `_map` stays null.
    if (AbTestMgr::getInstance()->isHomeLayerPinTu()) {
        Node* place = _scene->getOutletByName("pintu");
        if (PinTuLayer* jigsaw = place ? PinTuLayer::create() : nullptr) {
            place->addChild(jigsaw);
            // Indices start at 0 and a new round begins after 25 levels: level 1 shows one piece,
            // level 25 the whole picture, level 26 one piece again.
            jigsaw->showPieceTo((lastLevel() - 1) % PinTuLayer::kPieces);
        }
    } else if (Node* frame = _scene->getOutletByName("mapLayer")) {
        // Without its scenes the map is left out; the play button still leads on.
        _map = MapLayer::create(frame->getContentSize(), lastLevel() + kLevelsAhead);
        if (_map) {
            // Done with `true`, before the map joins the scene, so that old progress is simply
            // there. `_playUnlock` passes `false` and waits for the time it gets back.
            _map->unlockToLevel(lastLevel(), true);
            frame->addChild(_map);
        }
    }
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("bottom"));
    return true;
}

void MHomeLayer::onEnter() {
    HomePageItemUI::onEnter();
    // Names left over from an earlier stay would keep the icons away, so entering starts afresh.
    // `_shown` is set directly, since going through setShown could start the entry animation over
    // the one played here.
    _outCommands.clear();
    _scene->playAnim("常态");
    _shown = true;
    Sound::shared()->playEffect("BGM_Bamboo", 0);
    if (_goldButton) _goldButton->refreshForce();
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerAdUtils();
    if (banner && lastLevel() > kBannerFromLevel && !banner->isBannerVisible()) {
        CoreFunc::bubLog("banner开启", "");
        banner->visibleShow();
    }
}

void MHomeLayer::passLevellogic() {
    static constexpr bool (MHomeLayer::*kSteps[])() = {&MHomeLayer::_showProgress, &MHomeLayer::_playUnlock,
                                                       &MHomeLayer::_introduceBooster, &MHomeLayer::_collectGold,
                                                       &MHomeLayer::_offerNewLevel};
    while (_step < std::size(kSteps)) {
        // `_step` moves on before the step runs, so that a callback resumes with the next step and
        // not with the same one. A step that will call passLevellogic must return true: otherwise,
        // if the callback came at once, this loop would go on after the inner call had reset
        // `_step`, and start the chain over.
        const auto step = kSteps[_step++];
        if ((this->*step)()) return;
    }
    _step = 0;
    // Updated after the last step and no sooner, because both `_playUnlock` and `_offerNewLevel`
    // compare against the old value.
    _lastSeenLevel = lastLevel();
}

bool MHomeLayer::_hasNewLevel() const {
    return _lastSeenLevel < lastLevel();
}

bool MHomeLayer::_showProgress() {
    relocateIcons();
    toLevelLocation(lastLevel(), false, 0);
    _updateLevelBtnUI();
    return false;
}

bool MHomeLayer::_playUnlock() {
    if (!_hasNewLevel()) return false;
    // The closure holds a reference too, so the blocker lives until it is taken off the prompt
    // layer, just before the chain resumes.
    const engine::RefPtr<Node> blocker = BsBlockTouch::create();
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(blocker);
    const auto goOn = [this, blocker] {
        blocker->removeFromParent();
        passLevellogic();
    };
    // Evaluating the last argument starts the unlock on the map, and its result is the time to
    // wait. Without a map the wait is 0, and the chain still resumes through the callback.
    CoreFunc::delayNodeFunction(goOn, this, _map ? _map->unlockToLevel(lastLevel(), false) : 0);
    return true;
}

bool MHomeLayer::_introduceBooster() {
    const ItemProp item = boosterUnlockedAt(lastLevel());
    const std::string key = "prop_guided_key_" + std::to_string(item);
    auto* settings = engine::UserDefault::getInstance();
    if (item == ItemProp_None || settings->getBoolForKey(key)) return false;
    // The mark and the gift come before the card. If the card cannot be built, the player still
    // has the boosters and the chain goes on; if the game is left while the card is open, the gift
    // is not made a second time.
    settings->setBoolForKey(key, true);
    grant(item, kBoosterGift);
    auto* guide = Props_Guide::create(this, item, kBoosterGift, CoreFunc::getWorldPosition(_levelButton));
    if (!guide) return false;
    engine::Director::getInstance()->getRunningScene()->addChild(guide);
    guide->show([this] { passLevellogic(); });
    return true;
}

bool MHomeLayer::_collectGold() {
    const int gold = MPlayerData::getInstance()->getGoldReward();
    if (gold < 1) return false;
    // Cleared before the coins set off, so that another run cannot collect the same reward; from
    // here on the amount lives in `gold`.
    MPlayerData::getInstance()->setGoldReward(0);
    // Without the bar, or the coins that fly to it, the gold is given at once.
    auto* coins = _goldButton ? AddGoldUI::create(gold) : nullptr;
    if (!coins) {
        grant(ItemProp_Gold, gold);
        return false;
    }
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(coins);
    const engine::Vec2 centre = engine::Director::getInstance()->getWinSize().toVec2() / 2.0f;
    // Each call raises the number on the bar by its share, while the player's gold is granted in
    // one sum with the last call. `_goldButton` cannot be null here, as the coins are created only
    // if it exists.
    coins->show(centre, _goldButton->getGoldIconWorldPos(), [this, gold](int amount, bool last) {
        _goldButton->alterGold(amount);
        if (!last) return;
        grant(ItemProp_Gold, gold);
        passLevellogic();
    });
    return true;
}

bool MHomeLayer::_offerNewLevel() {
    // Unasked for, the offer is only left out when its popup cannot be built.
    MLevelUI* popup = _hasNewLevel() ? MLevelUI::create(lastLevel()) : nullptr;
    // The chain does not wait for the popup. It therefore ends right after this step and updates
    // `_lastSeenLevel`, so the same level is not offered again on the next run.
    if (popup) popup->show(nullptr);
    return false;
}

void MHomeLayer::_showStartPopup() const {
    MLevelUI::popUp(lastLevel());
}

void MHomeLayer::onSettingClick(engine::Ref*, engine::Control::EventType) {
    auto* panel = MSettingViewUI::create();
    if (!panel) return;
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(panel);
    panel->open(nullptr);
}

void MHomeLayer::onBookClick(engine::Ref*, engine::Control::EventType) {
    if (BubbleBookUI* book = BubbleBookUI::create()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(book);
}

void MHomeLayer::toLevelLocation(int level, bool, float) {
    if (_map) _map->moveToLevel(level, false);
}

// Without a map there is nothing to wait for, hence 0.
float MHomeLayer::unlockToLevel(int level) {
    return _map ? _map->unlockToLevel(level, true) : 0;
}

void MHomeLayer::_updateLevelBtnUI() {
    if (auto* label = _levelButton->getOutletByName<engine::Label>("lb_level")) {
        label->setString(LevelLook::title(lastLevel()));
    }
}

void MHomeLayer::playLevelBtnShake() {
    _levelButton->playAnim("收集反馈");
}

void MHomeLayer::relocateIcons() {
    if (const Node* column = _scene->getOutletByName("left")) layOutColumn(*column, 1);
    if (const Node* column = _scene->getOutletByName("right")) layOutColumn(*column, -1);
}

void MHomeLayer::setShown(bool shown) {
    // The exchange stores the new state and yields the old one, so the animation plays on a real
    // change and repeated calls do not restart it.
    if (std::exchange(_shown, shown) != shown) _scene->playAnim(shown ? "图标_进入" : "图标_退出");
}

void MHomeLayer::outCommandPush(const std::string& name) {
    // A name counts once however often it is pushed, so a single outCommandDel releases it.
    if (_outCommands.insert(name).second) setShown(false);
}

void MHomeLayer::outCommandDel(const std::string& name) {
    // After pushing "a" and "b", deleting "a" changes nothing and deleting "b" brings the icons
    // back. Deleting a name that was not pushed has no effect, even when the set is empty.
    if (_outCommands.erase(name) && _outCommands.empty()) setShown(true);
}
