/*
 * Text is parsed into lists, sets, maps and pairs of variables, then compared directly or after
 * toString has joined it again. parseTo adds to what a container holds, so the starting values
 * show what is kept or replaced.
 */
#include "bubble_sdk/Utils/BsStrUtils.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Pair;

TEST(BsStrUtils, ListsKeepEmptyPiecesAndWhatTheyHeld) {
    std::vector<int> ints{9};
    BsStrUtils::parseTo("", ints, ',');
    BsStrUtils::parseTo(", -5x,", ints, ',');
    EXPECT_THAT(ints, ElementsAre(9, 0, -5, 0));
    EXPECT_EQ(BsStrUtils::toString(ints, ';'), "9;0;-5;0");

    // A list of floats holds whole numbers, each cut toward zero; a map of floats keeps the fraction.
    std::vector<float> floats;
    BsStrUtils::parseTo("2.75,-1.5,,0.5,1e3", floats, ',');
    EXPECT_THAT(floats, ElementsAre(2.0f, -1.0f, 0.0f, 0.0f, 1000.0f));
    std::map<std::string, float> named;
    BsStrUtils::parseTo("a:0.5", named, ',', ':');
    EXPECT_THAT(named, ElementsAre(Pair("a", 0.5f)));

    std::set<std::string> words;
    BsStrUtils::parseTo("b|a|b|", words, '|');
    EXPECT_EQ(BsStrUtils::toString(words, ','), ",a,b");
}

TEST(BsStrUtils, PairsSplitAtTheFirstSeparator) {
    int first = 1;
    int second = 1;
    EXPECT_FALSE(BsStrUtils::parseTo("3", first, second, ':'));
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(BsStrUtils::parseTo("3:", first, second, ':'));
    EXPECT_THAT(std::pair(first, second), Pair(3, 0));

    std::map<int, int> counts{{1, 4}};
    // The empty piece and the 8 have no separator and are skipped. A later pair replaces an
    // earlier one: 1 goes from 4 to 2 to -9, since 1--9 splits at its first dash.
    BsStrUtils::parseTo("2-7;1-2;;8;1--9", counts, ';', '-');
    EXPECT_EQ(BsStrUtils::toString(counts, ';', ':'), "1:-9;2:7");

    std::map<std::string, std::string> texts;
    BsStrUtils::parseTo("a:b:c;d", texts, ';', ':');
    EXPECT_THAT(texts, ElementsAre(Pair("a", "b:c")));
}
