#include "engine/platform/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeUtility.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/DamageDefine.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/top/MatchTopView.h"
#include "battle/hud/top/PinCounter.h"
#include "battle/hud/top/UIMatchTopModule.h"
#include "battle/match/PvpMatch.h"
#include "battle/world/BattleManager.h"
#include "battle/world/PlayerBattleRecordData.h"
#include "battle/world/PlayerControl.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/UiScreen.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::HudNames;
using Quillmere::UI::HudServices;
using Quillmere::UI::MatchTopView;

int ShownCount(const std::vector<dm::engine::scene::Ref<ImageRe>>& images)
{
    int shown = 0;
    for (const auto& image : images)
    {
        shown += image.Get() != nullptr && image->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    return shown;
}

bool SameColor(dm::engine::render::Color a, dm::engine::render::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// On a notched phone held sideways the top bar and the controls keep to the safe area (half the left
// inset off each side); the flash still covers the whole screen.
TEST(BattleWindow, TheTopBarAndTheControlsKeepToTheSafeArea)
{
    dm::engine::platform::ScreenMetrics notched;
    notched.width = 2400;
    notched.height = 1080;
    notched.orientation = dm::engine::platform::ScreenOrientation::LandscapeLeft;
    notched.safeArea = {96.0f, 0.0f, 2208.0f, 1080.0f};
    Quillmere::UI::UiScreen::SetSource([notched] { return notched; });
    SafeAreaRect::cacheSafeArea = {};
    {
        HudWindow w(MatchDefinition::KingOfTheHill);
        w.Frames(2);
        const auto anchors = [&](std::string_view path)
        {
            auto* t = w.Window().root.Get() != nullptr ? w.Window().root->GetTransform().Find(path) : nullptr;
            auto* rect =
                t != nullptr ? t->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
            return rect != nullptr ? std::pair{rect->anchorMin, rect->anchorMax}
                                   : std::pair{dm::engine::scene::Vector2{-1.0f, -1.0f},
                                               dm::engine::scene::Vector2{-1.0f, -1.0f}};
        };
        for (const char* path : {"InputView", "MatchTopView"})
        {
            const auto [min, max] = anchors(path);
            EXPECT_NEAR(min.x, 0.02f, 1e-6f) << path;
            EXPECT_NEAR(max.x, 0.98f, 1e-6f) << path;
            EXPECT_EQ(min.y, 0.0f) << path;
            EXPECT_EQ(max.y, 1.0f) << path;
        }
        const auto [flashMin, flashMax] = anchors("Flash");
        EXPECT_EQ(flashMin.x, 0.0f);
        EXPECT_EQ(flashMax.x, 1.0f);
    }
    Quillmere::UI::UiScreen::SetSource({});
    SafeAreaRect::cacheSafeArea = {};
}

// The bars and their colour follow the battery level the framework bus announces; the band limits are
// strict (0.7 is orange, 0.2 red), the bars round up.
TEST(MatchTopView, ShowsTheBatteryAsBarsInTheColourOfItsBand)
{
    struct Case
    {
        float level;
        int bars;
        int band;
    };
    const Case cases[] = {{1.0f, 4, 0},  {0.71f, 3, 0}, {0.7f, 3, 1},
                          {0.25f, 1, 1}, {0.2f, 1, 2},  {0.0f, 0, 2}};
    HudWindow w(MatchDefinition::KingOfTheHill);
    float level = 1.0f;
    HudServices::Current().batteryLevel = [&level] { return level; };
    MatchTopView& top = *w.Window().topview;
    ASSERT_EQ(top.batterys.size(), 4u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("battery " + std::to_string(c.level));
        level = c.level;
        Quillmere::Core::EventsManager::Publish(HudNames::BatteryInfoChange);
        EXPECT_EQ(ShownCount(top.batterys), c.bars);
        for (const auto& bar : top.batterys)
        {
            EXPECT_TRUE(
                SameColor(bar->color, MatchTopView::P_STATUS_COLOR[static_cast<std::size_t>(c.band)]));
        }
    }
}

// One network icon shows; 200 and 400 ms belong to the middle one; no mean yet (0) is the best.
TEST(MatchTopView, ShowsOneNetworkIconByTheMeanRoundTrip)
{
    struct Case
    {
        std::int32_t rtt;
        int icon;
    };
    const Case cases[] = {{0, 0}, {199, 0}, {200, 1}, {400, 1}, {401, 2}, {5000, 2}};
    HudWindow w(MatchDefinition::DeathMatch);
    std::int32_t rtt = 0;
    HudServices::Current().cacheRTT = [&rtt] { return rtt; };
    MatchTopView& top = *w.Window().topview;
    ASSERT_EQ(top.wifis.size(), 3u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("rtt " + std::to_string(c.rtt));
        rtt = c.rtt;
        Quillmere::Core::EventsManager::Publish(HudNames::WifiSpeedInfoChange);
        for (std::size_t i = 0; i < top.wifis.size(); ++i)
        {
            EXPECT_EQ(top.wifis[i]->GetGameObject().ActiveInHierarchy(), static_cast<int>(i) == c.icon) << i;
        }
    }
}

// The pause and quit buttons, the ranking and the one mode module each match type shows.
TEST(MatchTopView, ShowsTheButtonsRankingAndModuleOfEachMatchType)
{
    struct Case
    {
        MatchDefinition match;
        bool pause;
        bool quit;
        bool ranking;
        const char* module;  // the shown module's child, or none
    };
    const Case cases[] = {
        {MatchDefinition::DeathMatch, false, false, true, nullptr},
        {MatchDefinition::LootGoldenDisc, false, false, true, nullptr},
        {MatchDefinition::KingOfTheHill, false, false, true, "KingOfTheHillView"},
        {MatchDefinition::LootPoint, false, false, true, nullptr},
        {MatchDefinition::LootExp, false, false, true, "LootExpView"},
        {MatchDefinition::Breakthrough, true, false, false, "BreakthroughView"},
        {MatchDefinition::BreakthroughTutorial, false, false, false, "BreakthroughView"},
        {MatchDefinition::Challenge, true, false, false, "ChallengeView"},
        {MatchDefinition::TreasureZone, true, false, false, "TreasureZoneView"},
        {MatchDefinition::HeroTrial, true, true, false, nullptr},
    };
    const char* modules[] = {"KingOfTheHillView", "BreakthroughView", "LootExpView", "ChallengeView",
                             "TreasureZoneView"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("match " + std::to_string(static_cast<int>(c.match)));
        HudWindow w(c.match);
        EXPECT_EQ(w.Shown("MatchTopView/System/PauseButton"), c.pause);
        EXPECT_EQ(w.Shown("MatchTopView/System/QuitBtn"), c.quit);
        EXPECT_EQ(w.Shown("MatchTopView/KillRankingList"), c.ranking);
        for (const char* module : modules)
        {
            const bool expected = c.module != nullptr && std::string(c.module) == module;
            EXPECT_EQ(w.Shown(std::string("MatchTopView/") + module), expected) << module;
        }
    }
}

// A repeated SetUI (the window refreshes) keeps the one module enabled with its subscriptions once.
TEST(MatchTopView, SetUiAgainKeepsTheModuleSubscribedOnce)
{
    HudWindow w(MatchDefinition::Breakthrough);
    MatchTopView& top = *w.Window().topview;
    auto* module = top.cur_match_bind.Get();
    ASSERT_NE(module, nullptr);
    const std::size_t subscriptions = module->Subscriptions();
    top.SetUI();
    top.SetUI();
    EXPECT_EQ(top.cur_match_bind.Get(), module);
    EXPECT_TRUE(module->Enabled());
    EXPECT_EQ(module->Subscriptions(), subscriptions);
}

// More score first, then more kills, then fewer deaths.
TEST(UIBattleScoreRankingPanel, RanksByScoreThenKillsThenFewerDeaths)
{
    struct Case
    {
        int scoreA, killsA, deathsA;
        int scoreB, killsB, deathsB;
        bool aFirst;
    };
    const Case cases[] = {
        {6, 0, 9, 5, 9, 0, true},   // score decides
        {5, 2, 0, 5, 3, 0, false},  // equal score: kills
        {5, 3, 1, 5, 3, 2, true},   // equal kills: deaths
    };
    for (const Case& c : cases)
    {
        PlayerBattleRecordData a, b;
        a.scoreNumber(c.scoreA);
        a.killNumber(c.killsA);
        a.deathNumber(c.deathsA);
        b.scoreNumber(c.scoreB);
        b.killNumber(c.killsB);
        b.deathNumber(c.deathsB);
        EXPECT_EQ(UIBattleScoreRankingPanel::RanksBefore(a, b), c.aFirst);
        EXPECT_EQ(UIBattleScoreRankingPanel::RanksBefore(b, a), !c.aFirst);
    }
}

std::vector<std::string> RowTexts(UIBattleScoreRankingPanel& panel)
{
    std::vector<std::string> rows;
    for (UIBattleScoreCell* cell :
         panel.group_rank->GetGameObject().GetComponentsInChildren<UIBattleScoreCell>())
    {
        rows.push_back(cell->txt_ranking->text + " " + cell->txt_score->text);
    }
    return rows;
}

// Five players: three ranked rows, and the own row with its true place (last, 5th) and score.
TEST(UIBattleScoreRankingPanel, ShowsThreeRowsAndTheOwnRowsTruePlace)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 4, .maxSteps = 60});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool checked = false;
    match.Run(
        [&](std::int64_t)
        {
            if (match.Window() == nullptr || Quillmere::UI::HudReads::LocalPlayer() == nullptr)
            {
                return true;
            }
            const auto& players = Quillmere::UI::HudReads::Players();
            EXPECT_EQ(players.size(), 5u);
            GamePlay::Actor* local = Quillmere::UI::HudReads::LocalPlayer();
            std::vector<std::shared_ptr<PlayerBattleRecordData>> list;
            int score = 10;
            for (GamePlay::Actor* p : players)
            {
                auto r = std::make_shared<PlayerBattleRecordData>();
                r->rowID(p->guid);
                r->scoreNumber(p == local ? 0 : score++);
                list.push_back(r);
            }
            UIBattleScoreRankingPanel& panel = *match.Window()->topview->rankingPanle;
            panel.ShowRanking(list);
            EXPECT_EQ(RowTexts(panel), (std::vector<std::string>{"1 13", "2 12", "3 11"}));
            EXPECT_TRUE(panel.cell_self->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(panel.cell_self->txt_ranking->text, "5");
            EXPECT_EQ(panel.cell_self->txt_score->text, "0");
            EXPECT_TRUE(SameColor(panel.cell_self->txt_ranking->color, panel.self_color));
            checked = true;
            return false;
        });
    EXPECT_TRUE(checked);
}

// The loot-experience module over the two sides' score rows: the local side's score in the blue label,
// the other side's in the red one.
TEST(UIMatchTopDeathLootModule, ShowsTheOwnSidesScoreInBlueAndTheOtherInRed)
{
    HudMatch match({.match = MatchDefinition::LootExp, .team = true, .seed = 7, .maxSteps = 60});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool checked = false;
    match.Run(
        [&](std::int64_t)
        {
            GamePlay::Actor* local = Quillmere::UI::HudReads::LocalPlayer();
            auto* runner = dynamic_cast<GamePlay::World::PvpMatchRunner*>(Quillmere::UI::HudReads::Runner());
            if (match.Window() == nullptr || local == nullptr || runner == nullptr)
            {
                return true;
            }
            UIMatchTopDeathLootModule* module = match.Window()->topview->lootExpModule.Get();
            EXPECT_NE(module, nullptr);
            EXPECT_EQ(runner->matchScores.size(), 2u);
            if (module == nullptr || runner->matchScores.size() != 2)
            {
                return false;
            }
            const std::int64_t own = GamePlay::World::PlayerControl::GetRowID(*local);
            for (const auto& row : runner->matchScores)
            {
                row->scoreNumber(row->rowID() == own ? 3 : 7);
            }
            module->RefreshScores();
            EXPECT_EQ(module->txt_blue_score->text, "3");
            EXPECT_EQ(module->txt_red_score->text, "7");
            checked = true;
            return false;
        });
    EXPECT_TRUE(checked);
}

// The king-of-the-hill bar counts the heroes still standing: a hero killed in the match leaves the
// count at once, out of all the heroes the match began with.
TEST(UIMatchTopKingOfHillModule, CountsOnlyTheHeroesStillStanding)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 3, .maxSteps = 400});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    std::string before;
    std::string after;
    GamePlay::Actor* victim = nullptr;
    bool victimStands = true;
    match.Run(
        [&](std::int64_t)
        {
            const auto& players = Quillmere::UI::HudReads::Players();
            if (match.Window() == nullptr || players.size() < 4 ||
                !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                return true;
            }
            UIMatchTopKingOfHillModule* module = match.Window()->topview->kingOfHillModule.Get();
            EXPECT_NE(module, nullptr);
            if (module == nullptr)
            {
                return false;
            }
            if (victim == nullptr)
            {
                before = module->txt_macth_count->text;
                victim = players[1];
                GamePlay::DamageData damage;
                damage.type = GamePlay::DamageType::DefaultDamage;
                damage.value = victim->HP();
                victim->BeHit(GamePlay::DamegeSource::disc, damage, players[0]->guid);
                return true;
            }
            after = module->txt_macth_count->text;
            victimStands = victim->isAlive();
            return false;
        });
    ASSERT_NE(victim, nullptr) << "the match never played";
    EXPECT_FALSE(victimStands);
    EXPECT_EQ(before, "4/4");
    EXPECT_EQ(after, "3/4");
}

// Four kills at once leave the last three lines; each goes 3 s of game time after it came.
TEST(UIKillInformationPanel, KeepsTheLastThreeKillsForThreeSecondsOfGameTime)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 4, .maxSteps = 400});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    UIKillInformationPanel* feed = nullptr;
    double since = -1.0;
    double goneAfter = -1.0;
    std::size_t linesAfterKills = 0;
    std::string newestKiller;
    std::string expectedKiller;
    match.Run(
        [&](std::int64_t)
        {
            if (feed == nullptr)
            {
                if (match.Window() == nullptr || Quillmere::UI::HudReads::Players().size() < 5)
                {
                    return true;
                }
                feed = match.Window()->topview->killInfoPanel.Get();
                const auto& players = Quillmere::UI::HudReads::Players();
                auto& bus = GamePlay::BattleContext::Current().Slot<GamePlay::BattleBus>();
                for (int i = 0; i < 4; ++i)
                {
                    bus.Send<GamePlay::Actor*, GamePlay::Actor*>(
                        GamePlay::BattleConst::PLAYER_EVENT_KILL_INFOMANTION,
                        players[static_cast<std::size_t>(i)], players[static_cast<std::size_t>(i + 1)]);
                }
                expectedKiller = Quillmere::UI::HudReads::PlayerName(*players[3]);
                linesAfterKills = feed->cells.size();
                newestKiller = feed->cells.empty() ? "" : feed->cells.back()->txt_killer_name->text;
                since = 0.0;
                return true;
            }
            since += static_cast<double>(TimeUtility::deltaTime());
            if (feed->cells.empty())
            {
                goneAfter = since;
                return false;
            }
            return true;
        });
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(linesAfterKills, 3u);
    EXPECT_EQ(newestKiller, expectedKiller);
    EXPECT_NEAR(goneAfter, 3.0, 0.1);
}

// The ping label shows twice the round trip, coloured by the thresholds 60 and 100.
TEST(PinCounter, ColoursThePingByItsThresholds)
{
    PinCounter ping;
    struct Case
    {
        int ping;
        dm::engine::render::Color color;
    };
    const Case cases[] = {
        {60, ping.Good}, {61, ping.Okay}, {80, ping.Okay}, {100, ping.Okay}, {102, ping.Bad}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(SameColor(ping.ColorOf(c.ping), c.color)) << c.ping;
    }
}

}  // namespace
}  // namespace hud_test
