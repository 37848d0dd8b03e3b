/*
 * Compares the speed of the key-value store at different sizes, to show how the cost of an access
 * or of an opening grows with the number of keys. Accesses go to one open store whose keys are all
 * set beforehand, while openings go to a store filled earlier. The store ids carry the key count,
 * and those for openings a prefix too, so no two cases share a store.
 */
#include "engine/core/FileUtils.h"
#include "kvstore/Store.h"
#include "support/Figure.h"

namespace {

using Access = std::function<void(kvstore::Store&, const std::string& key, int turn)>;

double secondsPerAccess(int keyCount, const Access& access) {
    const auto store =
        kvstore::Store::open(std::to_string(keyCount), engine::FileUtils::getInstance()->getWritablePath());
    std::vector<std::string> keys;
    // The key strings are kept, so that building them is not part of the timed access.
    for (int i = 0; i < keyCount; ++i) store->setInt32(keys.emplace_back("key" + std::to_string(i)), -1);

    // A prime stride visits every key, in no cache-friendly order.
    int turn = 0;
    // With 100 keys, turn 1 takes key 19 and turn 2 key 38. The product is 64 bits wide because it
    // would leave the range of an int after some 271,000 turns.
    return bench::secondsPerCall([&] {
        ++turn;
        access(*store, keys[int64_t{turn} * 7919 % keyCount], turn);
    });
}

double growth(const Access& access) {
    return secondsPerAccess(100'000, access) / secondsPerAccess(100, access);
}

// The turn is the value, so each write changes what the key held.
const bench::Figure writing("a write among 100,000 keys against one among 100", bench::atMost(5), [] {
    return growth([](kvstore::Store& store, const std::string& key, int turn) { store.setInt32(key, turn); });
});

const bench::Figure reading("a read among 100,000 keys against one among 100", bench::atMost(5), [] {
    return growth(
        [](kvstore::Store& store, const std::string& key, int) { benchmark::DoNotOptimize(store.getInt32(key)); });
});

}  // namespace

namespace {

/// The seconds that opening a sound store of that many keys takes: its check, and the compact file that replaces it.
double secondsPerOpening(int keyCount) {
    const std::string id = "sound" + std::to_string(keyCount);
    const auto folder = engine::FileUtils::getInstance()->getWritablePath();
    {
        const auto store = kvstore::Store::open(id, folder);
        for (int i = 0; i < keyCount; ++i) store->setInt32("key" + std::to_string(i), i);
    }
    // Each timed call closes the store that it opened, so the close is part of the figure.
    return bench::secondsPerCall([&] { kvstore::Store::open(id, folder)->close(); });
}

const bench::Figure opening("opening a sound store of 100,000 keys against one of 10,000", bench::kLinear, [] {
    return bench::ratioInTurns([] { return secondsPerOpening(100'000); }, [] { return secondsPerOpening(10'000); });
});

}  // namespace
