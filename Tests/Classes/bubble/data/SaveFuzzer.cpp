// The save files of the player's progress, read by the modules that own them. The first byte picks the file, the rest
// is its bytes. A module reads its file once, when it is made, so each input runs in a child process of its own (which
// the fuzzer does not see into: it mutates without coverage); a crash or sanitizer report there is a finding here.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/UnlimitedLevel.h"
#include "support/fuzz/FuzzFiles.h"

namespace {

constexpr const char* kFiles[] = {"ffulinfo.dat",
                                  "archived_for_userdata.dat",
                                  "file_for_item_module.dat",
                                  "file_inlimitedLevel.dat",
                                  "file_for_user_skill_rating.dat",
                                  "file_gtcusinstoragemgr.dat"};

void readSaves() {
    MPlayerData* player = MPlayerData::getInstance();
    player->init();
    for (const int level : {0, 1, 5, 1000}) {
        player->getUserLevel(level);
        player->getLevelFailedTimes(level);
        UnlimitedLevel::getInstance()->transLevel(level);
    }
    player->getLife();
    player->getWinComboCount();
    player->getDayLaunchTimes(player->getTodayIndex());
    player->dataSave();
    ItemModule::getInstance()->getGoldCoins();
    UserSkillLevelRating::getInstance()->getTotalStepNum();
    UserSkillLevelRating::getInstance()->getLevelType();
    GTCustomIntMgr::getInstance()->get(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    (void)fuzz::folder();
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fuzz::writeFile(folder + kFiles[data[0] % std::size(kFiles)], {reinterpret_cast<const char*>(data + 1), size - 1});

    const pid_t child = fork();
    if (child == 0) {
        readSaves();
        std::_Exit(0);
    }
    int status = 0;
    // libFuzzer's timeout alarm interrupts the wait: every ten minutes at the default timeout.
    pid_t waited = -1;
    do waited = waitpid(child, &status, 0);
    while (waited == -1 && errno == EINTR);
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return 0;
}
