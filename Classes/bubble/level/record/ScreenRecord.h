#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace ProtoRecord {
class RecordData;
class TouchData;
}  // namespace ProtoRecord

class BsBoard;

/// What a player can do besides aiming, as it is stored.
enum RecordAction : int {
    RecordAction_Swap = 1,
    RecordAction_Booster = 2,  ///< with "SkillType" and "SkillTag"
    RecordAction_MoreSteps = 3,
    RecordAction_ThreeBalls = 4,
};

/// How a play ended, as it is stored.
enum class RecordResult { Won = 2, Failed = 3, Quit = 4, Retried = 5 };

/// Records what is needed to play a level again: touches and actions by the board's clock, the random numbers drawn,
/// and the boosters owned at the start.
class ScreenRecord {
public:
    using Params = std::unordered_map<std::string, std::string>;

    /// The record of a level, in the writable folder.
    static std::string fileName(int levelNumber);
    /// The bytes of that record when it reads whole, else empty. Damage is mended as for any save file.
    static std::string read(int levelNumber);

    /// The board must outlive the recorder.
    ScreenRecord(const BsBoard* board, bool noFile);
    ~ScreenRecord();

    void levelStart();
    /// Stores the outcome and writes the file. Recording goes on.
    void levelEnd(int levelType, int levelNumber, RecordResult result, const std::string& customData);
    /// Writes the record as it stands, so that a play can be replayed up to here.
    void save(int levelNumber);

    /// Points are in the board layer's space, less the launcher's height.
    void recordTouchBegan(const engine::Vec2& point);
    void recordTouchMove(const engine::Vec2& point);
    void recordTouchEnd(const engine::Vec2& point);
    void recordAction(int kind, const Params& params = {});
    void recordRandom(int number);
    void recordPropNum(int itemId, int count);

    float getRunSec() const { return _endTime - _startTime; }
    void serialize(std::string& bytes) const;

private:
    void _fill(ProtoRecord::TouchData& touch, const engine::Vec2& point);
    float _getTime() const;
    int _getActIndex() { return ++_stepCount; }

    std::unique_ptr<ProtoRecord::RecordData> _record;
    const BsBoard* _board;
    float _startTime = 0;
    float _endTime = 0;
    int _stepCount = 0;
    bool _noFile;
};
