/*
 * Checks that settings, file paths and sprite frames are still reached quickly when their tables
 * hold ten times as many entries. The figures share slowdown, which fills a table to 1,000 names,
 * times its use, fills it up to 10,000 and times again. Each figure passes an add step and a use
 * step that must agree on what a name refers to.
 */
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine_ext/storage/DataSave.h"
#include "support/Figure.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

using Step = std::function<void(const std::string& name, int turn)>;

/// How much slower `use` gets when the table that `add` fills grows from 1,000 entries to 10,000.
double slowdown(const Step& add, const Step& use) {
    DataSave::install();
    std::vector<std::string> names;
    int turn = 0;
    // Names already added stay, so the second call adds 9,000, and the adding is not timed.
    const auto secondsAt = [&](size_t size) {
        while (names.size() < size) add(names.emplace_back("entry" + std::to_string(names.size())), 0);
        return bench::secondsPerCall([&] {
            ++turn;
            // 7,919 shares no factor with 1,000 or 10,000, so the turns reach every entry before
            // one repeats: with 1,000, turns 1 and 2 use entries 919 and 838. The 64-bit product
            // keeps long runs from overflowing int. The turn, passed on as the value, makes each
            // settings write differ from what is stored.
            use(names[int64_t{turn} * 7919 % size], turn);
        });
    };
    const double small = secondsAt(1000);
    return secondsAt(10'000) / small;
}

void writeSetting(const std::string& key, int value) {
    UserDefault::getInstance()->setIntegerForKey(key, value);
}

const bench::Figure writes("a settings write, 10 times the keys", bench::atMost(2),
                           [] { return slowdown(writeSetting, writeSetting); });

const bench::Figure reads("a settings read, 10 times the keys", bench::atMost(2), [] {
    return slowdown(writeSetting,
                    [](const std::string& key, int) { UserDefault::getInstance()->getIntegerForKey(key); });
});

const bench::Figure paths("resolving a path, 10 times the files", bench::atMost(2), [] {
    FileUtils& files = *FileUtils::getInstance();
    const std::string folder = files.getDataFolder() + "pack/";
    files.createDirectory(folder);
    files.setContentFolder(folder);
    return slowdown([&](const std::string& name, int) { files.writeStringToFile("", folder + name); },
                    [&](const std::string& name, int) { files.fullPathForFilename(name); });
});

const bench::Figure frames("finding a sprite frame, 10 times the frames", bench::atMost(2), [] {
    auto& cache = *engine::SpriteFrameCache::getInstance();
    return slowdown(
        [&](const std::string& name, int) {
            // A null texture is enough, as the timed step just looks the frame up by name.
            cache.addSpriteFrame(engine::SpriteFrame::createWithTexture(nullptr, {0, 0, 1, 1}), name);
        },
        [&](const std::string& name, int) { benchmark::DoNotOptimize(cache.getSpriteFrameByName(name)); });
});

}  // namespace
