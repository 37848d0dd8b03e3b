#include "bubble/data/UnlimitedLevel.h"

#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"

namespace {

constexpr char kSaveFile[] = "file_inlimitedLevel.dat";
/// So many of the last authored levels are left out of the draw, when there are more: they were only just played.
constexpr int kRecentLevels = 100;

}  // namespace

UnlimitedLevel* UnlimitedLevel::getInstance() {
    static auto* instance = new UnlimitedLevel;
    return instance;
}

UnlimitedLevel::UnlimitedLevel() {
    init();
}

bool UnlimitedLevel::init() {
    _saved = std::make_unique<ProtoCommon::UnlimitedLevelMsg>();
    CoreFunc::protobufLoad(kSaveFile, _saved.get());
    _mapping.clear();
    for (const auto& entry : _saved->leveldatalist()) _mapping[entry.requestlevel()] = entry.mappedlevel();
    return true;
}

int UnlimitedLevel::transLevel(int level) {
    const int count = getLevelCount(CoreFunc::getUserGroup());
    if (level < count || count == 0) return level;
    // A damaged save, or one from a longer campaign, may name a level that is not there and could never be won.
    const auto known = _mapping.find(level);
    if (known == _mapping.end() || known->second < 0 || known->second >= count) {
        saveData(level, CoreFunc::randomInt(0, (count > kRecentLevels ? count - kRecentLevels : count) - 1));
    }
    return _mapping.at(level);
}

void UnlimitedLevel::saveData(int level, int authored) {
    auto* entry = _saved->add_leveldatalist();
    entry->set_requestlevel(level);
    entry->set_mappedlevel(authored);
    CoreFunc::protobufSave(kSaveFile, _saved.get());
    _mapping[level] = authored;
}
