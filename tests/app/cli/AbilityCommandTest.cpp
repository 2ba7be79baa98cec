#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

dm::tests::CommandRun RunAbility(std::vector<std::string> args)
{
    args.insert(args.begin(), "ability");
    return dm::tests::RunDrakmoor(std::move(args));
}

class AbilityCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("Boss/Fire.bytes", R"({"name": "Fire", "events": [{"name": "OnSpellStart", "actions": [
                                     {"$type": "Damage", "damage": "2*k"}]}],
                                     "values": [{"$type": "FloatValue", "name": "k", "value": 1.5}]})");
        dir.Write("Modifier/Slow.bytes", R"({"name": "Slow", "duration": "2"})");
    }

    void Write(const std::string& relative, const std::string& text) { dir.Write(relative, text); }
    std::string Path(const std::string& relative = {}) const { return (dir / relative).string(); }

    dm::tests::TempFolder dir{"ability_command"};
    const fs::path& root = dir.Root();
};

TEST_F(AbilityCommand, CheckReportsEachFileAndRefusesFaults)
{
    dm::tests::CommandRun ok = RunAbility({"check", Path()});
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("ok: Boss/Fire (Ability)"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("ok: Modifier/Slow (Modifier)"), std::string::npos) << ok.out;

    Write("Bad.bytes", "{\n  \"castPoint\": \"1e-5\"\n}");
    dm::tests::CommandRun bad = RunAbility({"check", Path()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("error: Bad: castPoint: \"1e-5\": 数值转换错误: 1e"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("3 file(s), 1 refused"), std::string::npos) << bad.out;

    // Bytes from a hostile file reach the terminal escaped.
    Write("Esc.bytes", "{\"name\": \x1b[2J}");
    const auto escaped = RunAbility({"check", Path("Esc.bytes")});
    EXPECT_EQ(escaped.code, 1);
    EXPECT_EQ(escaped.out.find('\x1b'), std::string::npos) << escaped.out;

    EXPECT_EQ(RunAbility({"check", Path("missing")}).code, 2);
    EXPECT_EQ(RunAbility({"check"}).code, 2) << "PATH is required";
    EXPECT_EQ(RunAbility({"check", Path(), "--kind", "spell"}).code, 2);
}

TEST_F(AbilityCommand, RoundtripWritesTheCanonicalLayoutAndKeepsWriterFilesIdentical)
{
    dm::tests::CommandRun first = RunAbility({"roundtrip", Path("Boss/Fire.bytes")});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out.rfind("{\r\n  \"name\": \"Fire\",\r\n", 0), 0u) << first.out;

    dm::tests::CommandRun changed = RunAbility({"roundtrip", Path(), "--check"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.out.find("changed: Boss/Fire (from line 1)"), std::string::npos) << changed.out;

    EXPECT_EQ(RunAbility({"roundtrip", Path(), "--in-place"}).code, 0);
    dm::tests::CommandRun same = RunAbility({"roundtrip", Path(), "--check"});
    EXPECT_EQ(same.code, 0) << same.out;
    EXPECT_NE(same.out.find("identical: Boss/Fire"), std::string::npos);
    EXPECT_NE(same.out.find("identical: Modifier/Slow"), std::string::npos);

    const std::string copy = Path("copy.bytes");
    EXPECT_EQ(RunAbility({"roundtrip", Path("Boss/Fire.bytes"), "-o", copy}).code, 0);
    EXPECT_EQ(RunAbility({"roundtrip", copy, "--check"}).code, 0);

    EXPECT_EQ(RunAbility({"roundtrip", Path()}).code, 2) << "a folder needs --check or --in-place";
    EXPECT_EQ(RunAbility({"roundtrip", Path("Boss/Fire.bytes"), "--check", "--in-place"}).code, 2);
}

TEST_F(AbilityCommand, ListAndTree)
{
    dm::tests::CommandRun list = RunAbility({"list", Path()});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "Boss/Fire\nModifier/Slow\n");
    EXPECT_EQ(RunAbility({"list", Path(), "--find", "Fire"}).out, (root / "Boss/Fire.bytes").string() + "\n");
    EXPECT_EQ(RunAbility({"list", Path("Boss/Fire.bytes")}).code, 2);

    dm::tests::CommandRun tree = RunAbility({"tree", Path("Boss/Fire.bytes")});
    EXPECT_EQ(tree.code, 0);
    EXPECT_NE(tree.out.find("    OnSpellStart (AbilityEvent)\n      Damage\n        damage: \"2*k\"\n"),
              std::string::npos)
        << tree.out;
    EXPECT_EQ(RunAbility({"tree", Path()}).code, 2);
    Write("Broken.bytes", "{");
    dm::tests::CommandRun broken = RunAbility({"tree", Path("Broken.bytes")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("parse error"), std::string::npos);
}

}  // namespace
