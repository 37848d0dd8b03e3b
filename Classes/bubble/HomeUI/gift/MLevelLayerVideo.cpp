/*
 * Runs a panel with a track of three stations, on which a progress bar, an arrow and a gift show
 * how far the count of the luck controller has come. `popUp` builds the panel and `show` draws it
 * from `mOpentimes`, the count last taken over; `updateProgress` then compares that with the
 * current count, slides on if they differ, and stores the new one. The button and `hide` both
 * leave through `_leave`, which hands control back by `_done`.
 */
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"

#include <algorithm>

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/powers/GamePowerLuckController.h"
#include "engine/actions/Actions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/text/Label.h"
#include "engine/widgets/Control.h"

namespace {

constexpr float kSlideSeconds = 0.5f;
/// The panel leaves by it, removed at its end.
constexpr char kExitTimeline[] = "out";
/// Powers 4 to 6 belong to the counts 3 to 1.
constexpr int kPowerMask = 7;

// A count below 0 reads as 0.
int currentCount() {
    return std::max(GamePowerLuckController::getInstance()->getOpenBoxTime(), 0);
}

std::string numbered(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

}  // namespace

// Shared by all panels, so it outlasts any one of them.
int MLevelLayerVideo::mOpentimes = 0;

int MLevelLayerVideo::getOpenTimes() {
    return mOpentimes;
}

void MLevelLayerVideo::setOpenTimes(int times) {
    mOpentimes = times;
}

void MLevelLayerVideo::onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) {
    QCoreLayer::onNodeLoaded(node, loader);
    setContent();
}

void MLevelLayerVideo::setContent() {
    addTouchListener();
    mOpentimes = currentCount();
}

// Numbers off the track give the nearest station: 0 gives station 1 and 5 gives station 3. The
// result is null if the scene lacks that station.
QCoreLayer* MLevelLayerVideo::_station(int number) const {
    // The slides and the arrow name only stations 1 to 3.
    return getOutletByName<QCoreLayer>(numbered("target%d", std::clamp(number, 1, kStations)));
}

MLevelLayerVideo* MLevelLayerVideo::popUp(BsGameLayer* layer, const std::function<void()>& done) {
    auto* panel = QCoreLayer::buildOrLeaveOut([] {
        QCoreLayer* root = QCoreLayer::Layer(kScene, QCoreHelper::getNodeLoaderLibrary());
        auto* track = dynamic_cast<MLevelLayerVideo*>(root);
        if (!track && root) base::logError("The root of the scene '{}' is no MLevelLayerVideo", kScene);
        // The panel swallows every touch while it is open, until it has played the timeline by which it leaves.
        if (track) track->requireControl("onButtonClick");
        if (track) track->requireTimeline(kExitTimeline);
        return track;
    });
    if (!panel) {
        // The caller's flow goes on even without a panel: `done` has already run when null is
        // returned.
        if (done) done();
        return nullptr;
    }
    panel->show(layer, done);
    return panel;
}

void MLevelLayerVideo::show(BsGameLayer* layer, const std::function<void()>& done) {
    _done = done;
    // Together with enabling the button, this undoes an earlier `_leave`, so that a panel can be
    // shown again.
    _leaving = false;
    if (auto* start = getOutletByName<engine::Control>("btnStart")) {
        start->setEnabled(true);
        start->setScale(1);
    }
    if (!getParent()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(this);
    playAnim("进入");
    refreshUI();
    const int count = currentCount();
    // For these counts the exclusive or equals 7 minus the count: 1 gives power 6, 2 gives 5 and 3
    // gives 4. Any other count, or a null layer, sets no power.
    if (layer && count >= 1 && count <= kStations) {
        layer->getGamePowerController()->setUsePower(static_cast<OutPowerID>(count ^ kPowerMask), true);
    }
    callFuncCallback = [this](engine::Node*, int) { updateProgress(true); };
}

void MLevelLayerVideo::refreshUI() {
    const int count = currentCount();
    // Stops at 2, so that station 3 is drawn by the middle branch below and never as one already
    // passed.
    const int reached = std::min(mOpentimes, kStations - 1);
    // Tells whether the station after the reached ones is the current one. With `mOpentimes` 1 and
    // a count of 2, station 1 plays "normal_1", station 2 "normal_2now" and station 3 "lock_3".
    const bool now = count > kStations || count == reached + 1;
    for (int n = 1; n <= kStations; ++n) {
        QCoreLayer* station = _station(n);
        if (!station) continue;
        if (n <= reached) {
            station->playAnim(numbered("normal_%d", n));
        } else if (n == reached + 1) {
            station->playAnim(numbered(now ? "normal_%dnow" : "normal_%d", n));
        } else {
            station->playAnim(numbered("lock_%d", n));
        }
    }
    // The stations lie at 0, 50 and 100 percent of the bar.
    if (auto* bar = getOutletByName<engine::ProgressTimer>("progress")) bar->setPercentage((mOpentimes - 1) * 50.0f);
    if (auto* gift = getOutletByName<QCoreLayer>("gift")) gift->playAnim(numbered("c_normal%d", reached + 1));
    engine::Node* arrow = getOutletByName("arrow");
    if (QCoreLayer* station = _station(mOpentimes); arrow && station) arrow->setPosition(station->getPosition());
}

void MLevelLayerVideo::updateProgress(bool afterShow) {
    const int count = currentCount();
    auto* gift = getOutletByName<QCoreLayer>("gift");
    if (gift) {
        if (auto* label = gift->getOutletByName<engine::Label>("lb_add_prop")) {
            label->setString("+" + std::to_string(std::min(count, kStations)));
        }
    }
    // The English text is the key of its translations, as for the texts written in scenes.
    if (auto* description = getOutletByName<engine::Label>("lbl_add_desc")) {
        description->setLocalizationString(kDescription);
    }

    // Station 1 is the start of the track, so only counts 2 and 3 have a way to slide. For the
    // rest, or an unchanged count, the gift plays its entry at once.
    if ((count == 2 || count == 3) && count != mOpentimes) {
        _slideTo(count, afterShow);
    } else if (gift) {
        gift->playAnim(numbered("in%d", count));
    }
    // Stored after `_slideTo`, which still needs the old value to find the station it starts from.
    mOpentimes = std::min(count, kStations);
}

void MLevelLayerVideo::_slideTo(int count, bool afterShow) {
    auto* bar = getOutletByName<engine::ProgressTimer>("progress");
    engine::Node* arrow = getOutletByName("arrow");
    QCoreLayer* from = _station(mOpentimes);
    QCoreLayer* to = _station(count);
    if (!bar || !arrow || !from || !to) return;
    // Both are fractions of the bar: the slide starts wherever the bar stands and ends at 0.5 for
    // count 2 or 1 for count 3.
    const float start = bar->getPercentage() / 100, end = (count - 1) * 0.5f;
    const float fromX = from->getPositionX(), toX = to->getPositionX();
    const auto step = [bar, arrow, start, end, fromX, toX](float value) {
        bar->setPercentage(value * 100);
        // Maps the bar's way onto the arrow's. From 0 to 0.5, a value of 0.25 puts the arrow
        // halfway between the stations. Equal ends would divide by zero, so the arrow then stays.
        if (end != start) arrow->setPositionX(fromX + (toX - fromX) * (value - start) / (end - start));
    };
    const auto arrive = [this, count, afterShow] {
        if (QCoreLayer* station = _station(count)) station->playAnim(numbered("change_%d", count));
        auto* gift = getOutletByName<QCoreLayer>("gift");
        if (!gift) return;
        const std::string in = numbered("in%d", count);
        // After a show, the gift first changes from the look of the station before; otherwise it
        // goes straight to its entry.
        if (!afterShow) return gift->playAnim(in);
        gift->playAnim(count == 2 ? "c_normal1_2" : "c_normal2_3", [gift = engine::WeakRef(gift), in] {
            if (gift) gift->playAnim(in);
        });
    };
    // The bar is no timeline's, so its own action is safe from the scene's timelines.
    bar->runAction(engine::Sequence::create(engine::ActionFloat::create(kSlideSeconds, start, end, step),
                                            engine::CallFunc::create(arrive)));
    Sound::shared()->playEffect("sg_ball_start.mp3", 0);
}

void MLevelLayerVideo::onButtonClick(engine::Ref*, engine::Control::EventType) {
    if (auto* start = getOutletByName<engine::Control>("btnStart")) start->setEnabled(false);
    _leave();
}

void MLevelLayerVideo::hide() {
    _leave();
}

void MLevelLayerVideo::_leave() {
    // The button and `hide` may both ask for this; the first call plays the exit and later ones do
    // nothing until `show` resets the flag.
    if (std::exchange(_leaving, true)) return;
    playAnim(
        kExitTimeline,
        [this] {
            // `_done` is emptied before the call, so it runs once, and a new one set by a `show`
            // from inside it is kept.
            if (const auto done = std::exchange(_done, nullptr)) done();
        },
        true);
}

void MLevelLayerVideo::resetVar() {
    QCoreLayer::resetVar();
    // A count below the stored one means that the count has started over: with 3 stored and a
    // count of 1, the track begins again from 0. An equal or higher count keeps the stored value.
    if (currentCount() < mOpentimes) mOpentimes = 0;
}
