/*
 * Packs a small source tree into bundles and reads the result back with the same classes the
 * loader uses, so writer and reader are checked against each other. The fixture writes the
 * sources, PackTree scans and packs them into the out folder, and the tests inspect the manifest,
 * signatures, generated lookup tables and atlas index there. Later tests damage the packed files
 * or the sources and expect each fault to be named with its file. Scan and Pack report errors in
 * separate lists, and a test has to look at both.
 */
#include "core/crypto/Digest.h"

#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/ResUtil.h"
#include "assets/pack/ContentPacker.h"
#include "assets/update/Utility.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using dm::assets::pack::ContentPacker;
using dm::assets::pack::ContentTree;
using dm::assets::pack::ContentVerifier;
using Resvault::AssetType;

class ContentPackerTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        const auto png = dm::tests::SolidPng(8, 8, 0xff00ffff);
        // Player names HatCrown, which lies in another folder and so in another bundle. This is
        // the reference from which the manifest's dependency between templates is expected.
        Put(root_ / "src/assets/HotfixRes/Prefab/Entity/Player.prefab",
            R"({"name": "Player", "components": [], "hat": "Assets/HotfixRes/Prefab/Other/HatCrown.prefab"})");
        Put(root_ / "src/assets/HotfixRes/Prefab/Other/HatCrown.prefab", R"({"name": "HatCrown"})");
        Put(root_ / "src/assets/HotfixRes/TextAsset/Dll/hvmhf.bytes", "module bytes");
        Put(root_ / "src/assets/HotfixRes/Audio/bgm/audio_bgm_ui_home_1.mp3", "ID3");
        Put(root_ / "src/assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno", R"({"objects": []})");
        // A panel is written as interface source and packed as a prefab under Panel. Its sprite
        // common/dot names atlas and sprite together, which ties it to the atlas written next.
        Put(root_ / "src/ui/Common/RedPoint.json",
            R"({"name": "RedPoint", "widgets": [{"kind": "Image", "sprite": "common/dot"}]})");
        Put(root_ / "src/ui/Atlases/common.json",
            R"({"texture": "common.png", "sprites": [{"name": "dot", "rect": [0, 0, 4, 4]}]})");
        Put(root_ / "src/ui/Atlases/common.png", std::string(png.begin(), png.end()));
        Put(root_ / "src/ui/Terms/en.json", R"({"OK": "OK"})");
        Put(root_ / "src/ui/Prefabs/HotfixLoadingUI.json", R"({"name": "HotfixLoadingUI"})");
        // The battle's art lies outside the atlas folder; it is loaded by its own path.
        Put(root_ / "src/assets/HotfixRes/Art/Battle.spriteatlas",
            R"({"texture": "Battle.png", "sprites": [{"name": "slime", "rect": [0, 0, 4, 4]}]})");
        Put(root_ / "src/assets/HotfixRes/Art/Battle.png", std::string(png.begin(), png.end()));
    }

    // Scan errors are checked here, but pack errors stay in the result for the caller to look at.
    // The output folder is the same for every call, so a second pack in one test writes over the
    // first.
    dm::assets::pack::PackResult PackTree(const std::string& version = "1.2.3")
    {
        std::vector<std::string> errors;
        auto items = ContentTree::Scan(root_ / "src", errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return ContentPacker::Pack(std::move(items), root_ / "out", {version, dm::tests::PublisherKey()});
    }
    // The packed bundle of the generated tables, and the lookup tables in it (null when missing).
    std::shared_ptr<Resvault::AssetBundle> Cfgs() const
    {
        std::string why;
        // By the folder rule TextAsset/Cfgs becomes textasset_cfgs. SetUp writes no file into that
        // folder, so what the bundle holds was generated by the packer.
        auto cfgs =
            Resvault::AssetBundle::FromBytes(dm::tests::ReadFile(root_ / "out/textasset_cfgs"), "cfgs", why);
        EXPECT_NE(cfgs, nullptr) << why;
        return cfgs;
    }
    // Should the table be missing or not be text, the expectation records the reason and an empty
    // object is returned, so nothing is parsed from a null asset.
    static nlohmann::json Tables(Resvault::AssetBundle& cfgs)
    {
        std::string why;
        auto table = std::dynamic_pointer_cast<Resvault::TextAsset>(
            cfgs.LoadAsset("lookuptable.bytes", AssetType::TextAsset, why));
        EXPECT_NE(table, nullptr) << why;
        return table ? nlohmann::json::parse(table->text()) : nlohmann::json::object();
    }
};

TEST_F(ContentPackerTest, TheManifestListsEveryBundleWithItsLengthChecksumsAndDependencies)
{
    const auto result = PackTree();
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const auto bytes = dm::tests::ReadFile(root_ / "out/Versions.bundle");
    // The signature covers the manifest file byte for byte, so it is checked on the raw bytes
    // before they are parsed.
    EXPECT_TRUE(
        Resvault::PublisherSignature::Verify(bytes, dm::tests::ReadFile(root_ / "out/Versions.bundle.sig")));
    Resvault::ManifestError error;
    const auto v = Resvault::Versions::Deserialize(bytes, false, error);
    ASSERT_TRUE(v) << error.Describe();
    // Writing the parsed manifest again must give the file back, which shows that reading loses,
    // adds or reorders nothing.
    EXPECT_EQ(v->Serialize(), bytes) << "the file is exactly the manifest's layout";
    EXPECT_EQ(v->ver, "1.2.3");
    for (const auto& b : v->bundles)
    {
        // Length and both checksums are recomputed from the file on disk, so they describe the
        // finished bundle including anything the packer added while signing it.
        const auto file = dm::tests::ReadFile(root_ / "out" / b.name);
        EXPECT_EQ(b.len, static_cast<std::int64_t>(file.size())) << b.name;
        EXPECT_EQ(b.crc, Resvault::Utility::GetCRC32Hash(file)) << b.name;
        EXPECT_EQ(b.hash, dm::core::Digest::Hex(dm::core::Digest::Sha256(file))) << b.name;
        EXPECT_EQ(b.location, 1);
    }
    const auto* entity = v->GetBundle("prefab_entity");
    ASSERT_NE(entity, nullptr);
    // Children are positions in the manifest's bundle list, not names, and have to be resolved
    // through that same list. Reordering the bundles without rewriting these numbers would point
    // them elsewhere.
    ASSERT_EQ(entity->children.size(), 1u);
    EXPECT_EQ(v->bundles[static_cast<std::size_t>(entity->children[0])].name, "prefab_other")
        << "a template depends on the bundle of a template it names";
    const auto* panels = v->GetBundle("prefab_panel");
    ASSERT_EQ(panels->children.size(), 1u);
    EXPECT_EQ(v->bundles[static_cast<std::size_t>(panels->children[0])].name, "spriteatlas")
        << "a panel depends on the atlas of its sprites";
    EXPECT_EQ(ContentVerifier::Verify(root_ / "out").problems, std::vector<std::string>{});

    // Comparing manifests is enough to compare the bundles too, because the manifest holds the
    // SHA-256 of each one.
    EXPECT_EQ(PackTree().manifest.Serialize(), bytes) << "the same content gives the same bytes";
}

TEST_F(ContentPackerTest, BundlesFollowTheFolderRule)
{
    struct Case
    {
        const char* path;
        const char* bundle;
    };
    // Assets and HotfixRes are dropped, at most two of the remaining folders are kept, and these
    // are lowercased and joined with an underscore. Prefab/Panel/Common/X.prefab gives
    // prefab_panel, Scene/GameScene.kerno has one folder and gives scene, and a file directly in
    // Assets goes to root.
    for (const Case& c : std::vector<Case>{{"Assets/HotfixRes/Prefab/Panel/Common/X.prefab", "prefab_panel"},
                                           {"Assets/HotfixRes/Scene/GameScene.kerno", "scene"},
                                           {"Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno", "scene_pve"},
                                           {"Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes", "textasset_dll"},
                                           {"Assets/SpriteAtlas/CommonAtlas.spriteatlas", "spriteatlas"},
                                           {"Assets/Sprites/Bg/hero run.png", "sprites_bg"},
                                           {"Assets/top.bytes", "root"}})
    {
        EXPECT_EQ(ContentPacker::BundleOf(c.path), c.bundle) << c.path;
    }
}

TEST_F(ContentPackerTest, CodeIsSignedAndTheGeneratedTablesAndIndexRead)
{
    const auto result = PackTree();
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const auto code = dm::tests::ReadFile(root_ / "out/textasset_dll");
    Resvault::BundleError error;
    const auto file = Resvault::BundleFile::Parse(code, "textasset_dll", error);
    ASSERT_TRUE(file);
    // Code is signed twice: the bundle as a whole, and the module inside it through a separate
    // entry with .sig before the extension.
    EXPECT_TRUE(file->IsSigned());
    const auto* sig = file->Find("Assets/HotfixRes/TextAsset/Dll/hvmhf.sig.bytes");
    ASSERT_NE(sig, nullptr) << "the module's own signature travels beside it";
    const std::string module = "module bytes";
    // The entry's offset counts from the start of the bundle file, so the signature can be cut
    // straight out of the raw bytes. It is checked against the module's own content, not against
    // the bundle.
    EXPECT_TRUE(Resvault::PublisherSignature::Verify(
        std::span(reinterpret_cast<const std::uint8_t*>(module.data()), module.size()),
        std::span(code).subspan(static_cast<std::size_t>(sig->offset),
                                static_cast<std::size_t>(sig->length))));

    std::string why;
    auto cfgs = Cfgs();
    ASSERT_NE(cfgs, nullptr);
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "ILLookupTable");
    // This fixture does not reset the static lookup classes, so the test clears them before and
    // after use. Rows left from elsewhere would be refused as duplicates and spoil the count.
    ILLookupTable::Clear();
    const auto tables = Tables(*cfgs);
    // Init counts the rows it accepts, so equality with the sum over all seven tables means that
    // the packer produced none that the lookup refuses.
    EXPECT_EQ(ILLookupTable::Init(tables), tables["prefab"].size() + tables["panels"].size() +
                                               tables["sound"].size() + tables["scene"].size() +
                                               tables["textasset"].size() + tables["atlas"].size() +
                                               tables["anim"].size())
        << "every generated row follows its table's rule";
    EXPECT_EQ(ILLookupTable::GetPanelsPath("Common/RedPoint"), ILLookupTable::GetPrefabPath("RedPoint"));
    EXPECT_EQ(ILLookupTable::GetSoundPath("audio_bgm_ui_home_1"),
              "Assets/HotfixRes/Audio/bgm/audio_bgm_ui_home_1.mp3");
    EXPECT_EQ(ILLookupTable::GetScenePath("Leve_1_001"), "Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno");
    EXPECT_EQ(ILLookupTable::GetTextAssetPath("hvmhf"), "Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes");
    // The atlas source under ui/Atlases is packed into the project's atlas folder, with its file
    // name as the key.
    EXPECT_EQ(ILLookupTable::GetAtlasPath("common"), "Assets/SpriteAtlas/common.spriteatlas");
    ILLookupTable::Clear();

    auto index = std::dynamic_pointer_cast<Resvault::TextAsset>(
        cfgs->LoadAsset("iconatlasdic.bytes", AssetType::TextAsset, why));
    ASSERT_NE(index, nullptr);
    ResUtil::Reset();
    // The packer writes this binary index and the loading helper parses it, so a change of layout
    // on one side has to be made on the other as well.
    ResUtil::ParseAtlasConfig(index->bytes());
    EXPECT_EQ(ResUtil::GetAtlasName("dot"), "common");
    EXPECT_EQ(ResUtil::GetAtlasName("slime"), "")
        << "the facade loads an indexed atlas from the atlas folder, where the battle's art is not";
    ResUtil::Reset();
}

// A folder of generated assets (the build's sounds) joins the tree at a project folder; the lookup then
// finds each sound by its file name.
TEST_F(ContentPackerTest, AGeneratedFolderJoinsAtItsProjectFolderAndItsSoundsAreLookupRows)
{
    Put(root_ / "sounds/bgm/tune.ogg", "OggS");
    Put(root_ / "sounds/effect/hit.ogg", "OggS");
    Put(root_ / "sounds/.made", "");
    std::vector<std::string> errors;
    auto items = ContentTree::Scan(root_ / "src", errors);
    // The project folder is given with a trailing slash, and the path expected below shows that it
    // is not doubled.
    auto sounds = ContentTree::Folder(root_ / "sounds", "Assets/HotfixRes/Audio/", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(sounds.size(), 2u) << "a hidden stamp is no asset";
    EXPECT_EQ(sounds[0].path, "Assets/HotfixRes/Audio/bgm/tune.ogg");
    EXPECT_EQ(sounds[0].type, AssetType::AudioClip);
    // Generated items are appended to the scanned ones before a single Pack call, because the
    // lookup tables are built from the items passed to it.
    items.insert(items.end(), sounds.begin(), sounds.end());
    const auto result =
        ContentPacker::Pack(std::move(items), root_ / "out", {"1.0.0", dm::tests::PublisherKey()});
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    auto cfgs = Cfgs();
    ASSERT_NE(cfgs, nullptr);
    // The table is copied out, since the object Tables returns lives only until the end of this
    // statement.
    const auto sound = Tables(*cfgs)["sound"];
    EXPECT_EQ(sound["tune"], "Assets/HotfixRes/Audio/bgm/tune.ogg");
    EXPECT_EQ(sound["hit"], "Assets/HotfixRes/Audio/effect/hit.ogg");

    // A file with an unknown extension becomes an error naming it and is left out of the items,
    // unlike the hidden file above, which is skipped silently.
    Put(root_ / "odd/notes.xyz", "?");
    errors.clear();
    EXPECT_TRUE(ContentTree::Folder(root_ / "odd", "Assets/HotfixRes/Audio", errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("notes.xyz"), std::string::npos) << errors[0];
    errors.clear();
    ContentTree::Folder(root_ / "absent", "Assets/HotfixRes/Audio", errors);
    EXPECT_EQ(errors.size(), 1u) << "a folder that is not there is named";
}

TEST_F(ContentPackerTest, VerifyNamesEveryFaultOfATree)
{
    ASSERT_TRUE(PackTree().errors.empty());
    // Each kind of damage goes to a different bundle, so every message can be traced to its cause.
    // Flipping one bit keeps the length of scene_pve intact, which leaves the fault to the two
    // checksums.
    auto bundle = dm::tests::ReadFile(root_ / "out/scene_pve");
    bundle.back() ^= 1;
    dm::tests::WriteFile(root_ / "out/scene_pve", bundle);
    std::filesystem::remove(root_ / "out/prefab_other");
    auto code = dm::tests::ReadFile(root_ / "out/textasset_dll");
    // One flipped bit is enough to invalidate the signature. For a bundle with code this is
    // reported as a problem of its own, because code must not load without a valid signature.
    code[20] ^= 1;
    dm::tests::WriteFile(root_ / "out/textasset_dll", code);
    const auto problems = ContentVerifier::Verify(root_ / "out").problems;
    auto has = [&](const std::string& fragment)
    {
        // Only a fragment has to match, so a message may carry further detail without breaking the
        // test.
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("scene_pve: CRC-32"));
    EXPECT_TRUE(has("scene_pve: SHA-256"));
    EXPECT_TRUE(has("prefab_other: missing"));
    EXPECT_TRUE(has("textasset_dll: holds code without a valid publisher signature"));

    // With the signature replaced, the manifest no longer verifies, and that problem is listed
    // ahead of those of the single bundles.
    dm::tests::WriteFile(root_ / "out/Versions.bundle.sig", std::string(64, '\0'));
    EXPECT_NE(ContentVerifier::Verify(root_ / "out").problems.front().find("does not verify"),
              std::string::npos);
    // The literal is split in two because a hex escape takes in every hex digit after it: written
    // as one, the 1 would become part of the escape. The bytes form no complete manifest, and the
    // reader stops at its first field, ver. The signature is still the replaced one, so this
    // problem is looked for at the end of the list.
    dm::tests::WriteFile(root_ / "out/Versions.bundle", std::string_view("\x05"
                                                                         "1.0"));
    EXPECT_NE(ContentVerifier::Verify(root_ / "out").problems.back().find("ver at byte"), std::string::npos);
    EXPECT_NE(ContentVerifier::Verify(root_ / "none").problems.front().find("missing"), std::string::npos);
}

TEST_F(ContentPackerTest, ContentThatWouldNotLoadIsRefusedWithItsFile)
{
    // Three faults that surface at different stages: the unknown extension is found by Scan, while
    // the broken JSON and the second Player are found by Pack.
    Put(root_ / "src/assets/HotfixRes/Prefab/Entity/Broken.prefab", R"({"name": )");
    Put(root_ / "src/assets/HotfixRes/Other/thing.xyz", "?");
    Put(root_ / "src/assets/HotfixRes/Prefab/Other/Player.prefab", R"({"name": "Player"})");
    std::vector<std::string> errors;
    // Scan still returns the usable items next to its error, which is why Pack can go on to report
    // the remaining faults in the same run.
    auto items = ContentTree::Scan(root_ / "src", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("thing.xyz: no asset kind"), std::string::npos);
    const auto result =
        ContentPacker::Pack(std::move(items), root_ / "out", {"1.0.0", dm::tests::PublisherKey()});
    auto has = [&](const std::string& fragment)
    {
        return std::any_of(result.errors.begin(), result.errors.end(),
                           [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("Broken.prefab: not valid JSON"));
    // The prefab table is keyed by bare file name, so Entity/Player and Other/Player would claim
    // one key. The packer refuses this instead of choosing one of them.
    EXPECT_TRUE(has("lookup table prefab: Player names both"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "out/Versions.bundle"))
        << "nothing is written from broken content";
}

}  // namespace
