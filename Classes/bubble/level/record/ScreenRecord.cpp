/*
 * Fills a protobuf message while a level is played and writes it to a file for each level number.
 * Touches and actions go to four separate lists, but all draw their index from one counter, which
 * lets the replay merge them into their first order. Times come from the board's clock.
 */
#include "bubble/level/record/ScreenRecord.h"

#include "bubble/board/BsBoard.h"
#include "bubble/data/proto/ProtoRecord.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"

std::string ScreenRecord::fileName(int levelNumber) {
    return fmt::format("ScreenRecord{}.dat", levelNumber);
}

std::string ScreenRecord::read(int levelNumber) {
    ProtoRecord::RecordData record;
    return CoreFunc::protobufLoad(fileName(levelNumber), &record) ? record.SerializeAsString() : std::string();
}

ScreenRecord::ScreenRecord(const BsBoard* board, bool noFile)
    : _record(std::make_unique<ProtoRecord::RecordData>()), _board(board), _noFile(noFile) {}

// Defined here because `unique_ptr` needs the complete `RecordData` to delete it, and the header
// only declares that class.
ScreenRecord::~ScreenRecord() = default;

void ScreenRecord::levelStart() {
    _startTime = _getTime();
}

void ScreenRecord::levelEnd(int levelType, int levelNumber, RecordResult result, const std::string& customData) {
    _endTime = _getTime();
    _record->set_leveltype(levelType);
    _record->set_level(levelNumber);
    _record->set_result(static_cast<int>(result));
    _record->set_customdata(customData);
    // Without a file the message is filled all the same and can still be fetched with `serialize`.
    if (!_noFile) save(levelNumber);
}

void ScreenRecord::save(int levelNumber) {
    // A save in the middle of a play comes before `levelEnd` has set the number, and a record with
    // a level below 1 is refused for replay.
    _record->set_level(levelNumber);
    CoreFunc::protobufSave(fileName(levelNumber), _record.get());
}

void ScreenRecord::recordTouchBegan(const engine::Vec2& point) {
    _fill(*_record->add_touchbegan(), point);
}

void ScreenRecord::recordTouchMove(const engine::Vec2& point) {
    _fill(*_record->add_touchmove(), point);
}

void ScreenRecord::recordTouchEnd(const engine::Vec2& point) {
    _fill(*_record->add_touchend(), point);
}

void ScreenRecord::recordAction(int kind, const Params& params) {
    auto* action = _record->add_actions();
    action->set_actindex(_getActIndex());
    action->set_time(_getTime());
    action->set_acttype(kind);
    action->mutable_data()->insert(params.begin(), params.end());
}

void ScreenRecord::recordRandom(int number) {
    // Carries no index or time: the place in the list is the order of the draws, and the replay
    // hands them over in that order.
    _record->add_randomnum(number);
}

void ScreenRecord::recordPropNum(int itemId, int count) {
    (*_record->mutable_propnum())[itemId] = count;
}

void ScreenRecord::serialize(std::string& bytes) const {
    _record->SerializeToString(&bytes);
}

// A touch that begins, moves once and ends after a swap gets the indexes 1, 2 and 4, with 3 for
// the swap in the list of actions.
void ScreenRecord::_fill(ProtoRecord::TouchData& touch, const engine::Vec2& point) {
    touch.set_actindex(_getActIndex());
    touch.set_time(_getTime());
    touch.mutable_pos()->set_x(point.x);
    touch.mutable_pos()->set_y(point.y);
}

float ScreenRecord::_getTime() const {
    return _board->getTime();
}
