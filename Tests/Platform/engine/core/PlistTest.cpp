#include "engine/core/Plist.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Sandbox.h"

using namespace engine;

TEST(Plist, ReadsWhatItWrites) {
    const Value value = ValueMap{{"a<b", ValueVector{1, 0.1, true, false, " ", "", "泡&"}}, {"empty", ValueMap{}}};
    EXPECT_EQ(plist::parse(plist::write(value)), value);
    EXPECT_EQ(plist::parseRect("{{1, -2.5},{3,4}}"), Rect(1, -2.5f, 3, 4));
    EXPECT_EQ(plist::parsePoint("{1,2,3}"), Vec2());
}

TEST(Plist, ADamagedFileIsNamedOnceAndAMissingOneIsNot) {
    std::string deep = "<plist>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    for (const std::string& text :
         {std::string("<plist><dict><key>a"), std::string("<plist><dict><true/></dict></plist>"), deep + "</plist>"}) {
        support::writeAsset("bad.plist", text);
        const support::LogCapture log;
        EXPECT_TRUE(plist::load("bad.plist").isNull());
        EXPECT_TRUE(plist::load("absent.plist").isNull());
        EXPECT_EQ(log.count("bad.plist"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Value, ConvertsLeniently) {
    EXPECT_EQ(Value("12.9px").asInt(), 12);
    EXPECT_EQ(Value(-2.9f).asInt(), -2);
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(uint8_t{65}).asString(), "65");
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_TRUE(Value(0.5).asBool());
    EXPECT_EQ(Value(ValueVector{1}).asInt(), 0);
    EXPECT_TRUE(Value(1)["key"].isNull());
}
