#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bubble/level/record/ScreenRecord.h"

/// What a replay acts on.
class ScreenRecordPlayerDelegate {
public:
    virtual void onTouchBegan(const engine::Vec2& point) = 0;
    virtual void onTouchMove(const engine::Vec2& point) = 0;
    virtual void onTouchEnd(const engine::Vec2& point) = 0;
    virtual void onPlayAct(int kind, const ScreenRecord::Params& params) = 0;
    virtual void onSetPropNum(int itemId, int count) = 0;
    virtual void loadLevel(int levelIndex, const std::vector<int>& randoms) = 0;
    virtual float getBoardTime() = 0;
    virtual void onSetCustomData(const std::string& bytes) = 0;
    /// The last step has run.
    virtual void onPlayEnd(const std::string& text) = 0;

protected:
    ~ScreenRecordPlayerDelegate() = default;
};

/// Hands the steps of a record to a delegate, each once its time has passed.
class ScreenRecordPlayer {
public:
    /// Whether the bytes are a whole record that names a level.
    static bool isPlayable(const std::string& bytes);

    /// Passes on the recorded items and custom data at once. The delegate must outlive the player.
    ScreenRecordPlayer(const std::string& bytes, ScreenRecordPlayerDelegate* delegate);
    ~ScreenRecordPlayer();

    /// Has the level loaded, and starts the clock.
    void replay();
    void update(float dt);

private:
    struct RecordActData {
        std::function<void()> callback;
        int actIndex;
        float time;
    };

    std::vector<int> _getRandoms() const;
    void _loadStepData();

    std::unique_ptr<ProtoRecord::RecordData> _record;
    ScreenRecordPlayerDelegate* _delegate;
    std::vector<RecordActData> _steps;
    float _clock = 0;
};
