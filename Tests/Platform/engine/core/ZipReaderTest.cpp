/*
 * Writes small archives and checks that a reader lists, reads and extracts their entries, and that
 * a wrong password, damaged bytes or a name leading out of the target folder makes it fail.
 */
#include "engine/core/ZipReader.h"

#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/Sandbox.h"
#include "support/Zip.h"

using engine::ZipReader;
using support::scratchFolder;
using support::zipOf;

TEST(ZipReader, WalksInArchiveOrderAndNeedsThePassword) {
    const auto file =
        support::writeFile(scratchFolder() / "a.zip", zipOf({{"z", "last"}, {"泡/", ""}, {"泡/a", "first"}}, "secret"));
    auto reader = ZipReader::fromFile(file, "secret");
    ASSERT_EQ(reader.entries().size(), 3u);
    EXPECT_EQ(reader.read(reader.entries()[0]), "last");
    EXPECT_TRUE(reader.entries()[1].isFolder());
    EXPECT_TRUE(reader.extractAll(scratchFolder() / "out"));
    EXPECT_EQ(base::readFile(scratchFolder() / "out/泡/a"), "first");

    auto locked = ZipReader::fromFile(file, "wrong");
    // A wrong password shows only here: the archive still opens and finds its entry.
    EXPECT_FALSE(locked.read(*locked.find("z")));
}

TEST(ZipReader, WritesNothingForBadArchivesOrEscapingNames) {
    std::string corrupt = zipOf({{"a", "payload"}});
    // Found as plain text, since the entry is stored uncompressed; the changed byte no longer
    // matches the entry's checksum.
    corrupt[corrupt.find("payload")] = 'P';
    for (const std::string& bytes : {std::string(), std::string("junk"), corrupt, zipOf({{"../escaped", "x"}}),
                                     zipOf({{(scratchFolder() / "escaped").string(), "x"}})}) {
        EXPECT_FALSE(ZipReader::fromBytes(bytes).extractAll(scratchFolder() / "out"));
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratchFolder()))
        EXPECT_TRUE(entry.is_directory());
    EXPECT_FALSE(ZipReader::fromFile("absent.zip").isOpen());
}
