/*
 * Composes small bake files in memory and reads them back as a loader has to: readTrailer gives
 * the place of the index, readIndex turns that index into named byte ranges, and parseRecord turns
 * a range into a record. The layout is records first, then the index, then a trailer of fixed
 * size. Later tests cut or damage the bytes and expect an empty result or false.
 */
#include <gtest/gtest.h>

#include "bake/BakeDataFile.h"
#include "bake/VuzSpineBakeProto.pb.h"
#include "support/LogCapture.h"

namespace {

using Record = VuzSpineBakeProto::VuzAnimationBakeModel;

// Fills a record whose parts agree: 3 is the map key, the slotindex and the one draw order entry,
// and the change list has one entry a frame. -32768 and -120 are there to show a sign lost on the
// way.
Record makeRecord(const std::string& name, int frames) {
    Record record;
    record.set_filename("hero");
    record.set_animatename(name);
    record.set_totalbakeframe(frames);
    record.set_minxpos(-120);
    auto& slot = (*record.mutable_slotarr())[3];
    slot.set_slotindex(3);
    auto* pos = slot.mutable_posarray()->add_bakeposarr()->add_pos();
    pos->set_x(-32768);
    pos->set_y(7);
    for (int f = 0; f < frames; ++f) slot.add_framechangearr(0);
    record.mutable_draworderarr()->add_draworders()->add_draworder(3);
    return record;
}

// The span is a view into s, so the string must outlive it and keep its storage; the callers here
// pass named locals.
std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(BakeDataFile, OneRecordStartsTheFileAndTheTrailerNamesItsEnd) {
    const std::string file = bake::composeFile({{"run", makeRecord("run", 4)}});
    const auto index = bake::readIndex(bytes(file));
    ASSERT_TRUE(index);
    ASSERT_EQ(index->size(), 1u);
    const auto range = index->at("run");
    EXPECT_EQ(range.offset, 0u);
    const auto trailer = bake::readTrailer(bytes(file), file.size());
    ASSERT_TRUE(trailer);
    // The only record starts at 0, so its length is also the place where the index begins.
    EXPECT_EQ(trailer->indexOffset, range.length);
    EXPECT_EQ(file.size(), trailer->indexOffset + trailer->indexLength + bake::kTrailerSize);

    Record back;
    ASSERT_TRUE(bake::parseRecord(bytes(file), range, back));
    EXPECT_EQ(back.animatename(), "run");
    EXPECT_EQ(back.minxpos(), -120);
    EXPECT_EQ(back.slotarr().at(3).posarray().bakeposarr(0).pos(0).x(), -32768.f);
}

TEST(BakeDataFile, EveryRecordIsFoundThroughTheIndex) {
    const std::string file = bake::composeFile(
        {{"idle", makeRecord("idle", 2)}, {"run", makeRecord("run", 9)}, {"hit", makeRecord("hit", 1)}});
    const auto index = bake::readIndex(bytes(file));
    ASSERT_TRUE(index);
    for (const auto& [name, frames] : {std::pair{"idle", 2}, {"run", 9}, {"hit", 1}}) {
        Record back;
        ASSERT_TRUE(bake::parseRecord(bytes(file), index->at(name), back)) << name;
        EXPECT_EQ(back.animatename(), name);
        EXPECT_EQ(back.totalbakeframe(), frames);
    }
}

TEST(BakeDataFile, TruncatedFilesGiveNoIndexOrNoRecord) {
    const std::string file = bake::composeFile({{"idle", makeRecord("idle", 2)}, {"run", makeRecord("run", 9)}});
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        support::LogCapture log;
        // A heap copy of exactly the prefix, so that the sanitizer sees any read past it.
        const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(size));
        const auto index = bake::readIndex(prefix);
        if (!index) {
            EXPECT_EQ(log.lines().size(), 1u);
            continue;
        }
        // Cut bytes may still happen to read as a trailer and index. A record may then parse, but
        // it has to be the one named.
        for (const auto& [name, range] : *index) {
            Record back;
            if (bake::parseRecord(prefix, range, back)) {
                EXPECT_EQ(back.animatename(), name);
            }
        }
    }
}

TEST(BakeDataFile, InconsistentRangesAreNeverRead) {
    std::string file = bake::composeFile({{"run", makeRecord("run", 3)}});
    const auto trailer = *bake::readTrailer(bytes(file), file.size());
    {
        // The trailer names an index past the end.
        std::string bad = file;
        bad[bad.size() - 4] = char(0xff);
        support::LogCapture log;
        EXPECT_FALSE(bake::readIndex(bytes(bad)));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        // An index entry that reaches into the index itself is left out.
        VuzSpineBakeProto::BakeDataIndex index;
        auto& info = (*index.mutable_dataindex())["run"];
        info.set_offset(2);
        // Offset 2 plus this length ends two bytes inside the index.
        info.set_length(trailer.indexOffset);
        auto& ok = (*index.mutable_dataindex())["ok"];
        // The offset stays 0, so this range ends exactly where the index starts, which is allowed.
        ok.set_length(trailer.indexOffset);
        const std::string indexBytes = index.SerializeAsString();
        support::LogCapture log;
        const auto parsed = bake::parseIndex(bytes(indexBytes), trailer.indexOffset);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->count("run"), 0u);
        EXPECT_EQ(parsed->count("ok"), 1u);
        EXPECT_EQ(log.count("\"run\""), 1);
    }
    Record back;
    EXPECT_FALSE(bake::parseRecord(bytes(file), {file.size() - 2, 10}, back));
    // Offset plus length wraps round to 1, so a bounds check that simply adds them would let this
    // through.
    EXPECT_FALSE(bake::parseRecord(bytes(file), {~0ull, 2}, back));
}

TEST(BakeDataFile, AStringThatIsNotUtf8RejectsTheWholeRecord) {
    Record record = makeRecord("run", 2);
    record.set_filename("ok");
    std::string data = record.SerializeAsString();
    const auto at = data.find("ok");
    ASSERT_NE(at, std::string::npos);
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 can't continue one. Two bytes replace two, so
    // the length prefixes still hold and only the text is wrong.
    data[at] = char(0xc3);
    data[at + 1] = char(0x28);
    Record back;
    EXPECT_FALSE(bake::parseRecord(bytes(data), back));
    // The 2 frames set above mustn't remain in a refused record.
    EXPECT_EQ(back.totalbakeframe(), 0);
}

TEST(BakeDataFile, AnEmptyFileHasNoIndex) {
    support::LogCapture log;
    EXPECT_FALSE(bake::readIndex({}));
}

}  // namespace
