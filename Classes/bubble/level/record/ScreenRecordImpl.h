#pragma once

#include "bubble/level/record/ScreenRecordPlayer.h"
#include "engine/scene/Node.h"

class BsGameLayer;

/// Replays a record in the game. It lives as a child of the level that it opens. A replay is a debugging aid: it
/// replaces the inventory, and its win is saved.
class ScreenRecordImpl final : public engine::Node, public ScreenRecordPlayerDelegate {
public:
    /// Sent for a replayed action, with no data.
    static constexpr char kMoreStepEvent[] = "event_more_step";
    static constexpr char kAddThreeBallsEvent[] = "event_add3_ball";

    /// Starts a replay. False, with nothing changed, for bytes that are no record of a level.
    static bool parseData(const std::string& bytes);
    /// The same with this driver, whose earlier replay ends.
    bool replay(const std::string& bytes);

    void onTouchBegan(const engine::Vec2& point) override;
    void onTouchMove(const engine::Vec2& point) override;
    void onTouchEnd(const engine::Vec2& point) override;
    void onPlayAct(int kind, const ScreenRecord::Params& params) override;
    void onSetPropNum(int itemId, int count) override;
    void loadLevel(int levelIndex, const std::vector<int>& randoms) override;
    float getBoardTime() override;
    void onSetCustomData(const std::string& bytes) override;
    void onPlayEnd(const std::string& text) override;

private:
    /// Null while the level has no shooter yet, and once the driver has been taken out of it.
    BsGameLayer* _playableLevel() const;

    std::unique_ptr<ScreenRecordPlayer> _player;
};
