#include "engine/scene/GameObject.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/PowerupType.h"
#include "battle/view/color/ColorManager.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::Color;
using GamePlay::BattleDefine;
using GamePlay::ColorManager;
using GamePlay::TeamType;

constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kLocal{0.0f, 1.0f, 0.0f, 1.0f};

void ExpectColour(Color got, Color want)
{
    EXPECT_NEAR(got.r, want.r, 2e-3f);
    EXPECT_NEAR(got.g, want.g, 2e-3f);
    EXPECT_NEAR(got.b, want.b, 2e-3f);
    EXPECT_NEAR(got.a, want.a, 2e-3f);
}

TEST(Colours, ASidesColourFollowsTheMatchKindAndTheLocalPlayer)
{
    ViewBench bench;
    ColorManager& colors = *bench.view->Colors();
    colors.teamColors = {{TeamType::Blue, kBlue}, {TeamType::Red, kRed}};
    colors.loaclHudHpColor = kLocal;
    TestActor me;
    me.guid = 1;
    me.Team = TeamType::Blue;
    TestActor mate;
    mate.guid = 2;
    mate.Team = TeamType::Blue;
    bench.battle.role = 1;
    struct Case
    {
        const char* name;
        bool team;
        const TestActor* who;
        bool special;
        Color want;
    };
    const Case cases[] = {
        {"the local hero in its own bar", false, &me, true, kLocal},
        {"the local hero elsewhere", false, &me, false, kBlue},
        {"anyone else without teams, whatever the team number", false, &mate, false, kRed},
        {"anyone else's own bar", false, &mate, true, kRed},
        {"a team-mate in a team match", true, &mate, false, kBlue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BattleDefine::Data().IsTeam = c.team;
        BattleDefine::mTeam(static_cast<int>(TeamType::Blue));
        ExpectColour(colors.GetTeamColor(*c.who, c.special), c.want);
    }
    BattleDefine::Data().IsTeam = false;
    // A side nobody lists is white.
    ExpectColour(colors.GetTeamColor(TeamType::None), {1.0f, 1.0f, 1.0f, 1.0f});
    ExpectColour(colors.GetDustColorAtPosition({3.0f, 4.0f, 0.0f}), {0.5f, 0.5f, 0.5f, 1.0f});
    ExpectColour(colors.GetPowerupColor(static_cast<PowerupType>(1)),
                 {50.0f / 255.0f, 167.0f / 255.0f, 127.0f / 255.0f, 1.0f});
}

TEST(Colours, HexTextTruncatesEachChannelToTwoUpperCaseDigits)
{
    struct Case
    {
        Color colour;
        const char* text;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.05f, 1.0f}, "#FF000CFF"},
        {{0.5f, 0.25f, 0.75f, 0.0f}, "#7F3FBF00"},
        {{2.0f, 0.0f, 0.0f, 1.0f}, "#1FE0000FF"},
        {{-0.01f, 0.0f, 0.0f, 1.0f}, "#FFFFFFFE0000FF"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ColorManager::GetHexColor(c.colour), c.text);
    }
}

TEST(Colours, DarkAndLightVariantsAgreeWithAStandardHsvConversion)
{
    // Reference values from Python's colorsys (hsv_to_rgb of the shifted saturation and value).
    struct Case
    {
        Color in;
        Color dark;
        Color light;
    };
    const Case cases[] = {
        // h 0, s 0.9, v 0.9: dark (h, 1.0, 0.74), light (h, 0.6, 0.95).
        {{0.9f, 0.09f, 0.09f, 1.0f}, {0.74f, 0.0f, 0.0f, 1.0f}, {0.95f, 0.38f, 0.38f, 1.0f}},
        // h 1/3, s 0.5, v 0.6: dark (h, 0.6, 0.44), light (h, 0.5, 0.95).
        {{0.3f, 0.6f, 0.3f, 0.5f}, {0.176f, 0.44f, 0.176f, 0.5f}, {0.475f, 0.95f, 0.475f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        Color dark;
        Color light;
        ColorManager::SetColor(c.in, dark, light);
        ExpectColour(dark, c.dark);
        ExpectColour(light, c.light);
    }
}

TEST(Colours, TheSixPalettesAreAddedOnceOnly)
{
    std::map<std::int32_t, GamePlay::CharacterColorsConst::Palette> colours;
    EXPECT_TRUE(GamePlay::CharacterColorsConst::Setup(colours));
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_EQ(colours[4], colours[0]);
    EXPECT_NE(&GamePlay::CharacterColorsConst::char4colours, &GamePlay::CharacterColorsConst::char0colours);
    ExpectColour(colours[2][1], {1.0f, 0.71f, 0.42f, 1.0f});
    EXPECT_FALSE(GamePlay::CharacterColorsConst::Setup(colours));
    EXPECT_EQ(colours.size(), 6u);
}

}  // namespace
}  // namespace battle_view_test
