/*
 * Checks URL escaping both ways, with an explicit length that keeps the trailing zero byte.
 */
#include "engine_ext/util/UrlEncodeHelper.h"

#include <gtest/gtest.h>

TEST(UrlEncodeHelper, EscapesAllButUnreservedBytes) {
    const std::string text("aZ9-_.~ +泡\0", 13);
    EXPECT_EQ(UrlEncodeHelper::url_encode(text), "aZ9-_.~+%2B%E6%B3%A1%00");
    EXPECT_EQ(UrlEncodeHelper::url_decode("aZ9-_.~+%2b%e6%B3%A1%00"), text);
    // The bad digit G counts as 0, giving byte 1; the cut-off %2 stays.
    EXPECT_EQ(UrlEncodeHelper::url_decode("%G1 5%2"), "\x01 5%2");
}
