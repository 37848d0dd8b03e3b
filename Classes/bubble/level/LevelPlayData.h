/*
 * Plain storage for one play's score, star, combo and failure counts; the setters store whatever
 * they get, without range checks or links between the values.
 */
#pragma once

/// The counters of one play of a level.
class LevelPlayData {
public:
    int getScore() const { return _score; }
    void setScore(int score) { _score = score; }
    int getComboCount() const { return _comboCount; }
    void setComboCount(int count) { _comboCount = count; }
    int getStarCount() const { return _starCount; }
    void setStarCount(int count) { _starCount = count; }
    int getFailedTimes() const { return _failedTimes; }
    void setFailedTimes(int count) { _failedTimes = count; }
    int getFailedUICloseTimes() const { return _failedUICloseTimes; }
    void setFailedUICloseTimes(int count) { _failedUICloseTimes = count; }

private:
    int _score = 0;
    int _failedTimes = 0;
    int _failedUICloseTimes = 0;
    // Starts at 1 while the others start at 0, so a read before the first `setComboCount` gives 1.
    int _comboCount = 1;
    int _starCount = 0;
};
