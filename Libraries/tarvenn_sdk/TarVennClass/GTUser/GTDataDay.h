#pragma once

#include <map>
#include <string>
#include <vector>
#include "base/Numbers.h"

namespace gtuser2 {

/// How a level run ended. The numbers are stored and uploaded.
enum FinishState { kUnfinished = 0, kWon = 1, kFailed = 2, kReplayed = 3, kQuit = 4 };

/// One user's counters for one local calendar day.
struct GTDataDay {
    struct LevelEntry {
        int level = 0;
        int finishState = kUnfinished;
        int seconds = 0;
    };
    /// The level started last, and how it had ended when a new use of the app began.
    struct InterruptedEntry {
        int level = 0;
        int finishState = kUnfinished;
    };
    struct AdPlacement {
        int shouldDisplayCount = 0;
        /// Opportunities while the network was up.
        int netShouldDisplayCount = 0;
        int displayCount = 0;
        int clickCount = 0;
        /// House ads.
        int tarvennDisplayCount = 0;
    };

    /// Reads the text form. Text with another number of fields gives an empty record.
    static GTDataDay create(const std::string& text);
    /// The text form: 14 fields between commas, not JSON. Empty for a day with no activity.
    std::string toJsonString() const;

    void loginGame() { isActive = true; }

    // The text form's separators are dropped from a placement's name.
    void shouldDisplayPlacement(const std::string& name) {
        base::addToCount(_placement(name).shouldDisplayCount, 1, name);
    }
    void netShouldDisplayPlacement(const std::string& name) {
        base::addToCount(_placement(name).netShouldDisplayCount, 1, name);
    }
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name) { base::addToCount(_placement(name).displayCount, 1, name); }
    void clickPlacement(const std::string& name) { base::addToCount(_placement(name).clickCount, 1, name); }
    void tarvennDisplayPlacement(const std::string& name) {
        base::addToCount(_placement(name).tarvennDisplayCount, 1, name);
    }

    bool isActive = false;
    /// Seconds in the foreground.
    int gameTime = 0;
    /// Uses of the app.
    int gameCount = 0;
    int startLevelCount = 0;
    int winLevelCount = 0;
    int failLevelCount = 0;
    int replayLevelCount = 0;
    int quitLevelCount = 0;
    std::vector<LevelEntry> levelList;
    std::vector<InterruptedEntry> interruptedLevels;
    std::map<std::string, AdPlacement> placements;
    float paySum = 0;
    int payCount = 0;
    int costGem = 0;

private:
    AdPlacement& _placement(std::string name);
};

}  // namespace gtuser2
