#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/entity/BattleContext.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using namespace AbilitySystem;
using dm::engine::platform::LogType;

class MapTexts : public IAbilityTexts
{
public:
    std::map<std::string, std::string, std::less<>> docs;
    std::vector<std::string> asked;

    std::optional<std::string> AbilityText(std::string_view name) override { return Find(name); }
    std::optional<std::string> GroupText(std::string_view name) override { return Find(name); }
    std::optional<std::string> ModifierText(std::string_view name) override { return Find(name); }

private:
    std::optional<std::string> Find(std::string_view name)
    {
        asked.emplace_back(name);
        const auto it = docs.find(name);
        return it == docs.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

std::string FirstError(const std::string& text)
{
    try
    {
        AbilityLoader::Read(Ability::StaticClass(), text, "doc");
    }
    catch (const AbilityError& e)
    {
        return e.what();
    }
    return "(no error)";
}

TEST(AbilityLoader, ResourceNamesStayInsideTheirFolder)
{
    const struct
    {
        const char* name;
        bool safe;
    } cases[] = {
        {"Fire", true},         {"Boss/Fire", true},
        {"fx/hit.small", true}, {"..", false},
        {"../Fire", false},     {"Boss/../../x", false},
        {"/etc/passwd", false}, {"a\\b", false},
        {"C:/x", false},        {"", false},
        {"..hidden", true},     {"Boss/..", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AbilityLoader::IsSafeResourceName(c.name), c.safe) << c.name;
    }
    EXPECT_FALSE(AbilityLoader::IsSafeResourceName(std::string("a\0b", 3)));
}

TEST(AbilityLoader, ContentFaultsAreRefusedAtLoadWithTheirPlace)
{
    EXPECT_EQ(FirstError(R"({"castPoint": "1e-5"})"), "doc: castPoint: \"1e-5\": 数值转换错误: 1e");
    EXPECT_EQ(FirstError(R"({"events": [{"actions": [{"$type": "Damage", "damage": "2*"}]}]})"),
              "doc: events[0].actions[0].damage: \"2*\": empty operand in expression");
    EXPECT_EQ(FirstError(R"({"values": [{"$type": "ExpressionValue", "name": "a", "value": "b+1"},
                                        {"$type": "ExpressionValue", "name": "b", "value": "a*2"}]})"),
              "doc: values: \"a -> b -> a\" refer to each other");
    EXPECT_EQ(FirstError(R"({"values": [{"$type": "ExpressionValue", "name": "a", "value": "a"}]})"),
              "doc: values: \"a -> a\" refer to each other");
    EXPECT_EQ(
        FirstError(
            R"({"events": [{"actions": [{"$type": "LinearProjectile", "effectName": "../../secret"}]}]})"),
        "doc: events[0].actions[0].effectName: unsafe resource name \"../../secret\"");
    EXPECT_EQ(FirstError(R"({"values": [{"$type": "ValueArray", "name": "v", "values": ["1", "1.2.3"]}]})"),
              "doc: values[0].values[1]: \"1.2.3\": 数值转换错误: 1.2.3");
    EXPECT_EQ(FirstError(std::string(AbilityLoader::kMaxDocumentBytes + 1, ' ')).find("larger than"), 5u);
}

TEST(AbilityLoader, UnknownClassesAndValuesOfTheWrongKindAreRefusedWithTheirPlace)
{
    const struct
    {
        const char* action;
        const char* error;
    } cases[] = {
        {R"({"$type": "Smite"})", "doc:1: events[0].actions[0]: $type: AbilitySystem.Smite is null."},
        {R"({"$type": "Damage", "damage": {"a": 1}})",
         "doc:1: events[0].actions[0].damage: an object or array where a value is needed"},
        {R"({"$type": "Damage", "type": 7.5})",
         "doc:1: events[0].actions[0].type: \"7.5\" is not a member of DamageType"},
        {R"({"$type": "SplitProjectile", "splitCount": "many"})",
         "doc:1: events[0].actions[0].splitCount: malformed number \"many\""},
        {R"({"$type": "Teleport", "offset": [1, 2]})",
         "doc:1: events[0].actions[0].offset: an object or array where a value is needed"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FirstError(std::string(R"({"events": [{"name": "OnSpellStart", "actions": [)") + c.action +
                             "]}]}"),
                  c.error);
    }
}

TEST(AbilityLoader, NegativeLengthsAndCountsAreRefusedButLimitsMayBeNegative)
{
    EXPECT_EQ(FirstError(R"({"cooldown": "-2"})"),
              "doc: cooldown: a length or count may not be negative (-2)");
    EXPECT_EQ(FirstError(R"({"modifiers": [{"name": "m", "duration": " -0.5 "}]})"),
              "doc: modifiers[0].duration: a length or count may not be negative (-0.5)");
    EXPECT_EQ(FirstError(R"({"events": [{"actions": [{"$type": "SplitProjectile", "splitCount": -3}]}]})"),
              "doc: events[0].actions[0].splitCount: a length or count may not be negative (-3)");
    EXPECT_EQ(FirstError(R"({"events": [{"actions": [{"$type": "DelayedAction", "delay": "-1"}]}]})"),
              "doc: events[0].actions[0].delay: a length or count may not be negative (-1)");
    // Computed values are only known in the battle; limits and heights may be negative.
    EXPECT_EQ(FirstError(R"({"duration": "0-1", "events": [{"actions": [
        {"$type": "MarbleProjectile", "attackLimit": "-1", "bounceLimit": "-1"},
        {"$type": "JumpSmash", "jumpHight": "-3"}]}]})"),
              "(no error)");
}

TEST(AbilityLoader, UnknownNamesAreWarningsSinceAttachmentsMayDefineThem)
{
    std::vector<std::string> warnings;
    const auto tree = AbilityLoader::Read(Ability::StaticClass(),
                                          R"({"cooldown": "%cd", "castPoint": "%meleedamage*k+%attackdamage",
                                               "duration": "bonus",
                                               "values": [{"$type": "FloatValue", "name": "k", "value": 1}]})",
                                          "doc", &warnings);
    ASSERT_TRUE(tree);
    EXPECT_EQ(warnings, std::vector<std::string>{"doc: duration: \"bonus\" is not defined by this document"});
}

TEST(AbilityLoader, LoadsByNameAndYieldsNoneForEveryFailure)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "refused");
    MapTexts texts;
    texts.docs["Fire"] = R"({"name": "Fire"})";
    texts.docs["Broken"] = R"({"name": )";
    texts.docs["Slow"] = R"({"name": "Slow", "duration": "2"})";

    const auto fire = Ability::Load("Fire", texts);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->name, "Fire");
    EXPECT_EQ(Modifier::Load("Slow", texts)->name, "Slow");
    EXPECT_EQ(Ability::Load("Missing", texts), nullptr);
    EXPECT_EQ(Ability::Load("Broken", texts), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "ability refused: Broken: parse error"));

    texts.asked.clear();
    EXPECT_EQ(Ability::Load("../Fire", texts), nullptr);
    EXPECT_TRUE(texts.asked.empty()) << "an unsafe name never reaches the source";
    EXPECT_TRUE(log.Contains(LogType::Error, "ability name refused"));
}

// In a battle each document is read once: the monsters of a kind load the same abilities, and each
// gets a tree of its own, as read. A refused document is asked for again.
TEST(AbilityLoader, ABattleReadsEachDocumentOnceAndBuildsEveryLoadItsOwnTree)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "refused");
    MapTexts texts;
    texts.docs["Fire"] = R"({"name": "Fire", "cooldown": "3", "castPoint": "0.5"})";
    texts.docs["Broken"] = R"({"name": )";
    GamePlay::BattleContext battle;
    const GamePlay::BattleContextScope scope(battle);
    AbilityBattle::Current().texts = &texts;

    const auto first = Ability::Load("Fire");
    const auto second = Ability::Load("Fire");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Serializer::Serialize(*first), Serializer::Serialize(*second));
    EXPECT_EQ(Serializer::Serialize(*second), Serializer::Serialize(*Ability::Load("Fire", texts)));
    EXPECT_EQ(Ability::Load("Broken"), nullptr);
    EXPECT_EQ(Ability::Load("Broken"), nullptr);
    EXPECT_EQ(texts.asked, (std::vector<std::string>{"Fire", "Fire", "Broken", "Broken"}));

    // Another source is read afresh.
    MapTexts other;
    other.docs["Fire"] = R"({"name": "Fire", "cooldown": "5"})";
    AbilityBattle::Current().texts = &other;
    const auto fromOther = Ability::Load("Fire");
    ASSERT_TRUE(fromOther);
    EXPECT_EQ(other.asked, std::vector<std::string>{"Fire"});
    EXPECT_NE(Serializer::Serialize(*fromOther), Serializer::Serialize(*first));
}

}  // namespace
