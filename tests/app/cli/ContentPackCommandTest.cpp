#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using dm::tests::RunDrakmoor;

TEST(ContentPackCommand, TheSampleTreePacksWithItsTablesAndVerifies)
{
    const dm::tests::TempFolder folder("dm_pack_cli");
    const std::string out = (folder / "Bundles").string();
    const auto packed = RunDrakmoor(
        {"content", "pack", DM_CONTENT_DIR, out, "--version", "2.0.1", "--resources",
         (folder / "Resources").string(), "--add",
         (folder.Write("module.so", "code")).string() + "=Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes"});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_NE(packed.out.find("version 2.0.1"), std::string::npos) << packed.out;
    EXPECT_TRUE(std::filesystem::exists(folder / "Bundles/textasset_dll"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Resources/Prefabs/HotfixLoadingUI.json"));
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
        {{"content", "pack", (folder / "missing").string(), out}, 2, "Directory does not exist"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--key", folder.Write("key.pem", "not a key").string()},
         1,
         "holds no Ed25519 private key"},
        {{"content", "pack", DM_CONTENT_DIR, out, "--add", "nofile=Assets/x.bytes"},
         1,
         "--add nofile=Assets/x.bytes"},
        {{"content", "verify", (folder / "missing").string()}, 2, "Directory does not exist"},
        {{"content", "verify", folder.Root().string()}, 1, "Versions.bundle: missing"},
    };
    for (const Case& c : cases)
    {
        const auto run = RunDrakmoor(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[3] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out/Versions.bundle"));
}

}  // namespace
