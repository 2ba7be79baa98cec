#include "battle/ability/Ability.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/RecordRegistry.h"
#include "battle/ability/editor/AbilityTitles.h"
#include "battle/ability/editor/ExpressionPreview.h"
#include "battle/ability/editor/MirrorSource.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using namespace AbilitySystem;
using namespace AbilitySystem::Editor;

const FieldInfo& FieldOf(const ClassInfo& cls, std::string_view name)
{
    for (const FieldInfo& f : cls.own)
    {
        if (f.name == name)
        {
            return f;
        }
    }
    throw std::runtime_error("no field " + std::string(name) + " in " + std::string(cls.name));
}

const ClassInfo& ClassNamed(std::string_view name)
{
    const ClassInfo* cls = RecordRegistry::Find(name);
    if (cls == nullptr)
    {
        throw std::runtime_error("no class " + std::string(name));
    }
    return *cls;
}

// A field's default as the generator writes it: nothing for a zero vector or a "0" expression, the
// quoted text otherwise, an enumeration by its type and number.
TEST(MirrorSource, DefaultValuesAreWrittenAsSourceTextOrLeftOut)
{
    struct Case
    {
        std::string_view cls;
        std::string_view field;
        std::string expected;
    };
    for (const Case& c : {
             Case{"Ability", "targetTeamType", " = (AbilitySystem::TargetTeamType)(1)"},
             Case{"Ability", "image", " = \"\""},
             Case{"Ability", "castPoint", ""},
             Case{"CameraShake", "strength", " = \"0.5\""},
             Case{"TrackingProjectile", "homingRadius", " = \"10\""},
             Case{"OrbitProjectile", "orbitAngle", " = \"-90\""},
         })
    {
        SCOPED_TRACE(std::string(c.cls) + "." + std::string(c.field));
        const ClassInfo& cls = ClassNamed(c.cls);
        EXPECT_EQ(MirrorSource::GetDefaultValue(cls, FieldOf(cls, c.field)), c.expected);
    }
}

// The data classes are the eight roots and what derives from them; the unnamed expression, written as
// text, has no mirror, and a field of its type becomes a text.
TEST(MirrorSource, EveryDataClassButTheTextOnesHasAMirror)
{
    const auto& all = MirrorSource::GetAllTypes();
    const auto has = [&](std::string_view name)
    { return std::any_of(all.begin(), all.end(), [&](const ClassInfo* c) { return c->name == name; }); };
    for (const char* name : {"Ability", "AbilityGroup", "AbilityEvent", "Modifier", "ModifierProperty",
                             "TargetSelectorAreaCircle", "FloatValue", "Damage", "TrackingProjectile"})
    {
        EXPECT_TRUE(has(name)) << name;
    }
    EXPECT_FALSE(has("NoNameExpressionValue"));

    const std::string ability = MirrorSource::GenMonoClass(Ability::StaticClass());
    EXPECT_NE(ability.find("class MonoAbility : public dm::engine::scene::Component"), std::string::npos)
        << ability;
    EXPECT_NE(
        ability.find("    // [ExpressionValue]\n    // [Label(\"前摇时长\")]\n    std::string castPoint;"),
        std::string::npos)
        << ability;
    EXPECT_NE(ability.find("std::vector<AbilitySystem::MonoAbilityEvent> events;"), std::string::npos);
    EXPECT_EQ(ability.find("std::string name"), std::string::npos) << "the object's name stands for it";
    EXPECT_NE(ability.find("AbilityEditorRoot::FixMonoReference(*this)"), std::string::npos);

    const ClassInfo& circle = ClassNamed("TargetSelectorAreaCircle");
    const std::string mirror = MirrorSource::GenMonoClass(circle);
    EXPECT_NE(mirror.find("class MonoTargetSelectorAreaCircle : public MonoTargetSelectorArea"),
              std::string::npos)
        << mirror;
}

// One file per data class, in the folder of the root it derives from.
TEST(MirrorSource, BuildScriptsWritesOneMirrorPerDataClass)
{
    dm::tests::TempFolder out{"mirror-source"};
    const auto written = MirrorSource::BuildScripts(out.Root());
    EXPECT_EQ(written.size(), MirrorSource::GetAllTypes().size());
    const auto damage = out.Root() / "AbilityAction" / "MonoDamage.h";
    ASSERT_TRUE(std::filesystem::is_regular_file(damage));
    std::ifstream in(damage);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("class MonoDamage : public "), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(out.Root() / "Value" / "MonoFloatValue.h"));
    EXPECT_TRUE(std::filesystem::is_regular_file(out.Root() / "Ability" / "MonoAbility.h"));
}

// A label is the Chinese text in a Chinese system when there is one, else the English, else the default.
TEST(AbilityTitleAttribute, ChoosesTheTextByLanguage)
{
    struct Case
    {
        AbilityTitleAttribute title;
        std::string_view language;
        std::string_view expected;
    };
    for (const Case& c : {
             Case{{"默认", "中文", "English"}, "ChineseSimplified", "中文"},
             Case{{"默认", "中文", "English"}, "French", "English"},
             Case{{"默认", "", "English"}, "ChineseTraditional", "English"},
             Case{{"默认", "中文", ""}, "English", "默认"},
             Case{{"默认", "", ""}, "Chinese", "默认"},
         })
    {
        EXPECT_EQ(c.title.title(IsChineseLanguage(c.language)), c.expected) << c.language;
    }
    ASSERT_NE(TitleOf(Ability::StaticClass(), "cooldown"), nullptr);
    EXPECT_EQ(TitleOf(Ability::StaticClass(), "cooldown")->title(true), "冷却时间");
    EXPECT_EQ(TitleOf(Ability::StaticClass(), "events"), nullptr);
    EXPECT_EQ(TitleOf(ClassNamed("Damage"), "damage"), nullptr);
}

// Expressions read every owner property as 999 and the trigger's damage as 1; the ability's own values
// resolve, and a name only a battle gives is reported rather than guessed.
TEST(ExpressionPreview, ReferencesRead999AndTheAttackDamage1)
{
    const auto tree = AbilityLoader::Read(Ability::StaticClass(), R"({
      "name": "Probe",
      "castRange": "%meleedamage + 1",
      "cooldown": "%cd",
      "values": [{"$type": "FloatValue", "name": "%bonus", "value": 4}],
      "events": [{"name": "OnSpellStart", "actions": [
        {"$type": "Damage", "damage": "%attackdamage * 2 + %bonus"}]}]
    })",
                                          "Probe");
    ASSERT_NE(tree, nullptr);
    const auto lines = ExpressionPreview::Preview(tree);
    const auto find = [&](std::string_view text) -> const PreviewLine*
    {
        for (const PreviewLine& l : lines)
        {
            if (l.text == text)
            {
                return &l;
            }
        }
        return nullptr;
    };
    const PreviewLine* range = find("%meleedamage + 1");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->path, "Probe.castRange");
    EXPECT_EQ(range->value, 1000.0f);
    const PreviewLine* damage = find("%attackdamage * 2 + %bonus");
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->value, 6.0f);
    const PreviewLine* cd = find("%cd");
    ASSERT_NE(cd, nullptr);
    EXPECT_FALSE(cd->value.has_value());
    EXPECT_NE(cd->error.find("%cd"), std::string::npos) << cd->error;

    const auto references = ExpressionPreview::GetReferenceValues();
    ASSERT_FALSE(references->empty());
    for (const auto& r : *references)
    {
        EXPECT_EQ(r->name.front(), '%');
        EXPECT_EQ(r->GetValue(), 999.0f) << r->name;
    }
    EXPECT_THROW(ExpressionPreview::Preview(std::make_shared<FloatValue>()), AbilityError);
}

}  // namespace
