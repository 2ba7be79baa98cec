/*
 * Builds asset bundles in memory, parses them back, and then either loads assets from them or
 * damages their bytes on purpose. Sample() feeds the round-trip, damage and signature tests
 * through the shared fixture, while the lookup test drives BundleWriter directly. The damage tests
 * patch bytes at computed offsets, so they depend on the layout: a 12-byte header, then a table
 * whose entries each take 2 + path length + 17 bytes. Broken structure has to stop
 * BundleFile::Parse, whereas a broken payload may pass it and has to fail in LoadAsset.
 */
#include "assets/loader/AssetBundle.h"
#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"

#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::tests::TestBundle;
using Resvault::AssetType;
using Resvault::BundleError;
using Resvault::BundleFile;

// Callers rely on entry positions: the round-trip test fills assets[3], and the damage test
// computes its offsets from the path length of assets[0]. Reordering the list means revisiting
// both. The icon has no payload here, so a test that loads it must supply a picture first.
TestBundle Sample()
{
    return {
        .name = "ui",
        .assets = {
            {"Assets/HotfixRes/TextAsset/Cfgs/total.bytes", AssetType::TextAsset, "blob"},
            {"Assets/HotfixRes/Prefab/Panel/Common/AlertUI.prefab", AssetType::Panel,
             R"({"name": "AlertUI"})"},
            {"Assets/HotfixRes/Materials/UI/UIGray.mat", AssetType::Material,
             R"({"shader": "UI/Gray", "renderQueue": 3000, "keywords": ["GRAY"], "floats": {"_Amount": 0.5}})"},
            {"Assets/Sprites/icon.png", AssetType::Texture2D, ""}}};
}

TEST(BundleFile, EntriesRoundTripAndAreFoundByPathOrByAUniqueFileName)
{
    auto sample = Sample();
    // Width and height differ so that swapped dimensions would show up: the texture is checked for
    // width 4 and the sprite for height 2.
    const auto png = dm::tests::SolidPng(4, 2, 0xff0000ff);
    sample.assets[3].bytes.assign(png.begin(), png.end());
    std::string error;
    auto bundle = Resvault::AssetBundle::FromBytes(dm::tests::MakeBundleBytes(sample), "ui", error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->index().Entries().size(), 4u);
    EXPECT_FALSE(bundle->index().IsSigned());
    EXPECT_TRUE(bundle->Contains("total.bytes"));
    EXPECT_TRUE(bundle->Contains("Assets/HotfixRes/TextAsset/Cfgs/total.bytes"));

    auto text = std::dynamic_pointer_cast<Resvault::TextAsset>(
        bundle->LoadAsset("total.bytes", AssetType::TextAsset, error));
    ASSERT_NE(text, nullptr) << error;
    EXPECT_EQ(text->text(), "blob");
    // Compares shared pointers, not contents: a second load, even one asking for Any, has to hand
    // back the object created by the first.
    EXPECT_EQ(bundle->LoadAsset("total.bytes", AssetType::Any, error), text) << "one object per asset";

    auto material = std::dynamic_pointer_cast<Resvault::MaterialAsset>(
        bundle->LoadAsset("UIGray.mat", AssetType::Material, error));
    ASSERT_NE(material, nullptr) << error;
    EXPECT_EQ(material->material()->ShaderName(), "UI/Gray");
    EXPECT_TRUE(material->material()->IsKeywordEnabled("GRAY"));
    EXPECT_EQ(material->material()->GetFloat("_Amount"), 0.5f);

    auto texture = std::dynamic_pointer_cast<Resvault::Texture2DAsset>(
        bundle->LoadAsset("icon.png", AssetType::Texture2D, error));
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->texture()->Width(), 4);
    // The entry is stored as Texture2D, yet the same file name also answers a request for a
    // Sprite, with the rect taken from the picture's size.
    auto sprite = std::dynamic_pointer_cast<Resvault::SpriteAsset>(
        bundle->LoadAsset("icon.png", AssetType::Sprite, error));
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->sprite()->rect.height, 2.0f);

    // A Panel satisfies a request for GameObject, and Form() still reports the stored type, not
    // the requested one.
    auto panel = std::dynamic_pointer_cast<Resvault::TemplateAsset>(
        bundle->LoadAsset("AlertUI.prefab", AssetType::GameObject, error));
    ASSERT_NE(panel, nullptr) << error;
    EXPECT_EQ(panel->Form(), AssetType::Panel);
    EXPECT_EQ(panel->Json()["name"], "AlertUI");

    // The text asset is already loaded at this point, so a wrong type must be refused for a loaded
    // asset too, with both type names in the message.
    EXPECT_EQ(bundle->LoadAsset("total.bytes", AssetType::Material, error), nullptr);
    EXPECT_NE(error.find("is a TextAsset, not a Material"), std::string::npos) << error;

    // The shared pointers held by this test keep the objects' memory alive, which is why they can
    // still be queried after the unload marks them destroyed and drops the text's bytes.
    bundle->Unload(true);
    EXPECT_TRUE(text->IsDestroyed());
    EXPECT_TRUE(text->bytes().empty());
    EXPECT_TRUE(material->IsDestroyed());
}

// Indices follow the order of Add: the numbered files take 0 to 299, and the two x.txt entries
// take 300 and 301. The assertions below break if an Add is inserted earlier.
TEST(BundleFile, ManyEntriesAreFoundByPathAndAFileNameTwoShareIsFoundByPathOnly)
{
    Resvault::BundleWriter writer;
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE(writer.Add("Assets/Many/a" + std::to_string(i) + ".bytes", AssetType::TextAsset, {1}));
    }
    ASSERT_TRUE(writer.Add("Assets/One/x.txt", AssetType::TextAsset, {2}));
    ASSERT_TRUE(writer.Add("Assets/Two/x.txt", AssetType::TextAsset, {3}));
    const auto bytes = *writer.Finish();
    BundleError error;
    const auto file = BundleFile::Parse(bytes, "many", error);
    ASSERT_TRUE(file) << error.Describe();
    for (int i = 0; i < 300; ++i)
    {
        const std::string path = "Assets/Many/a" + std::to_string(i) + ".bytes";
        EXPECT_EQ(file->IndexOf(path), i);
        EXPECT_EQ(file->IndexOf("a" + std::to_string(i) + ".bytes"), i) << "a unique file name";
    }
    EXPECT_EQ(file->IndexOf("Assets/Two/x.txt"), 301);
    EXPECT_EQ(file->IndexOf("x.txt"), -1) << "two entries share it";
    // Numbering stops at a299, so this name is just past the last one; a miss gives nullptr from
    // Find and -1 from IndexOf.
    EXPECT_EQ(file->Find("a300.bytes"), nullptr);
    EXPECT_EQ(file->IndexOf(""), -1);
    const BundleFile copy = *file;
    EXPECT_EQ(copy.IndexOf("Assets/One/x.txt"), 300) << "a copy indexes its own names";

    // Two entries with one path: the second name made equal to the first.
    Resvault::BundleWriter twice;
    // BundleWriter::Add refuses a repeated name, so a bundle with duplicates can be made only by
    // patching finished bytes. Both paths have the same length, which lets one byte turn the
    // second into the first without moving anything.
    ASSERT_TRUE(twice.Add("Assets/x.txt", AssetType::TextAsset, {1}));
    ASSERT_TRUE(twice.Add("Assets/y.txt", AssetType::TextAsset, {2}));
    auto same = *twice.Finish();
    // Skips the 12-byte header, the first entry (2 for the name length, 12 for "Assets/x.txt", 17
    // of fixed fields), the second entry's name length and "Assets/": 12 + 31 + 2 + 7 = 52. The
    // assertion below guards this sum against a layout change.
    const std::size_t second = 12 + (2 + 12 + 17) + 2 + 7;
    ASSERT_EQ(same[second], 'y');
    same[second] = 'x';
    EXPECT_FALSE(BundleFile::Parse(same, "twice", error));
    EXPECT_NE(error.Describe().find("two entries share one name"), std::string::npos) << error.Describe();
    Resvault::BundleWriter none;
    // A bundle with no entries is valid; lookups in it simply miss.
    const auto empty = BundleFile::Parse(*none.Finish(), "none", error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->IndexOf("x.txt"), -1);
}

TEST(BundleFile, EveryTruncationOrOutOfRangeFieldIsRefused)
{
    const auto bytes = dm::tests::MakeBundleBytes(Sample());
    BundleError error;
    ASSERT_TRUE(BundleFile::Parse(bytes, "ui", error));
    // Starts at the header size and adds each entry's size, ending at the first byte after the
    // table. The sum must match the writer's layout, since the cuts below and the last payload
    // offset tried further down both use it.
    std::size_t tableEnd = 12;
    for (const auto& a : Sample().assets)
    {
        tableEnd += 2 + a.path.size() + 17;
    }
    // Cuts at every length from 0 to tableEnd - 1, so each prefix lacks at least the table's last
    // byte. The bundle name must be in the error even when there are no bytes to read.
    for (std::size_t cut = 0; cut < tableEnd; ++cut)
    {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(BundleFile::Parse(part, "ui", error)) << "cut at " << cut;
        EXPECT_EQ(error.bundle, "ui");
    }
    struct Case
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        const char* field;
    };
    // Each row overwrites one byte of a valid bundle and names the field that must be blamed. The
    // last two rows start from the end of the first path: the type byte comes right after it, then
    // eight offset bytes, so + 8 hits the highest one and 0x7f there makes the offset enormous.
    const std::vector<Case> cases = {
        {"magic", 0, 'X', "magic"},
        {"version", 4, 9, "version"},
        {"unknown flag", 6, 4, "flags"},
        {"signed flag without a signature", 6, 1, "signature"},
        {"entry count", 11, 0x7f, "entries"},
        {"name length zero", 12, 0, "entries[0].name"},
        {"type", 12 + 2 + Sample().assets[0].path.size(), 99, "entries[0].type"},
        {"payload offset past the end", 12 + 2 + Sample().assets[0].path.size() + 8, 0x7f,
         "entries[0].offset"},
    };
    for (const Case& c : cases)
    {
        auto bad = bytes;
        bad[c.at] = c.value;
        // The name length spans bytes 12 and 13, and the table can express only one byte, so the
        // second is cleared here.
        if (std::string(c.what) == "name length zero")
        {
            bad[13] = 0;
        }
        EXPECT_FALSE(BundleFile::Parse(bad, "ui", error)) << c.what;
        EXPECT_EQ(error.field, c.field) << c.what << ": " << error.Describe();
    }
    // A payload lies after the entry table: one that points into the header or the table would hand
    // out bytes of the file's own structure as an asset.
    const std::size_t offsetAt = 12 + 2 + Sample().assets[0].path.size() + 1;
    // The values are the first and last header bytes, the first table byte and the last table
    // byte, so both edges of each region are tried. The constants are spelled as uint64_t because
    // a braced list in a range-for must deduce a single type.
    for (const std::uint64_t inside : {std::uint64_t{0}, std::uint64_t{11}, std::uint64_t{12}, tableEnd - 1})
    {
        auto bad = bytes;
        for (std::size_t i = 0; i < 8; ++i)
        {
            // Writes the offset lowest byte first; 12, for instance, becomes 0c followed by seven
            // zero bytes.
            bad[offsetAt + i] = static_cast<std::uint8_t>(inside >> (8 * i));
        }
        EXPECT_FALSE(BundleFile::Parse(bad, "ui", error)) << "payload at " << inside;
        EXPECT_EQ(error.field, "entries[0].offset") << inside << ": " << error.Describe();
    }
    Resvault::BundleWriter writer;
    // An empty payload is accepted; the two refusals below are about the name, which must be
    // unique and not empty.
    EXPECT_TRUE(writer.Add("a", AssetType::TextAsset, {}));
    EXPECT_FALSE(writer.Add("a", AssetType::TextAsset, {})) << "names are unique";
    EXPECT_FALSE(writer.Add("", AssetType::TextAsset, {}));
}

TEST(BundleFile, ASignatureCoversEveryByteBeforeIt)
{
    auto sample = Sample();
    sample.signer = dm::tests::PublisherKey();
    auto bytes = dm::tests::MakeBundleBytes(sample);
    BundleError error;
    auto file = BundleFile::Parse(bytes, "ui", error);
    ASSERT_TRUE(file) << error.Describe();
    ASSERT_TRUE(file->IsSigned());
    // The signature sits in a fixed-size trailer, and everything before it, header and table
    // included, is what gets signed.
    EXPECT_EQ(file->SignedLength(), bytes.size() - BundleFile::kTrailerBytes);
    EXPECT_TRUE(Resvault::PublisherSignature::Verify(std::span(bytes).first(file->SignedLength()),
                                                     file->Signature(bytes)));
    // Flips one bit in the last signed byte, the edge most easily lost to an off-by-one length.
    // The size is unchanged, so the lengths parsed earlier still apply.
    bytes[file->SignedLength() - 1] ^= 1;
    EXPECT_FALSE(Resvault::PublisherSignature::Verify(std::span(bytes).first(file->SignedLength()),
                                                      file->Signature(bytes)));
    EXPECT_FALSE(Resvault::PublisherSignature::Verify(bytes, {}));
}

TEST(BundleFile, MalformedAssetsFailWithTheirNameInsteadOfLoading)
{
    struct Case
    {
        AssetType type;
        const char* bytes;
        const char* message;
    };
    // Any lets the stored type choose how the payload is read, so each row reaches the checks of
    // its own type. Messages are matched as substrings.
    const std::vector<Case> cases = {
        {AssetType::GameObject, "{\"name\": ", "not valid JSON"},
        {AssetType::GameObject, "[1, 2]", "expected a template object"},
        {AssetType::Material, "{\"renderQueue\": 1}", "shader"},
        {AssetType::Material, "{\"shader\": \"s\", \"floats\": {\"a\": \"x\"}}", "floats.a: bad value"},
        {AssetType::Texture2D, "not a png", "cannot read picture"},
        {AssetType::SpriteAtlas, "\xff\xff\0\0", "atlas payload shorter than its JSON"},
        {AssetType::Scene, "{}", "scene request"},
    };
    for (const Case& c : cases)
    {
        TestBundle b{.name = "bad", .assets = {{"Assets/x/thing", c.type, c.bytes}}};
        std::string error;
        auto bundle = Resvault::AssetBundle::FromBytes(dm::tests::MakeBundleBytes(b), "bad", error);
        // Opening has to succeed here: payload contents are not judged until the asset is
        // requested.
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->LoadAsset("thing", AssetType::Any, error), nullptr) << c.message;
        // The request uses the short name "thing", but the error must give the full path.
        EXPECT_NE(error.find("Assets/x/thing"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
