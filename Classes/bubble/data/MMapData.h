#pragma once

#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/UnlimitedLevel.h"

/// What screens need to know of the levels of the player's A/B group. Nothing is cached.
class MMapData {
public:
    static MMapData* getInstance() {
        static MMapData instance;
        return &instance;
    }

    int getMaxLevel() const { return UnlimitedLevel::getInstance()->getLevelCount(CoreFunc::getUserGroup()); }
    /// 0 normal, 1 hard, 2 super hard. The level counts from 0.
    int getLevelOfDiffculty(int level) const {
        return UnlimitedLevel::getInstance()->getLevelDifficulty(CoreFunc::getUserGroup(), level);
    }
};
