/*
 * Switches the player to the fixture group, then scans its levels for the first whose "source"
 * property equals the name.
 */
#include "support/levels/FixtureLevel.h"

#include <stdexcept>

#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/MLevelData.h"
#include "engine/core/FileUtils.h"

int support::useFixtureLevel(const std::string& name) {
    engine::FileUtils::getInstance()->addSearchPath("bin");
    CoreFunc::setUserGroup(kFixtureGroup);
    const MLevelData* levels = MLevelData::getInstance();
    for (int level = 0; level < levels->getLevelCount(kFixtureGroup); ++level) {
        if (levels->getProperty(kFixtureGroup, level, "source").asString() == name) return level;
    }
    // By now the group has changed, and it stays changed after the throw.
    throw std::invalid_argument("there is no fixture level named " + name);
}
