#include "app/cli/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

Outcome RunAbility(std::vector<std::string> args)
{
    args.insert(args.begin(), "drakmoor");
    args.insert(args.begin() + 1, "ability");
    std::vector<const char*> argv;
    for (const auto& a : args)
    {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = dm::app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class AbilityCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("ability-command-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Write("Boss/Fire.bytes", R"({"name": "Fire", "events": [{"name": "OnSpellStart", "actions": [
                                     {"$type": "Damage", "damage": "2*k"}]}],
                                     "values": [{"$type": "FloatValue", "name": "k", "value": 1.5}]})");
        Write("Modifier/Slow.bytes", R"({"name": "Slow", "duration": "2"})");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    std::string Path(const std::string& relative = {}) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(AbilityCommand, CheckReportsEachFileAndRefusesFaults)
{
    Outcome ok = RunAbility({"check", Path()});
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("ok: Boss/Fire (Ability)"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("ok: Modifier/Slow (Modifier)"), std::string::npos) << ok.out;

    Write("Bad.bytes", "{\n  \"castPoint\": \"1e-5\"\n}");
    Outcome bad = RunAbility({"check", Path()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("error: Bad: castPoint: \"1e-5\": 数值转换错误: 1e"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("3 file(s), 1 refused"), std::string::npos) << bad.out;

    EXPECT_EQ(RunAbility({"check", Path("missing")}).code, 2);
    EXPECT_EQ(RunAbility({"check"}).code, 2) << "PATH is required";
    EXPECT_EQ(RunAbility({"check", Path(), "--kind", "spell"}).code, 2);
}

TEST_F(AbilityCommand, RoundtripWritesTheCanonicalLayoutAndKeepsWriterFilesIdentical)
{
    Outcome first = RunAbility({"roundtrip", Path("Boss/Fire.bytes")});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out.rfind("{\r\n  \"name\": \"Fire\",\r\n", 0), 0u) << first.out;

    Outcome changed = RunAbility({"roundtrip", Path(), "--check"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.out.find("changed: Boss/Fire (from line 1)"), std::string::npos) << changed.out;

    EXPECT_EQ(RunAbility({"roundtrip", Path(), "--in-place"}).code, 0);
    Outcome same = RunAbility({"roundtrip", Path(), "--check"});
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
    Outcome list = RunAbility({"list", Path()});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "Boss/Fire\nModifier/Slow\n");
    EXPECT_EQ(RunAbility({"list", Path(), "--find", "Fire"}).out, (root / "Boss/Fire.bytes").string() + "\n");
    EXPECT_EQ(RunAbility({"list", Path("Boss/Fire.bytes")}).code, 2);

    Outcome tree = RunAbility({"tree", Path("Boss/Fire.bytes")});
    EXPECT_EQ(tree.code, 0);
    EXPECT_NE(tree.out.find("    OnSpellStart (AbilityEvent)\n      Damage\n        damage: \"2*k\"\n"),
              std::string::npos)
        << tree.out;
    EXPECT_EQ(RunAbility({"tree", Path()}).code, 2);
    Write("Broken.bytes", "{");
    Outcome broken = RunAbility({"tree", Path("Broken.bytes")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("parse error"), std::string::npos);
}

}  // namespace
