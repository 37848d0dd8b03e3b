#include "host/Desktop.h"

#include <gtest/gtest.h>

namespace {

TEST(Desktop, HandsTheBoxEachLineShapedAndInVisualOrder) {
    const struct {
        const char* text;
        const char* handed;
    } cases[] = {
        {"A new version is available.", "A new version is available."},
        {"游戏需要关闭，请重新启动。", "游戏需要关闭，请重新启动。"},
        // Teh hah dal yeh theh: joined where the letters join, the first read on the right.
        {"\u062A\u062D\u062F\u064A\u062B", "\uFE9A\uFEF3\uFEAA\uFEA4\uFE97"},
        // Lam and alef become one letter.
        {"\u0644\u0627", "\uFEFB"},
        // Each line takes its own direction, and digits and Latin keep their order inside a right-to-left one.
        {"ab \u0628\n\u0628\u0628 12 abc", "ab \uFE8F\nabc 12 \uFE90\uFE91"},
        {"a\n\n\u0628\u0628\n", "a\n\n\uFE90\uFE91\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host::desktop::inBoxOrder(c.text), c.handed);
    }
}

}  // namespace
