/*
 * Draws integers and texts from one shared generator, made at first use and moved on by every
 * draw.
 */
#include "tarvenn_sdk/TarVennClass/util/Draws.h"

#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace tarvenn::draws {

std::minstd_rand& generator() {
    static std::minstd_rand instance(std::random_device{}());
    return instance;
}

int between(int a, int b) {
    TRASSERT(b >= a, "----------ERROR:随机值范围不对");
    // The distribution requires a <= b, so a reversed range must return before one is built.
    return b < a ? a : std::uniform_int_distribution(a, b)(generator());
}

std::string text(int length, std::string_view alphabet) {
    std::string result;
    for (int i = 0; i < length; ++i) result += alphabet[generator()() % alphabet.size()];
    return result;
}

}  // namespace tarvenn::draws
