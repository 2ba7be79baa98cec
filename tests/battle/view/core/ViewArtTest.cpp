#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/view/core/ViewArt.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/model/ModelBase.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_view_test
{
namespace
{

using GamePlay::ViewArt;

std::vector<std::string> Problems(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> problems;
    GamePlay::BuildBattleArt(TestArtSource(extra), problems);
    return problems;
}

TEST(ViewArt, RefusesATemplateAtLoadNamingTheAssetAndTheFault)
{
    struct Case
    {
        const char* name;
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {"a material set naming an unknown mode",
         R"({"name": "Shiny", "components": [{"type": "ModelBase", "rendererMaterial": [{"renderer": "", "chrome": ["Lit"]}]}]})",
         "unknown material mode \"chrome\""},
        {"a material the art lacks",
         R"({"name": "Shiny", "components": [{"type": "ModelBase", "rendererMaterial": [{"renderer": "", "normal": ["Gold"]}]}]})",
         "no material \"Gold\""},
        {"a set without its renderer",
         R"({"name": "Shiny", "components": [{"type": "ModelBase", "rendererMaterial": [{"normal": ["Lit"]}]}]})",
         "renderer"},
        {"a renderer path to an object without one",
         R"({"name": "Shiny", "components": [{"type": "ModelBase", "rendererMaterial": [{"renderer": "Bare", "normal": ["Lit"]}]}],
            "children": [{"name": "Bare"}]})",
         "has no renderer"},
        {"an unknown component", R"({"name": "Shiny", "components": [{"type": "Sparkle"}]})",
         "unknown component"},
        {"a draw mode of another shape",
         R"({"name": "Shiny", "components": [{"type": "SpriteRenderer", "drawMode": "Wavy"}]})", "Simple"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto problems = Problems({{"Shiny", c.json}});
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Shiny.prefab"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.fault), std::string::npos) << problems[0];
        std::vector<std::string> ignored;
        auto art = GamePlay::BuildBattleArt(TestArtSource({{"Shiny", c.json}}), ignored);
        EXPECT_EQ(art->FindTemplate("Shiny"), nullptr);
        EXPECT_NE(art->FindTemplate("Hero"), nullptr);
    }
}

TEST(ViewArt, AMissingSpriteIsReportedOnceAndDrawnAsThePlaceholder)
{
    const char* json =
        R"({"name": "Patchy", "components": [{"type": "SpriteRenderer", "sprite": "unicorn"}], "children": [
             {"name": "Again", "components": [{"type": "SpriteRenderer", "sprite": "unicorn"}]}]})";
    const auto problems = Problems({{"Patchy", json}});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"unicorn\""), std::string::npos);
    ViewBench bench;
    bench.Services().SetArt(TestArt({}));
    std::vector<std::string> ignored;
    bench.Services().SetArt(GamePlay::BuildBattleArt(TestArtSource({{"Patchy", json}}), ignored));
    auto* go = bench.Services().Spawn("Patchy", nullptr, {});
    ASSERT_NE(go, nullptr);
    auto* sprite = go->GetComponent<dm::engine::render::SpriteRenderer>();
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_TRUE(sprite->sprite->placeholder);
}

TEST(ViewArt, NamesAssetsByTheirFileNameWhateverThePath)
{
    struct Case
    {
        const char* path;
        const char* key;
    };
    for (const Case c : {Case{"Models/Ash", "Ash"}, Case{"Assets/HotfixRes/Prefab/Models/Ash.prefab", "Ash"},
                         Case{"Ash", "Ash"}, Case{"Fx/Slime.Ball", "Slime"}, Case{".hidden", ".hidden"}})
    {
        EXPECT_EQ(ViewArt::KeyOf(c.path), c.key) << c.path;
    }
}

TEST(ViewServices, PoolsCopiesByNameAndDestroysWhatNoPoolMade)
{
    ViewBench bench;
    auto& views = bench.Services();
    auto* first = views.Spawn("HatCrown", nullptr, {1.0f, 2.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().LocalPosition().y, 2.0f);
    views.Recycle(first);
    views.Recycle(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(views.IdleCount("HatCrown"), 1u);
    EXPECT_EQ(views.Spawn("Models/HatCrown", nullptr, {}), first);
    EXPECT_EQ(views.IdleCount("HatCrown"), 0u);
    auto* loose = views.Spawn("HatCrown", nullptr, {}, false);
    ASSERT_NE(loose, nullptr);
    views.Recycle(loose);
    EXPECT_TRUE(loose->IsDestroyPending());
    EXPECT_EQ(views.IdleCount("HatCrown"), 0u);
    bench.log.Clear();
    EXPECT_EQ(views.Spawn("Gryphon", nullptr, {}), nullptr);
    EXPECT_EQ(views.Spawn("Gryphon", nullptr, {}), nullptr);
    EXPECT_EQ(LinesWith(bench.log, "\"Gryphon\""), 1u);
}

}  // namespace
}  // namespace battle_view_test
