#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/AbilityFiles.h"
#include "battle/ability/editor/AbilityTreeDump.h"
#include "battle/ability/editor/FolderTexts.h"
#include "battle/ability/editor/MirrorDump.h"
#include "battle/entity/BattleContext.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace AbilitySystem;
using namespace AbilitySystem::Editor;

class AbilityFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write("Boss/Fire.bytes", R"({"name": "Fire"})");
        Write("Ice.bytes", R"({"name": "Ice"})");
        Write("Modifier/Slow.bytes", R"({"name": "Slow"})");
        Write("Other/Slow.bytes", R"({"name": "NotTheModifier"})");
        Write("notes.txt", "not an ability");
    }

    void Write(const std::string& relative, const std::string& text) { dir.Write(relative, text); }

    dm::tests::TempFolder dir{"ability_files"};
    const fs::path& root = dir.Root();
};

TEST_F(AbilityFolder, ListsEveryAbilityFileByItsPathWithoutExtension)
{
    AbilityFiles files(root);
    EXPECT_EQ(files.GetFiles(),
              (std::vector<std::string>{"Boss/Fire", "Ice", "Modifier/Slow", "Other/Slow"}));
    EXPECT_EQ(files.GetResPath("Fire"), root / "Boss/Fire.bytes");
    EXPECT_EQ(files.GetResPath("Boss/Fire"), root / "Boss/Fire.bytes");
    EXPECT_EQ(files.GetResPath("Nothing"), root / "Nothing.bytes");

    Write("New.bytes", "{}");
    EXPECT_EQ(files.GetFiles().size(), 4u) << "the list is kept";
    files.ResetFiles();
    EXPECT_EQ(files.GetFiles().size(), 5u);

    AbilityFiles none(root / "missing");
    EXPECT_TRUE(none.GetFiles().empty());
}

TEST_F(AbilityFolder, ListsTheSameNamesHoweverTheRootIsSpelt)
{
    // A folder named like a document is none; a link to a file is one.
    fs::create_directories(root / "Deep/Er.bytes");
    Write("Deep/Er.bytes/Inner.bytes", "{}");
    fs::create_symlink(root / "Ice.bytes", root / "Linked.bytes");
    const std::vector<std::string> expected{"Boss/Fire", "Deep/Er.bytes/Inner", "Ice",
                                            "Linked",    "Modifier/Slow",       "Other/Slow"};
    for (const fs::path& spelt :
         {root, fs::path(root.string() + "/"), fs::path(root.string() + "//"), root / "Boss" / ".."})
    {
        AbilityFiles files(spelt);
        EXPECT_EQ(files.GetFiles(), expected) << spelt;
    }
}

TEST_F(AbilityFolder, ModifiersHaveALookupOfTheirOwn)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    FolderTexts texts(root);
    EXPECT_EQ(Modifier::Load("Slow", texts)->name, "Slow")
        << "Modifier/ comes before a file of the same name";
    EXPECT_EQ(Ability::Load("Fire", texts)->name, "Fire");
    EXPECT_EQ(Ability::Load("Nothing", texts), nullptr);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "资源未找到:Nothing"));
    EXPECT_EQ(Ability::Load("../../etc/passwd", texts), nullptr);

    // A battle loads from the source it was given.
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    EXPECT_EQ(Ability::Load("Fire"), nullptr) << "no source yet";
    AbilityBattle::Current().texts = &texts;
    EXPECT_EQ(Ability::Load("Fire")->name, "Fire");
    EXPECT_EQ(AbilityGroup::Load("Ice")->name, "Ice");
}

TEST(AbilityTreeDump, ShowsActionsUnderTheirEventAndOtherListsUnderAFieldLine)
{
    const auto a = Serializer::Read<Ability>(R"({"name": "Strike",
      "events": [{"name": "OnSpellStart", "actions": [{"$type": "Damage", "damage": "3",
                   "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "2"}}]}],
      "modifiers": [{"name": "m", "properties": [{"type": "Attack", "value": "1"}]}]})");
    EXPECT_EQ(TreeDump(*a),
              "Strike (Ability)\n"
              "  behavior: ATTACK\n"
              "  damageType: PHYSICAL\n"
              "  targetTeamType: ENEMY\n"
              "  targetUnitType: ALL\n"
              "  events\n"
              "    OnSpellStart (AbilityEvent)\n"
              "      Damage\n"
              "        damage: \"3\"\n"
              "        [AreaCircle] (TargetSelectorAreaCircle)\n"
              "          radius: \"2\"\n"
              "          targetType: TARGET\n"
              "          targetTeamType: ENEMY\n"
              "          targetUnitType: ALL\n"
              "  modifiers\n"
              "    m (Modifier)\n"
              "      properties\n"
              "        Attack (ModifierProperty)\n"
              "          type: Attack\n"
              "          value: \"1\"\n");
}

}  // namespace

namespace
{

TEST(MirrorNames, TheMonoPrefixGoesOnAndOffTheLastNamePart)
{
    using AbilitySystem::Editor::FixMonoName;
    EXPECT_EQ(FixMonoName("AbilitySystem.Damage", true), "AbilitySystem.MonoDamage");
    EXPECT_EQ(FixMonoName("Damage", true), "MonoDamage");
    EXPECT_EQ(FixMonoName("AbilitySystem.MonoDamage", false), "AbilitySystem.Damage");
    EXPECT_EQ(FixMonoName("MonoTargetSelectorArea", false), "TargetSelectorArea");
    EXPECT_EQ(FixMonoName("Mono", false), "");
}

}  // namespace
