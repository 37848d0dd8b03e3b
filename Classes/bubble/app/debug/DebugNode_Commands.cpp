/*
 * Keeps the console's commands in tables, grouped by subject, that lead from a name to the least
 * number of arguments and a function. `_onCMD` goes through the tables in a fixed order and runs
 * the first match with a `Call`, which lends the function the console node and the arguments. The
 * functions fetch the modules, settings or scene they need when they run, not when a table is
 * built. A word of digits that names no command opens the start popup of that level.
 */
#include <map>

#include "base/Strings.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/rating/EvaluateModule.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/settings/SettingModule.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/GameApplication.h"
#include "bubble/app/HotAssetsModule.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/app/debug/DebugNode.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/physics/BsGameLayerSphere.h"
#include "bubble/level/physics/DropFruitsEffect.h"
#include "bubble/level/powers/GamePowerLuckController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/level/record/ScreenRecordImpl.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "bubble_sdk/Utils/ui/BsBubConsole.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "bubble_sdk/Utils/ui/ToastUI.h"
#include "engine/core/Device.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine_ext/localization/LocalizationMgr.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

using base::format;
using CoreFunc::bubLog;
using namespace engine;

namespace {

/// One use of a command. Text that is no number reads as 0.
struct Call {
    // Both members are references, good only while the command runs. Work put off to a later frame
    // has to copy what it needs, as `replayWhenLoaded` does with its record.
    DebugNode& node;
    const std::vector<std::string>& arguments;

    const std::string& text() const { return arguments[0]; }
    // The index is not checked here: it must lie below the command's `argumentCount`, or the
    // function must look at the size itself, as `hm` and `lvt` do.
    int number(size_t index = 0) const { return base::toInt(arguments[index]); }
    float decimal() const { return base::toFloat(arguments[0]); }
};

// Arguments beyond the count do no harm, since functions read them by index. A command with
// optional arguments gives 0 and tests for them itself.
struct Command {
    /// With fewer, the command does nothing.
    size_t argumentCount;
    std::function<void(const Call&)> run;
};
using Commands = std::map<std::string, Command>;

UserDefault& settings() {
    return *UserDefault::getInstance();
}

// The game scene must exist by the time a command asks for it. The layers in it may be null, and
// the callers test those.
BsGameScene& scene() {
    return *BsGameMgr::getInstance()->getGameScene();
}

/// Returns the new value.
bool flip(const char* key, bool fallback) {
    // The fallback stands for a key that was never stored, and so decides what the first flip
    // does: `lms` passes false and is first switched on, `spm` passes true and is first switched
    // off.
    const bool on = !settings().getBoolForKey(key, fallback);
    settings().setBoolForKey(key, on);
    return on;
}

void addIfMade(Node& parent, Node* child) {
    if (child) parent.addChild(child);
}

void setItem(const Call& call) {
    const auto item = static_cast<ItemProp>(call.number(0));
    ItemModule& items = *ItemModule::getInstance();
    // The module takes a change, not a total, so the count held is subtracted: "setitem 3 10" with
    // 4 held exchanges 6, and with 12 held, -2. A negative total counts as 0.
    items.exchangeItems(IAPPlacement_None, item, std::max(call.number(1), 0) - items.getItemCount(item));
}

void logGroupDraws(const Call&) {
    constexpr int kDraws = 100;
    std::map<int, int> counts;
    // The map sorts the groups by id and leaves out those never drawn. A group drawn 25 times is
    // shown with the ratio 0.25; the cast to double below keeps that from being cut to 0.
    for (int i = 0; i < kDraws; ++i) ++counts[AbTestMgr::getInstance()->generateNewGroupID()];
    for (const auto& [group, count] : counts)
        bubLog(format("分组:%d, 数量:%d, 比例:%.2f", group, count, double(count) / kDraws));
    bubLog(format("共生成分组%d次", kDraws));
}

// Does nothing without an open level that has a record. The level index counts from 0 and the
// record is saved by number, so index 41 is saved as 42, which the message shows too.
void saveRecord(const Call&) {
    const BsGameLayer* level = scene().getGameLayer();
    if (!level || !level->getScreenRecord()) return;
    level->getScreenRecord()->save(level->getLevel() + 1);
    bubLog(format("保存%d关录屏成功", level->getLevel() + 1));
}

/// A replay opens its level at once, and a level's pictures are what the loading screen loads: a replay asked for
/// while that screen still runs waits, a frame at a time, until it has ended. The record is read when asked for.
void replayWhenLoaded(Node& console, const std::string& record) {
    if (!scene().isLoading()) {
        ScreenRecordImpl::parseData(record);
        return;
    }
    // The lambda owns a copy of the record, because the string passed in may be gone by the next
    // frame. The console is held by reference, and the delay is set on that same node.
    CoreFunc::delayNodeFunction([&console, record] { replayWhenLoaded(console, record); }, &console, 0);
}

// Needs a home layer that is attached to a parent, and a number from 1, so typing "0" does
// nothing. The map scrolls by number but the popup takes an index: "12" moves to level 12 and
// opens the popup for index 11.
void openStartPopup(int levelNumber) {
    MHomeLayer* home = scene().getHomeLayer();
    if (!home || !home->getParent() || levelNumber < 1) return;
    home->toLevelLocation(levelNumber, false, 0);
    if (auto* popup = MLevelUI::create(levelNumber - 1)) popup->show({});
}

// The device's id becomes the last part of the address. Without a configured address nothing
// opens.
void openDebugPage(const Call&) {
    const std::string page = TarvennAppConfig::getInstance()->getServiceAddress("debug_page");
    if (!page.empty()) Device::openURL(page + "/" + DeviceIdUtils::getDeviceId());
}

// `setug` writes only the stored key. `bs` shows the group held in memory, so it still gives the
// earlier one right after a `setug`.
Commands playerCommands() {
    return {
        {"printitems", {0, [](auto&) { ItemModule::getInstance()->prindAllItemInfo(); }}},
        {"wipeitems", {0, [](auto&) { ItemModule::getInstance()->wipe(); }}},
        {"setitem", {2, setItem}},
        {"rd", {0, [](auto&) { NativeUtils::clearUserDefault(), CoreFunc::deleteAllProtobufData(); }}},
        {"ul",
         {1, [](auto& call) { MPlayerData::getInstance()->unLockLevel(call.number(), MPlayerData::kRandomStars); }}},
        {"setlifei", {1, [](auto& call) { MPlayerData::getInstance()->setInfinitLifeCD(call.number()); }}},
        {"setug",
         {1, [](auto& call) { TarvennPlatform::setIntForKey(GameApplication::kUserGroupKey, call.number()); }}},
        {"ug", {0, logGroupDraws}},
        {"bs",
         {0,
          [](auto&) {
              bubLog(format("内存等级：%d", TarvennPlatform::getTotalMemory()));
              bubLog(format("用户分组: %d", CoreFunc::getUserGroup()));
          }}},
        {"videoContinue_reset", {0, [](auto&) { GamePowerLuckController::getInstance()->setOpenBoxTime(0); }}},
        {"usl",
         {0,
          [](auto&) { bubLog(format("用户技能等级：%d", UserSkillLevelRating::getInstance()->getTotalStepNum())); }}},
    };
}

Commands settingCommands() {
    return {
        {"lms", {0, [](auto&) { bubLog(flip("low_memorey_test", false) ? "低内存模式" : "正常模式"); }}},
        {"debug_addstep",
         {0, [](auto&) { ToastUI::getInstance()->show(flip("infinity_add_step_debug", false) ? "open" : "close"); }}},
        {"res",
         {2,
          [](auto& call) {
              // The arguments are read as numbers and written out again, so the stored text is two
              // integers whatever was typed: "res 640 x" stores "640,0".
              settings().setStringForKey("UserData_Debug_Mac_ResolutionStr",
                                         format("%d,%d", call.number(0), call.number(1)));
          }}},
        {"reset_skill",
         {0,
          [](auto&) {
              settings().setBoolForKey("UserData_SkillTips_Bomb", false);
              settings().setBoolForKey("UserData_SkillTips_Rocket", false);
          }}},
        {"reset-asklives", {0, [](auto&) { settings().setIntegerForKey("UserData_LastRequestLiveTime", 0); }}},
        {"rmfg",
         {0,
          [](auto&) {
              settings().setStringForKey("UserData_FreeGoldRewardDay", "");
              settings().setIntegerForKey("UserData_FreeGoldRewardTimes", 0);
          }}},
        {"setip", {1, [](auto& call) { settings().setStringForKey("web_utils_debug_ip", call.text()); }}},
        {"setbs", {1, [](auto& call) { settings().setFloatForKey("__debug_boardlayer_scale", call.decimal()); }}},
        {"setlc", {1, [](auto& call) { LocalizationMgr::getInstance()->setCurrentLanguageCode(call.text()); }}},
        {"rt",
         {0, [](auto&) { SettingModule::getInstance()->setRTEnabled(!SettingModule::getInstance()->isRTEnabled()); }}},
    };
}

// `servertime` sends nothing itself. It marks the server time as not yet known and cuts the
// countdown to 3 seconds at most, and `TimeModule::timeTick` then sends the request.
Commands serviceCommands() {
    return {
        {"hm",
         {0,
          [](auto& call) {
              // The count is 0 so that a bare `hm` works as well as "hm clean"; another word does
              // nothing. The test for no arguments must stay first, since `text` reads the first
              // one.
              if (call.arguments.empty() || call.text() == "clean") HotAssetsModule::getInstance()->startup("");
          }}},
        {"time_debug", {1, [](auto& call) { TimeModule::getInstance()->setDebugMode(call.number() != 0); }}},
        {"servertime", {0, [](auto&) { TimeModule::getInstance()->requestServerTimeimmediately(true); }}},
        {"applovin",
         {1,
          [](auto& call) {
              // Compares the text, not a number: only "0" switches it off, and a word such as
              // "off" switches it on. `time_debug` reads a number, so there the same word means
              // off.
              TarvennSdk::getInstance()->setAdDebugMod(call.text() != "0");
              // Reads the mode back from the SDK, so the log shows what is in force and not what
              // was typed.
              bubLog(format("applovin: %d", TarvennSdk::getInstance()->isAdDebugMod()));
          }}},
        {"bl", {0, openDebugPage}},
        {"adsb",
         {0,
          [](auto&) {
              // A missing banner helper is reported as a closed banner.
              const ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerAdUtils();
              bubLog(format("banner状态：%s", banner && banner->isBannerVisible() ? "已开启" : "已关闭"));
          }}},
    };
}

Commands superPropCommands() {
    using Setter = void (SuperPropsModule::*)(int);
    // Makes a command from a setter that takes one int. The inner lambda captures by copy, because
    // it runs after this helper and its parameters are gone. `sp_tl` is written out below since it
    // passes a decimal.
    const auto set = [](Setter setter, bool print) {
        return Command{1, [=](const Call& call) {
                           (SuperPropsModule::getInstance()->*setter)(call.number());
                           // Printed after the setter has run, so the log shows the new value.
                           if (print) SuperPropsModule::getInstance()->printLog();
                       }};
    };
    return {
        {"sp",
         {0, [](auto&) { SuperPropsModule::getInstance()->printLog(), SuperPropsStatistics::getInstance()->print(); }}},
        {"spm",
         {0,
          [](auto&) {
              bubLog(format("超级道具模式：%s，请重启游戏", flip("super_props_mode", true) ? "开启" : "关闭"));
          }}},
        {"sp_bt_f", set(&SuperPropsModule::setButterflyFullCount, true)},
        {"sp_bt_1", set(&SuperPropsModule::setNormalButterflyGenCount, true)},
        {"sp_bt_2", set(&SuperPropsModule::setDoubleButterflyGenCount, true)},
        {"sp_rb_f", set(&SuperPropsModule::setRainbowFullCount, true)},
        {"sp_rb_2", set(&SuperPropsModule::setDoubleRainbowColCount, true)},
        {"sp_target", set(&SuperPropsModule::setTarget, false)},
        {"sp_high", set(&SuperPropsModule::setHighCount, false)},
        {"sp_po", set(&SuperPropsModule::settPropOutMode, false)},
        {"sp_r_mode", set(&SuperPropsModule::setSuperRainbowMode, false)},
        {"sp_tl", {1, [](auto& call) { SuperPropsModule::getInstance()->setIronChainChargingValue(call.decimal()); }}},
    };
}

// `fps` toggles the same display that `debuginfo` sets outright, by a number other than 0. For
// `timescale` a word that is no number sets a scale of 0.
Commands screenCommands() {
    constexpr int kSphereZ = 100;
    return {
        {"xxx", {0, [](auto& call) { addIfMade(call.node, DropFruitsEffect::create("关卡内_水果掉落", nullptr)); }}},
        {"eva", {0, [](auto&) { EvaluateModule::getInstance()->showEvaluateTips({}); }}},
        {"rate",
         {0,
          [](auto&) {
              // Creation may give null, and then nothing is shown.
              if (auto* prompt = EvaluateUI::create()) prompt->show({});
          }}},
        {"buyitem",
         {1,
          [](auto& call) {
              if (auto* popup = ShopBuyItemUI::getInstance()) popup->open(call.number(), false, {});
          }}},
        {"timescale", {1, [](auto& call) { Scheduler::getInstance()->setTimeScale(call.decimal()); }}},
        {"fps",
         {0, [](auto&) { Director::getInstance()->setDisplayStats(!Director::getInstance()->isDisplayStats()); }}},
        {"debuginfo", {1, [](auto& call) { Director::getInstance()->setDisplayStats(call.number() != 0); }}},
        {"dnr", {0, [](auto& call) { call.node.getConsole()->setViewHeight(30); }}},
        {"camf", {1, [](auto& call) { scene().setViewDepth(call.decimal()); }}},
        {"test-demo",
         {0,
          [](auto&) {
              // Goes into the game scene itself, whereas `xxx` hangs its effect on the console
              // node. Each use adds another board.
              scene().addChild(BsGameLayerSphere::create(), kSphereZ);
              bubLog("球体棋盘 demo 已启动");
          }}},
    };
}

Commands levelCommands() {
    return {
        {"lp", {1, [](auto& call) { replayWhenLoaded(call.node, ScreenRecord::read(call.number())); }}},
        {"lps", {0, saveRecord}},
        {"lvt",
         {0,
          [](auto& call) {
              // Fewer than two arguments, even "lvt 3", show the last tested level instead of an
              // error. "lvt 3 5" tests levels 3 to 5, and `startLevelTest` checks the range.
              call.arguments.size() < 2 ? DebugNode::logLastTestedLevel()
                                        : call.node.startLevelTest(call.number(0), call.number(1));
          }}},
        {"setfg",
         {1,
          [](auto& call) {
              // Works only while a level is open, though the named layer is added to the console
              // node and not to the level.
              if (scene().getGameLayer()) addIfMade(call.node, QCoreLayer::Layer(call.text()));
          }}},
        {"qp",
         {1,
          [](auto& call) {
              // A number above 0 turns quick play on; 0, a negative number or a word turns it off.
              if (BsGameLayer* level = scene().getGameLayer()) level->setQuickPlay(call.number() > 0);
          }}},
    };
}

}  // namespace

void DebugNode::_onCMD(const std::string& command, const std::vector<std::string>& arguments) {
    // The order decides between groups: a name entered in two of them would run from the earlier
    // one. The functions must share one signature to stand in this list.
    for (const auto group :
         {playerCommands, settingCommands, serviceCommands, superPropCommands, screenCommands, levelCommands}) {
        // The table is built anew for each lookup and has to outlive the call below, as it owns
        // the function being run.
        const Commands commands = group();
        if (const auto found = commands.find(command); found != commands.end()) {
            // Too few arguments still count as a match: the search ends without a message, and
            // later groups are not tried.
            if (arguments.size() >= found->second.argumentCount) found->second.run({*this, arguments});
            return;
        }
    }
    // Reached only when no group knows the word. "12" opens level 12, while "-3" or "12a" holds
    // another character and is ignored.
    if (command.find_first_not_of("0123456789") == command.npos) openStartPopup(base::toInt(command));
}
