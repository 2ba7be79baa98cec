#include "core/crypto/Ed25519.h"

#include "assets/pack/ContentPacker.h"

#include "app/host/ModuleEntry.h"
#include "app/host/ModuleFile.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using dm::tests::RunDrakmoor;

const std::string kDll = "Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes";

dm::core::Ed25519::PrivateKey PublisherKey()
{
    std::ifstream in(DM_PUBLISHER_KEY_FILE, std::ios::binary);
    std::stringstream pem;
    pem << in.rdbuf();
    return dm::core::Ed25519::ReadPrivateKeyPem(pem.str()).value();
}

// A code file as the content carries it, signed by `key`.
std::string SignedModule(const dm::core::Ed25519::PrivateKey& key)
{
    const std::string payload = "a shared object";
    const auto bytes = dm::app::host::ModuleFile::Write(
        dm::app::host::ModuleKind::Lobby, dm::app::host::kModuleAbi, 2,
        std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()),
        [&](std::span<const std::uint8_t> data) { return dm::core::Ed25519::Sign(key, data); });
    return {bytes.begin(), bytes.end()};
}

TEST(ContentPackCommand, TheSampleTreePacksWithItsTablesAndVerifies)
{
    const dm::tests::TempFolder folder("dm_pack_cli");
    const std::string out = (folder / "Bundles").string();
    const auto packed =
        RunDrakmoor({"content", "pack", DM_CONTENT_DIR, out, "--version", "2.0.1", "--resources",
                     (folder / "Resources").string(), "--add",
                     (folder.Write("module", SignedModule(PublisherKey()))).string() + "=" + kDll});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_NE(packed.out.find("version 2.0.1"), std::string::npos) << packed.out;
    EXPECT_TRUE(std::filesystem::exists(folder / "Bundles/textasset_dll"));
    // The built-in screens' templates, with the sprites and terms they show before any bundle is read.
    for (const char* resource : {"Prefabs/HotfixLoadingUI.json", "Atlases", "Terms/en.json"})
    {
        EXPECT_TRUE(std::filesystem::exists(folder / "Resources" / resource)) << resource;
    }
    const auto cfgs = RunDrakmoor({"content", "verify", out});
    EXPECT_EQ(cfgs.code, 0) << cfgs.err;
    EXPECT_NE(cfgs.out.find(": OK"), std::string::npos);

    folder.Write("Bundles/scene", "tampered");
    const auto tampered = RunDrakmoor({"content", "verify", out});
    EXPECT_EQ(tampered.code, 1);
    EXPECT_NE(tampered.err.find("scene: 8 bytes, the manifest says"), std::string::npos) << tampered.err;
}

TEST(ContentPackCommand, BadArgumentsAreRefusedWithAReason)
{
    const dm::tests::TempFolder folder("dm_pack_cli_bad");
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const std::string out = (folder / "out").string();
    const std::vector<Case> cases = {
        {{"content", "pack", DM_CONTENT_DIR, out, "--version", "1.0"}, 2, "three or four"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--version", "1.x.3"}, 2, "three or four"},
        {{"content", "pack", (folder / "missing").string(), out}, 2, "missing: no such folder"},
        {{"content", "pack", DM_CONTENT_DIR "/levels", out}, 1, "is no content tree"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--key", folder.Write("key.pem", "not a key").string()},
         1,
         "holds no Ed25519 private key"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--add", "nofile=Assets/x.bytes"},
         1,
         "--add nofile=Assets/x.bytes"},
        {{"content", "verify", (folder / "missing").string()}, 2, "missing: no such folder"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--add",
          folder.Write("code", "code").string() + "=" + kDll},
         1,
         "hvmhf.bytes: not a signed code file: too short"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--add",
          folder.Write("other", SignedModule(dm::core::Ed25519::Generate())).string() + "=" + kDll},
         1,
         "hvmhf.bytes: not a signed code file"},
        {{"content", "verify", folder.Root().string()}, 1, "Versions.bundle: missing"},
    };
    for (const Case& c : cases)
    {
        const auto run = RunDrakmoor(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[2] << " " << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out/Versions.bundle"));
}

TEST(ContentPackCommand, VerifyRefusesCodeWhoseOwnSignatureFails)
{
    // Packed without the command's check, as a tool of someone else's might: the bundle is signed, the
    // code file inside it is not the publisher's.
    const dm::tests::TempFolder folder("dm_pack_cli_code");
    const std::string forged = SignedModule(dm::core::Ed25519::Generate());
    dm::assets::pack::PackOptions options;
    options.key = PublisherKey();
    const auto result = dm::assets::pack::ContentPacker::Pack(
        {{kDll, Resvault::AssetType::TextAsset, std::vector<std::uint8_t>(forged.begin(), forged.end())}},
        folder.Root(), options);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const auto verified = RunDrakmoor({"content", "verify", folder.Root().string()});
    EXPECT_EQ(verified.code, 1);
    EXPECT_NE(verified.err.find("hvmhf.bytes: not a signed code file"), std::string::npos) << verified.err;
}

}  // namespace
