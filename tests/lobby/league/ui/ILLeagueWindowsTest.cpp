#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/league/ILLeagueMsg.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/league/ui/ILLeagueOpenUI.h"
#include "lobby/league/ui/ILLeagueRankView.h"
#include "lobby/league/ui/ILLeagueUI.h"
#include "lobby/league/ui/ILLeagueWindows.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "tests/lobby/drawlotto/LottoFixture.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace dm::tests::lotto
{
namespace
{

using Quillmere::UI::ILLeagueSystem;
using Quillmere::UI::ILLeagueUI;
namespace HeroText = Quillmere::UI::WindowText;

class LeagueWindow : public LottoTest
{
protected:
    void SetUp() override
    {
        LottoTest::SetUp();
        Quillmere::UI::ILShopWindows::Install();
        Quillmere::UI::ILLeagueWindows::Install();
        ILLeagueSystem::Instance()->Init();
    }
    void TearDown() override
    {
        ILLeagueSystem::openWindow = {};
        ILLeagueSystem::Instance()->Destroy();
        LottoTest::TearDown();
    }
    void Standing(std::int64_t trophies, const std::vector<std::int32_t>& claimed)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(17, trophies);
        Quillmere::UI::ILLeagueMsg::GetTrophyInfo({});
        gateway->Pump();
        Msg::GCxGetTrophyRewardInfoResponse info;
        info.TrophyRewardList() = claimed;
        gateway->Answer(gateway->Last(394), 395, info);
    }
    ILLeagueUI* Open(int value = 0)
    {
        ILLeagueSystem::Instance()->LocateTo({18, value}, {});
        h->RunSeconds(0.4);
        return HeroText::Open<ILLeagueUI>(ILLeagueUI::UINAME);
    }
    void Picture(const std::string& name) { dm::tests::Snap(*h, DM_LEAGUE_PICTURES, name); }
    void Language(const std::string& code, const std::string& setting)
    {
        dm::tests::UseTerms(*h, code);
        if (HasFatalFailure())
        {
            return;
        }
        Quillmere::Define::GlobleDefine::localOptions.language = setting;
        h->RunFrames(2);
    }
    void Pictures(const std::string& name)
    {
        Picture(name + "-en");
        Language("zh-CN", "ChineseSimplified");
        Picture(name + "-zh-CN");
        Language("en", "English");
    }
};

TEST_F(LeagueWindow, TheRoadFillsAroundEachRewardAndMarksThePlayersTrophies)
{
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(NodeInspector(window->root).Text("league_name"), "Silver");
    EXPECT_NE(NodeInspector(window->root).Text("league_trophy_num_bg/TextRe").find("120"), std::string::npos);
    EXPECT_EQ(window->FirstShown(), 0);
    auto* first = window->Cell(0);
    auto* second = window->Cell(1);
    auto* last = window->Cell(2);
    ASSERT_NE(last, nullptr);
    // 50: the zero line, full on both sides, no marker (120 lies past its stretch, 0 to 75).
    EXPECT_TRUE(first->ZeroLineShown());
    EXPECT_FLOAT_EQ(first->FrontFill(), 1.0f);
    EXPECT_FLOAT_EQ(first->BackFill(), 1.0f);
    EXPECT_FALSE(first->MarkerShown());
    EXPECT_FALSE(first->DanShown());
    EXPECT_EQ(first->state, Quillmere::UI::ILTrophyRewardCellView::State::can_get);
    EXPECT_EQ(first->RewardText(), "x2,000");
    // 100 (a dan begins here): its stretch 75 to 200 holds the marker, a fifth of the way right.
    EXPECT_FALSE(second->ZeroLineShown());
    EXPECT_FLOAT_EQ(second->BackFill(), 0.2f);
    ASSERT_TRUE(second->MarkerShown());
    EXPECT_FLOAT_EQ(second->MarkerX(), 0.2f * 160.0f);
    EXPECT_TRUE(second->DanShown());
    // 300, the last: empty behind it and out of reach.
    EXPECT_FLOAT_EQ(last->BackFill(), 0.0f);
    EXPECT_FALSE(last->MarkerShown());
    EXPECT_EQ(last->state, Quillmere::UI::ILTrophyRewardCellView::State::none);
    Pictures("league-road");

    window->OnClickGetAllReward();
    gateway->Pump();
    Msg::GCxGetTrophyRewardRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(396), sent));
    EXPECT_EQ(sent.RewardIds(), (std::vector<std::int32_t>{1, 2}));
    Msg::GCxGetTrophyRewardResponse answer;
    answer.RewardIds() = {1, 2};
    gateway->Answer(gateway->Last(396), 397, answer);
    EXPECT_EQ(window->Cell(0)->state, Quillmere::UI::ILTrophyRewardCellView::State::got);
    gateway->ClearRequests();
    window->OnClickGetAllReward();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(396), 0U) << "nothing claimable: an alert, no request";
}

TEST_F(LeagueWindow, TheDanPanelListsTheHighestDanFirstWithTheCurrentOneMarked)
{
    Standing(700, {1, 2, 3});
    ILLeagueUI* window = Open(300);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FirstShown(), 2) << "the jump's trophy value";
    EXPECT_FALSE(window->DanPanelOpen());
    window->OpenDanPanel();
    h->RunFrames(2);
    EXPECT_TRUE(window->DanPanelOpen());
    EXPECT_EQ(window->DanFirstShown(), 0);
    ASSERT_NE(window->DanCell(0), nullptr);
    EXPECT_TRUE(window->DanCell(0)->Current()) << "the top dan is first and current";
    EXPECT_FALSE(window->DanCell(1)->Current());
    Pictures("league-dans");
    window->CloseDanPanel();
    h->RunSeconds(static_cast<double>(ILLeagueUI::kDanSlideSeconds) + 0.05);
    EXPECT_FALSE(window->DanPanelOpen());
}

TEST_F(LeagueWindow, TheDanPanelSlidesInAndOutInAQuarterOfASecond)
{
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->DanPanelX(), -70.0f);
    window->OpenDanPanel();
    h->RunSeconds(0.1);
    const float mid = window->DanPanelX();
    EXPECT_GT(mid, -70.0f);
    EXPECT_LT(mid, 493.0f);
    EXPECT_FLOAT_EQ(mid, std::round(mid)) << "whole units";
    Picture("league-dan-sliding");
    h->RunSeconds(0.2);
    EXPECT_FLOAT_EQ(window->DanPanelX(), 493.0f);

    window->CloseDanPanel();
    h->RunSeconds(0.1);
    EXPECT_TRUE(window->DanPanelOpen()) << "still sliding out";
    EXPECT_LT(window->DanPanelX(), 493.0f);
    h->RunSeconds(0.2);
    EXPECT_FALSE(window->DanPanelOpen());
    EXPECT_FLOAT_EQ(window->DanPanelX(), -70.0f);

    // A press while it slides out takes it back in from where it stands.
    window->OpenDanPanel();
    h->RunSeconds(0.3);
    window->CloseDanPanel();
    h->RunSeconds(0.1);
    window->OpenDanPanel();
    h->RunSeconds(0.3);
    EXPECT_TRUE(window->DanPanelOpen());
    EXPECT_FLOAT_EQ(window->DanPanelX(), 493.0f);
}

TEST_F(LeagueWindow, TheRankWidgetRunsToTheNextRewardOfTheRoad)
{
    // The road: 50 (id 1), 100 (id 2), 300 (id 3).
    const struct
    {
        std::int64_t trophies;
        std::vector<std::int32_t> claimed;
        std::int32_t target;  // 0: none
        float fill;
        bool claimable;
    } cases[] = {
        {0, {}, 1, 0.0f, false},        // nothing reached: the first reward
        {120, {}, 1, 1.0f, true},       // the first claimable one
        {120, {1, 2}, 3, 0.1f, false},  // past 100, on the way to 300
        {700, {1, 2, 3}, 0, 1.0f, false},
    };
    for (const auto& c : cases)
    {
        Standing(c.trophies, c.claimed);
        const auto progress = Quillmere::UI::ILLeagueRankView::Of(*ILLeagueSystem::Instance());
        EXPECT_EQ(progress.target != nullptr ? progress.target->ID : 0, c.target) << c.trophies;
        EXPECT_NEAR(progress.fill, c.fill, 1e-5) << c.trophies;
        EXPECT_EQ(progress.claimable, c.claimable) << c.trophies;
    }
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->RankView().Fill(), 1.0f);
    EXPECT_TRUE(window->RankView().RewardShown());
    EXPECT_TRUE(window->RankView().PointShown());
    // The claimable reward's image plays its animation: grown half a pulse in, back near rest a pulse in,
    // on again.
    const auto& rank = window->RankView();
    EXPECT_TRUE(rank.Pulsing());
    window->Refresh();  // a redraw starts it again
    h->RunSeconds(0.5);
    EXPECT_GT(rank.RewardScale(), 1.1f);
    h->RunSeconds(0.5);
    EXPECT_LT(rank.RewardScale(), 1.05f);
    EXPECT_TRUE(rank.Pulsing()) << "until the reward is claimed";
    // Claimed (the next reward is out of reach): the image is back at rest and stays there.
    Standing(120, {1, 2});
    window->Refresh();
    EXPECT_FALSE(rank.Pulsing());
    EXPECT_FLOAT_EQ(rank.RewardScale(), 1.0f);
    h->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(rank.RewardScale(), 1.0f);
}

TEST_F(LeagueWindow, TheBadgeOpensTheSeasonPopupWhoseCloseReturnsToTheLeague)
{
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    window->OpenSeason();
    h->RunSeconds(0.8);
    auto* popup = HeroText::Open<Quillmere::UI::ILLeagueOpenUI>(Quillmere::UI::ILLeagueOpenUI::UINAME);
    ASSERT_NE(popup, nullptr);
    Pictures("league-season");
    popup->Close();
    h->RunSeconds(0.8);
    EXPECT_EQ(HeroText::Open<Quillmere::UI::ILLeagueOpenUI>(Quillmere::UI::ILLeagueOpenUI::UINAME), nullptr);
    EXPECT_NE(HeroText::Open<ILLeagueUI>(ILLeagueUI::UINAME), nullptr) << "back in the league window";
}

TEST_F(LeagueWindow, AClaimableRewardPlaysItsEffectOverTheWindowAndAClaimedOneStopsIt)
{
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Standing(90, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    h->RunSeconds(0.1);
    Picture("league-can-get");
    const int order = window->windowRoot->sortingOrder + 1;
    struct Case
    {
        int cell;
        bool playing;  // claimable at 90 trophies
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}})
    {
        SCOPED_TRACE(c.cell);
        auto* effect = window->Cell(c.cell)->ClaimEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->IsPlaying(), c.playing);
        EXPECT_EQ(effect->GetGameObject().ActiveInHierarchy(), c.playing);
        ASSERT_NE(window->Cell(c.cell)->ClaimAnim(), nullptr);
        EXPECT_EQ(window->Cell(c.cell)->ClaimAnim()->IsPlaying(), c.playing) << "the panel pulses to invite";
        if (c.playing)
        {
            EXPECT_EQ(effect->GetGameObject().GetComponent<engine::ui::Canvas>()->sortingOrder, order);
        }
    }
    window->OnClickGetAllReward();
    gateway->Pump();
    Msg::GCxGetTrophyRewardResponse answer;
    answer.RewardIds() = {1};
    gateway->Answer(gateway->Last(396), 397, answer);
    EXPECT_FALSE(window->Cell(0)->ClaimEffect()->IsPlaying()) << "claimed: no effect";
    EXPECT_FALSE(window->Cell(0)->ClaimAnim()->IsPlaying()) << "nor its animation";
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests::lotto
