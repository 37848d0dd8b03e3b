/*
 * Draws random numbers and text, and keeps some draws under a key so that an install stays in its
 * test group. The first-launch draws share one helper that stores on every call of the first run
 * and only reads later. The other two look at the stored value first and draw again when it is no
 * longer on offer.
 */
#include <algorithm>

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/Draws.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace draws = tarvenn::draws;

namespace {

// Needs a non-empty set, which both callers check: with none, the iterator would be the end and
// could not be read. The set is walked step by step, so the cost grows with its size.
int anyOf(const std::set<int>& values) {
    return *std::next(values.begin(), draws::between(0, static_cast<int>(values.size()) - 1));
}

/// In the app's first run `draw` is stored and returned; later runs get what was stored, and draw nothing.
template <class Draw>
int fixedInFirstRun(const std::string& key, Draw draw) {
    if (!TarvennFile::getInstance()->isFirstLaunchGame()) return TarvennPlatform::getIntForKey(key, 0);
    const int drawn = draw();
    TarvennPlatform::setIntForKey(key, drawn);
    return drawn;
}

}  // namespace

int TarvennTool::randomInt(int a, int b) {
    return draws::between(a, b);
}

int TarvennTool::randomIntEx(int a, int b) {
    return draws::between(a, b);
}

float TarvennTool::randomFloat(float a, float b) {
    // The distribution yields a double from 0 up to 1: for 2 to 4, a draw of 0.25 gives 2.5.
    return static_cast<float>(a + (b - a) * std::uniform_real_distribution()(draws::generator()));
}

std::string TarvennTool::randomString(int length) {
    return draws::text(length, "abcdefghijklmnopqrstuvwxyz0123456789");
}

std::vector<int> TarvennTool::randomIntVector(int a, int b, int count) {
    TRASSERT(b >= a && int64_t{b} - a + 1 >= count, "----------ERROR:随机值范围不对");
    std::vector<int> values;
    // Counts in 64 bits, since an int could not step past the largest `b` to end the loop. The
    // whole range is built, however small `count` is.
    for (int64_t value = a; value <= b; ++value) values.push_back(static_cast<int>(value));
    std::ranges::shuffle(values, draws::generator());
    values.resize(std::max(count, 0));
    return values;
}

int TarvennTool::getABTestForFirstLaunchRandom(const std::string& key, int a, int b) {
    return fixedInFirstRun(key, [&] { return randomInt(a, b); });
}

int TarvennTool::getABTestForFirstLaunchRandom(const std::string& key, const std::set<int>& values) {
    // An empty set returns before the store is touched, in later runs too.
    return values.empty() ? 0 : fixedInFirstRun(key, [&] { return anyOf(values); });
}

int TarvennTool::getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count) {
    // Without values the first run draws 0, which reads back like nothing stored.
    return fixedInFirstRun(key, [&] { return count > 0 ? values[randomInt(0, count - 1)] : 0; });
}

int TarvennTool::getABTestRandomValue(const std::string& key, const std::set<int>& values) {
    if (values.empty()) return 0;
    TRASSERT(!values.contains(0), "集合中不可以包含0!");
    auto* settings = engine::UserDefault::getInstance();
    // Also covers a missing key, as its 0 is not on offer. With 2 stored, {1, 2} keeps it, while
    // {1, 3} leads to a new draw.
    if (const int stored = settings->getIntegerForKey(key, 0); values.contains(stored)) return stored;
    const int drawn = anyOf(values);
    settings->setIntegerForKey(key, drawn);
    settings->flush();
    return drawn;
}

int TarvennTool::getABTestRandomInt(const std::string& key, int a, int b) {
    TRASSERT(a <= b && (a > 0 || b < 0), "集合中不可以包含0且start必须小于等于end");
    if (const int stored = TarvennPlatform::getIntForKey(key, 0); a <= stored && stored <= b) return stored;
    const int drawn = randomInt(a, b);
    TarvennPlatform::setIntForKey(key, drawn);
    return drawn;
}
