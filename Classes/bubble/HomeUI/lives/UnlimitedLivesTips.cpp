#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"

#include <algorithm>

#include "base/Log.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

namespace {

constexpr char kSource[] = "Classes/bubble/HomeUI/bsUnlimitedLivesTips";
/// The panel leaves by it, removed at its end.
constexpr char kExitTimeline[] = "退出";

/// The panel's own assertion names its source, as it always has, so that a search of the logs for the panel finds it;
/// the reporting lookup that follows it names the scene file and the node, and lists the outlet among the missing.
void reportBadLabel(std::string_view member) {
    base::logError("{}: the member '{}' is missing or no label", kSource, member);
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", std::max(value, 0));
    return text;
}

void show(engine::Label* label, int value) {
    if (label) label->setString(twoDigits(value));
}

}  // namespace

UnlimitedLivesTips* UnlimitedLivesTips::getInstance() {
    static UnlimitedLivesTips* const instance = QCoreLayer::buildOrLeaveOut([] {
        QCoreLayer* root = QCoreLayer::Layer(kScene, QCoreHelper::getNodeLoaderLibrary());
        auto* panel = dynamic_cast<UnlimitedLivesTips*>(root);
        if (!panel) {
            if (root) base::logError("The root of the scene '{}' is no UnlimitedLivesTips", kScene);
            return panel;
        }
        // Its way out: the panel swallows every touch that begins on it, until it has played the timeline by which it
        // leaves.
        panel->requireControl("onButtonClick");
        panel->requireTimeline(kExitTimeline);
        // It lives for the whole run, between its showings too.
        panel->retain();
        panel->setContent();
        return panel;
    });
    return instance;
}

void UnlimitedLivesTips::popUp(std::function<void()> onClose) {
    if (UnlimitedLivesTips* panel = getInstance()) return panel->show(std::move(onClose));
    if (onClose) onClose();
}

void UnlimitedLivesTips::setContent() {
    // A member that the scene lacks or gives another kind is told here, not as it is read, when the panel knows the
    // file that it comes from: the reporting lookup names that file and the node (and, for another kind, both kinds),
    // and lists it among the missing outlets. Ticks pass over it.
    for (const auto& [member, label] : {std::pair{"lbHour", _hour}, {"lbMinute", _minute}, {"lbSecond", _second}}) {
        if (label) continue;
        reportBadLabel(member);
        getOutletByName<engine::Label>(member);
    }
    addTouchListener();
    // A long translation of the title shrinks onto its ribbon rather than running over the ribbon's folds.
    if (auto* title = getOutletByName<engine::Label>("lbl_title")) title->setOverflow(engine::Label::Overflow::Shrink);
    if (engine::Node* control = getOutletByName("controlNode")) CoreFunc::smartScaleHeightNoContentSize(control);
}

bool UnlimitedLivesTips::onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) {
    engine::Label** label = name == "lbHour"     ? &_hour
                            : name == "lbMinute" ? &_minute
                            : name == "lbSecond" ? &_second
                                                 : nullptr;
    if (label && target == this) *label = dynamic_cast<engine::Label*>(node);
    return QCoreLayer::onAssignVUZMemberVariable(target, name, node);
}

void UnlimitedLivesTips::show(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    _shown = true;
    _closing = false;
    // Shown again while it is still on its way out: it stays where it is and comes in again.
    if (!getParent()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(this);
    playAnim("进入");
    timerTick();
}

void UnlimitedLivesTips::timerTick() {
    const MPlayerData* player = MPlayerData::getInstance();
    if (!_shown || player->isInfinitLifeExpired()) return;
    const int left = player->getInfinitLifeCD();
    ::show(_hour, left / 3600);
    ::show(_minute, left % 3600 / 60);
    ::show(_second, left % 60);
}

void UnlimitedLivesTips::onButtonClick(engine::Ref*, engine::Control::EventType) {
    if (!_shown || std::exchange(_closing, true)) return;
    playAnim(
        kExitTimeline,
        [this] {
            _shown = false;
            _closing = false;
            if (const auto onClose = std::exchange(_onClose, nullptr)) onClose();
        },
        true);
}
