/*
 * Keeps the level and its difficulty from initWithLevel until the popup leaves, so that the entry
 * and exit timelines carry the same prefix. initWithLevel has to come first, since open, dismiss
 * and showLevelNumber read what it stores.
 */
#include "bubble/HomeUI/popups/LevelPopup.h"

#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "engine/text/Label.h"

bool LevelPopup::initWithLevel(int level, const std::string& sceneName) {
    _level = level;
    _difficulty = LevelLook::difficultyOf(level);
    return initWithScene(sceneName, "controlNode");
}

void LevelPopup::open(Action closeAction) {
    SkillsModule::getInstance()->setSkillTypeFromLevelStart(SkillType_None);
    enter(LevelLook::timeline(_difficulty, "进入"), std::move(closeAction));
}

void LevelPopup::dismiss() {
    runCloseAction();
    leave(LevelLook::timeline(_difficulty, "退出"));
}

void LevelPopup::showLevelNumber() {
    for (const char* label : {"lbLevel", "lbLevel1", "lbLevel2"}) {
        _scene->setOutletText(label, LevelLook::title(_level));
    }
}
