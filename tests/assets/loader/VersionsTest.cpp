/*
 * Checks the manifest's binary form by writing it, reading it back and feeding the reader damaged
 * input. Sample() gives a manifest with all lists filled for the round-trip and truncation tests,
 * while Hex() turns a readable dump into the exact bytes the worked example must produce.
 * Deserialize has to consume its input exactly, and on failure it reports the field and offset
 * where it stopped. The remaining tests cover lookups by name and the rules for comparing bundles.
 */
#include "assets/loader/Versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Resvault::BundleRef;
using Resvault::ManifestError;
using Resvault::Versions;

// Reads two digits at a time and skips spaces and bars between pairs, so a dump can be grouped by
// field. A single character left at the end is ignored, and stoi throws on a pair that does not
// start with a hex digit.
std::vector<std::uint8_t> Hex(std::string_view text)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size();)
    {
        if (text[i] == ' ' || text[i] == '|')
        {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

Versions Sample()
{
    Versions v;
    v.ver = "1.2.3";
    // Other names here fit a one-byte length; 200 exceeds 127, the most that seven bits can hold,
    // so this one exercises the longer form.
    v.dirs = {"Assets/HotfixRes/Prefab/Entity", std::string(200, 'd')};  // a long name takes a 2-byte length
    v.activeVariants = {"ui.hd"};
    v.bundles = {{.name = "entity",
                  .children = {1},
                  .len = 4096,
                  .hash = std::string(64, 'a'),
                  .crc = "0A1B2C3D",
                  .location = 1},
                 {.name = "shared", .children = {}, .len = 10, .hash = "", .crc = "ffffffff", .location = 0}};
    // Ids are not part of the written bytes; a reader assigns them from list positions, and
    // setting it by hand gives this manifest the same numbering.
    v.bundles[1].id = 1;
    v.assets = {{"Player.prefab", 0, 0}, {"loose.bytes", -1, 1}};
    v.patches = {{"base", {0, 1}}, {"", {}}};
    v.Reindex();
    return v;
}

TEST(Versions, TheWorkedExampleIsWrittenAndReadByteForByte)
{
    Versions v;
    v.ver = "1.0.3";
    v.bundles = {{.name = "a", .len = 5, .hash = "h", .crc = "c", .location = 1}};
    // Groups in order: the version with its length, three empty lists, a bundle count of 1, then
    // that bundle's location, 8-byte length, name, hash, crc and child count, and last the patch
    // count. That is 6 + 12 + 4 + 1 + 8 + 6 + 4 + 4 = 45 bytes, numbers lowest byte first.
    const auto expected =
        Hex("05 31 2E 30 2E 33 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 01 00 00 00 | 01 | "
            "05 00 00 00 00 00 00 00 | 01 61 | 01 68 | 01 63 | 00 00 00 00 | 00 00 00 00");
    ASSERT_EQ(expected.size(), 45u);
    EXPECT_EQ(v.Serialize(), expected);
    ManifestError error;
    const auto read = Versions::Deserialize(expected, false, error);
    ASSERT_TRUE(read) << error.Describe();
    EXPECT_EQ(read->ver, "1.0.3");
    ASSERT_EQ(read->bundles.size(), 1u);
    EXPECT_EQ(read->bundles[0].ToString(), "id=0, name=a, len=5, location=1 hash=h, crc=c, children=");
}

TEST(Versions, EveryFieldRoundTripsAndIdsFollowPositions)
{
    const Versions v = Sample();
    ManifestError error;
    const auto read = Versions::Deserialize(v.Serialize(), false, error);
    ASSERT_TRUE(read) << error.Describe();
    // Comparing the bytes of a second write covers every serialized field at once; the checks
    // after it cover what is derived on reading, such as ids, full paths and patch lookups.
    EXPECT_EQ(read->Serialize(), v.Serialize());
    EXPECT_EQ(read->dirs[1].size(), 200u);
    EXPECT_EQ(read->bundles[1].id, 1);
    EXPECT_EQ(read->bundles[1].location, 0);
    EXPECT_EQ(read->AssetPath(read->assets[0]), "Assets/HotfixRes/Prefab/Entity/Player.prefab");
    EXPECT_EQ(read->GetFiles("base").size(), 2u);
    EXPECT_TRUE(read->GetFiles("missing").empty());
    // Of the two bundles only "entity" has location 1, so only it counts as shipped in the build.
    ASSERT_EQ(read->GetFilesInBuild().size(), 1u);
    EXPECT_EQ(read->GetFilesInBuild()[0]->name, "entity");
    EXPECT_EQ(read->ToString().substr(0, 40), "ver:\n1.2.3\nactiveVariants:\nui.hd\ndirs:\nA");
}

TEST(Versions, ReadAsOutsideEveryBundleIsInsideThePackage)
{
    ManifestError error;
    // The same bytes as in the round trip, but with the flag set: "shared", stored with location
    // 0, is now counted as well.
    const auto read = Versions::Deserialize(Sample().Serialize(), true, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetFilesInBuild().size(), 2u);
}

TEST(Versions, EveryTruncationIsRefusedWithTheFieldAndOffset)
{
    const auto bytes = Sample().Serialize();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        ManifestError error;
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Versions::Deserialize(part, false, error)) << "cut at " << cut;
        EXPECT_FALSE(error.field.empty());
        // The reported offset may not point beyond the bytes that were supplied.
        EXPECT_LE(error.offset, cut);
    }
    ManifestError error;
    // One surplus byte is refused too, so the format cannot be extended by appending data that
    // older readers would skip.
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(Versions::Deserialize(longer, false, error));
    EXPECT_EQ(error.field, "end");
}

TEST(Versions, HostileCountsAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* field;
    };
    // Strings with embedded zero bytes need the explicit length, or construction would stop at the
    // first one. The leading zero is an empty version, which puts the folder count next: ff ff ff
    // 7f is 2147483647 and four ff bytes are -1. The asset row claims 2 entries with 9 bytes left.
    // Splitting "\x7f" from "abc" matters because a hex escape would swallow those letters as
    // digits.
    const std::vector<Case> cases = {
        {"huge folder count", std::string("\x00\xff\xff\xff\x7f", 5), "dirs"},
        {"negative folder count", std::string("\x00\xff\xff\xff\xff", 5), "dirs"},
        {"asset count past the bytes left",
         std::string("\x00\0\0\0\0\0\0\0\0\x02\0\0\0"
                     "abcdefghi",
                     22),
         "assets"},
        {"text length past the end",
         std::string("\x7f"
                     "abc",
                     4),
         "ver"},
        {"text length of six bytes", std::string("\xff\xff\xff\xff\xff\x01", 6), "ver"},
        {"text length above 2^31", std::string("\xff\xff\xff\xff\x0f", 5), "ver"},
    };
    for (const Case& c : cases)
    {
        ManifestError error;
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_FALSE(Versions::Deserialize(bytes, false, error)) << c.what;
        EXPECT_EQ(error.field, c.field) << c.what << ": " << error.Describe();
    }
}

TEST(Versions, TheLaterOfTwoSameNamedBundlesIsFoundAndBothStay)
{
    Versions v;
    // Duplicate names are legal in a manifest, unlike in a bundle's entry table: both stay in the
    // list, and lookup by name gives the later one, here the one with length 2.
    v.bundles = {{.name = "x", .len = 1, .crc = "1"}, {.name = "x", .len = 2, .crc = "2"}};
    ManifestError error;
    const auto read = Versions::Deserialize(v.Serialize(), false, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bundles.size(), 2u);
    EXPECT_EQ(read->GetBundle("x")->len, 2);
    EXPECT_EQ(read->GetBundle("y"), nullptr);
}

TEST(Versions, BundleEqualityComparesNameLengthLocationAndCrcIgnoringCase)
{
    const BundleRef base{
        .name = "b", .children = {1}, .len = 7, .hash = "h1", .crc = "abcdef01", .location = 1};
    struct Case
    {
        const char* what;
        BundleRef other;
        bool equal;
        bool equalIgnoringLocation;
    };
    // The base has a child and a hash that most rows leave out, so those rows also show that
    // neither takes part in the comparison. Letter case is ignored for the crc but not for the
    // name.
    const std::vector<Case> cases = {
        {"only the hash differs",
         {.name = "b", .len = 7, .hash = "h2", .crc = "abcdef01", .location = 1},
         true,
         true},
        {"crc in upper case", {.name = "b", .len = 7, .crc = "ABCDEF01", .location = 1}, true, true},
        {"children differ",
         {.name = "b", .children = {}, .len = 7, .crc = "abcdef01", .location = 1},
         true,
         true},
        {"location differs", {.name = "b", .len = 7, .crc = "abcdef01", .location = 0}, false, true},
        {"length differs", {.name = "b", .len = 8, .crc = "abcdef01", .location = 1}, false, false},
        {"crc differs", {.name = "b", .len = 7, .crc = "abcdef02", .location = 1}, false, false},
        {"name in upper case", {.name = "B", .len = 7, .crc = "abcdef01", .location = 1}, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(base.Equals(c.other), c.equal) << c.what;
        // Passing true drops only the location from the comparison, so the two expectations differ
        // in just one row.
        EXPECT_EQ(base.Equals(c.other, true), c.equalIgnoringLocation) << c.what;
    }
}

}  // namespace
