/*
 * Looks up whether a level has an element to introduce, and shows that element's name and picture.
 * existGuideInfo() yields a row id, which show() then takes together with the same level type. The
 * callback comes when the entry timeline's time is over; removing the node is left to the caller.
 */
#include "bubble/HomeUI/guides/GuideBubbleNew.h"

#include "bubble/HomeUI/guides/LevelGuide.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

bool GuideBubbleNew::init() {
    _scene = QCoreLayer::Layer("元素教学_新元素介绍");
    if (!_scene) return false;
    addChild(_scene);
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("controlNode"));
    addChild(BsBlockTouch::create());
    leaveWithLevel(this, BsGameMgr::getInstance()->getGameScene()->getGameLayer());
    return true;
}

std::string GuideBubbleNew::_getCfgName(LevelType type) {
    switch (type) {
        case Corvash: return "guide_bubble_corvash.csv";
        case Nimsa: return "guide_bubble_nimsa.csv";
        case Taldo: return "guide_bubble_taldo.csv";
        // Ambrel has no case of its own and comes here with any unlisted value.
        default: return "guide_bubble_ambrel.csv";
    }
}

bool GuideBubbleNew::existGuideInfo(LevelType type, int level, int& rowId) {
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(_getCfgName(type));
    if (!table) return false;
    std::vector<int> ids;
    table->getAllIds(ids);
    for (const int id : ids) {
        // `level` counts from 0 and the table from 1, so level 4 matches a row that says 5.
        // Without a match, `rowId` keeps its old value.
        if (table->getInt(id, "show_level") != level + 1) continue;
        rowId = id;
        return true;
    }
    return false;
}

void GuideBubbleNew::show(LevelType type, int rowId, const std::function<void()>& onEnd) {
    if (std::exchange(_showing, true)) return;
    _scene->playAnim("进入");
    // Expects a type and row that existGuideInfo() has confirmed, which means that the table could
    // be loaded.
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(_getCfgName(type));
    const std::string name = GetText::shared()->getStrByID(table->getInt(rowId, "element_name"));
    _scene->setOutletText("lbl_name", name);
    if (auto* icon = _scene->getOutletByName<engine::Sprite>("sp_icon")) {
        icon->setSpriteFrame(table->getStr(rowId, "element_png"));
    }

    const auto finish = [this, onEnd] {
        // Cleared before the callback, so that the callback can show another row at once.
        _showing = false;
        if (onEnd) onEnd();
    };
    CoreFunc::delayNodeFunction(finish, this, _scene->getAnimTime("进入"));
}
