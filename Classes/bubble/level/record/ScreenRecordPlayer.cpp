/*
 * Parses a stored record and plays it back through a delegate. The constructor passes on the
 * boosters and custom data; `replay` then has the level loaded, merges the recorded lists into one
 * list of steps, and starts a tick that runs each step once its time has passed. The steps for
 * actions refer into the parsed record, which must therefore stay unchanged while they wait.
 */
#include "bubble/level/record/ScreenRecordPlayer.h"

#include "base/Numbers.h"
#include "bubble/data/proto/ProtoRecord.pb.h"
#include "engine/core/Scheduler.h"

namespace {
constexpr char kTickKey[] = "sr_tick";
}

bool ScreenRecordPlayer::isPlayable(const std::string& bytes) {
    ProtoRecord::RecordData record;
    // Parsing alone is not enough: bytes that hold no level number can still parse, and read as
    // level 0.
    return record.ParseFromString(bytes) && record.level() >= 1;
}

ScreenRecordPlayer::ScreenRecordPlayer(const std::string& bytes, ScreenRecordPlayerDelegate* delegate)
    : _record(std::make_unique<ProtoRecord::RecordData>()), _delegate(delegate) {
    // The delegate is called from here on, before the constructor has returned, so it must be
    // ready by then.
    _record->ParseFromString(bytes);
    for (const auto& [itemId, count] : _record->propnum()) _delegate->onSetPropNum(itemId, count);
    _delegate->onSetCustomData(_record->customdata());
}

ScreenRecordPlayer::~ScreenRecordPlayer() {
    // The scheduled function holds a bare `this` and must not run after the player is gone.
    engine::Scheduler::getInstance()->unschedule(this, kTickKey);
}

void ScreenRecordPlayer::replay() {
    // The level is counted from 1 in the file, which a damaged one may hold at the lowest int.
    _delegate->loadLevel(base::addSaturated(_record->level(), -1), _getRandoms());
    _loadStepData();
    engine::Scheduler::getInstance()->schedule(this, kTickKey, [this](float dt) { update(dt); });
}

void ScreenRecordPlayer::update(float dt) {
    _clock += dt;
    for (size_t i = 0; i < _steps.size();) {
        // Steps are sorted by index, not by time, so one that is not due is passed over rather
        // than ending the loop. At clock 1.02, steps at 0.98 and 1.00 run in this tick and one at
        // 1.05 waits.
        if (!(_steps[i].time < _clock)) {
            ++i;
            continue;
        }
        _steps[i].callback();
        // The next step moves into place `i`, which is why the index does not advance here.
        _steps.erase(_steps.begin() + static_cast<ptrdiff_t>(i));
        if (_steps.empty()) _delegate->onPlayEnd({});
    }
}

std::vector<int> ScreenRecordPlayer::_getRandoms() const {
    return {_record->randomnum().begin(), _record->randomnum().end()};
}

void ScreenRecordPlayer::_loadStepData() {
    _steps.clear();
    for (const auto& action : _record->actions()) {
        const auto run = [this, &action] {
            _delegate->onPlayAct(action.acttype(), {action.data().begin(), action.data().end()});
        };
        _steps.push_back({run, action.actindex(), action.time()});
    }
    const auto addTouches = [this](const auto& touches, auto handler) {
        for (const auto& touch : touches) {
            const engine::Vec2 point(touch.pos().x(), touch.pos().y());
            _steps.push_back({[=, this] { (_delegate->*handler)(point); }, touch.actindex(), touch.time()});
        }
    };
    addTouches(_record->touchbegan(), &ScreenRecordPlayerDelegate::onTouchBegan);
    addTouches(_record->touchmove(), &ScreenRecordPlayerDelegate::onTouchMove);
    addTouches(_record->touchend(), &ScreenRecordPlayerDelegate::onTouchEnd);
    // Brings touches and actions back into the order in which they were recorded. Steps with equal
    // indexes stay as they were added: actions, then touches begun, moved and ended.
    std::ranges::stable_sort(_steps, {}, &RecordActData::actIndex);
}
