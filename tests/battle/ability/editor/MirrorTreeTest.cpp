#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/AbilityFiles.h"
#include "battle/ability/editor/MirrorTree.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace AbilitySystem;
using namespace AbilitySystem::Editor;

constexpr const char* kTwoEvents = R"({
  "name": "Strike",
  "events": [
    {"name": "OnSpellStart", "actions": [
      {"$type": "Damage", "damage": "5",
       "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "2"}},
      {"$type": "Heal", "hp": "3"}]},
    {"name": "OnAbilityPhaseStart", "actions": [{"$type": "Heal", "hp": "1"}]}
  ],
  "modifiers": [{"name": "Slow", "duration": "2"}]
})";

std::vector<std::string> Names(const MirrorObject& o)
{
    std::vector<std::string> names;
    for (const auto& c : o.children)
    {
        names.push_back(c->name);
    }
    return names;
}

// Events and modifiers sit under children named after their lists, actions right under their event,
// a target selector under its action, named "[AreaCircle]" and inactive once repaired.
TEST(MirrorTree, ListsOtherThanActionsGetAChildNamedAfterTheField)
{
    const auto doc = AbilityLoader::Read(Ability::StaticClass(), kTwoEvents, "Strike");
    const auto tree = MirrorTree::ClassToMono(*doc);
    MirrorTree::FixAll(*tree);
    EXPECT_EQ(tree->name, "Strike");
    EXPECT_EQ(Names(*tree), (std::vector<std::string>{"events", "modifiers", "values"}));
    const MirrorObject* events = tree->Child("events");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(Names(*events), (std::vector<std::string>{"OnSpellStart", "OnAbilityPhaseStart"}));
    const MirrorObject& spell = *events->children.front();
    EXPECT_EQ(Names(spell), (std::vector<std::string>{"Damage", "Heal"}));
    const MirrorObject& selector = *spell.children.front()->children.front();
    EXPECT_EQ(selector.name, "[AreaCircle]");
    EXPECT_FALSE(selector.active);
    MirrorTree::FixAll(*tree);
    EXPECT_EQ(selector.name, "[AreaCircle]") << "an inactive object is repaired once";
    EXPECT_EQ(Names(*tree->Child("modifiers")), (std::vector<std::string>{"Slow"}));
}

// The hierarchy is the truth: a deleted action object leaves its event's list at the next repair, and
// the rest converts back unchanged.
TEST(MirrorTree, ADeletedActionObjectLeavesItsListAtTheNextRepair)
{
    const auto doc = AbilityLoader::Read(Ability::StaticClass(), kTwoEvents, "Strike");
    const auto tree = MirrorTree::ClassToMono(*doc);
    MirrorObject& spell = *tree->Child("events")->children.front();
    spell.Destroy(*spell.children.back());
    MirrorTree::FixAll(*tree);
    const auto back = std::static_pointer_cast<Ability>(MirrorTree::MonoToClass(*tree));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->events->size(), 2u);
    const auto& actions = *(*back->events)[0]->actions;
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->Class().name, "Damage");
    EXPECT_EQ(back->modifiers->front()->name, "Slow");
}

// A plain object carries no data class: it converts to nothing, with the log line.
TEST(MirrorTree, AnObjectWithoutADataClassConvertsToNothing)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    MirrorObject plain;
    plain.name = "MonoStun";
    EXPECT_EQ(MirrorTree::MonoToClass(plain), nullptr);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "未知类型：MonoStun"));
}

// Every sample document goes through its mirror tree and back to the same text.
TEST(MirrorTree, EverySampleDocumentComesBackFromItsMirrorTreeUnchanged)
{
    AbilityFiles files(DM_SAMPLE_ABILITIES);
    ASSERT_FALSE(files.GetFiles().empty());
    for (const std::string& name : files.GetFiles())
    {
        SCOPED_TRACE(name);
        const auto text = AbilityFiles::ReadText(files.GetResPath(name));
        ASSERT_TRUE(text.has_value());
        const ClassInfo& root =
            name.starts_with("Modifier/") ? Modifier::StaticClass() : Ability::StaticClass();
        const auto doc = AbilityLoader::Read(root, *text, name);
        const auto tree = MirrorTree::ClassToMono(*doc);
        MirrorTree::FixAll(*tree);
        const auto back = MirrorTree::MonoToClass(*tree);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Serializer::JsonSeri(*back), Serializer::JsonSeri(*doc));
    }
}

}  // namespace
