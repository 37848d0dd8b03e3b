/*
 * Feeds records of wire-format bytes to base::wholeFieldsPrefix() and checks the length of the
 * prefix it returns. A callback sees each whole field, tag included, and may refuse it. The count
 * must stop before the first field that is cut short, malformed or refused, so a damaged tail
 * costs nothing that came before it.
 */
#include "base/WireFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(WireFields, AreKeptUpToTheFirstThatIsNotWhole) {
    // Two whole fields, 1 = 150 and 2 = "ab", then each kind of fault.
    const std::string whole =
        "\x08\x96\x01\x12\x02"
        "ab";
    // A tag byte holds the field number times 8 plus the wire type: 0x2d is 45, so field 5 of type
    // 5, a fixed32 that needs four bytes. The literals are split after an escape because \x takes
    // in every hex digit that follows, and the s suffix keeps the leading zero byte.
    const struct {
        std::string tail;
        const char* fault;
    } cases[] = {
        {"", "none"},
        {"\x18\x96", "a varint cut short"},
        {"\x18\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", "a varint of eleven bytes"},
        {"\x21"
         "1234567",
         "a fixed64 cut short"},
        {"\x2d"
         "123",
         "a fixed32 cut short"},
        {"\x32\x05"
         "abc",
         "a length past the end"},
        {"\x32\xff\xff\xff\xff\x0f", "a length past any record"},
        {"\x00\x01"s, "field number 0"},
        {"\x33\x34", "a group"},
        {"\x37\x01", "no wire type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        std::vector<std::string> seen;
        const auto all = [&seen](std::string_view field) {
            seen.emplace_back(field);
            return true;
        };
        EXPECT_EQ(base::wholeFieldsPrefix(whole + c.tail, all), whole.size());
        EXPECT_EQ(seen, (std::vector<std::string>{"\x08\x96\x01",
                                                  "\x12\x02"
                                                  "ab"}));
    }
    // Whole fields after one that does not decode are not kept either.
    const auto notTheSecond = [](std::string_view field) { return field[0] != '\x12'; };
    // The refused field starts at byte 3, so the third field is dropped although it is whole.
    EXPECT_EQ(base::wholeFieldsPrefix(whole + "\x08\x01", notTheSecond), 3u);
    EXPECT_EQ(base::wholeFieldsPrefix("\x21"
                                      "12345678"
                                      "\x2d"
                                      "1234",
                                      [](auto) { return true; }),
              14u);
}

}  // namespace
