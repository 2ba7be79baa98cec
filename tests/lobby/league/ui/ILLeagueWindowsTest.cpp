/*
 * Drives the league window inside an in-process lobby, feeding it trophies and claimed rewards
 * through the gateway and reading the outcome off the window's nodes. Each test sets a standing
 * first and then opens the window through the league system's jump, so the first drawing already
 * has its data. A claim goes full circle: the press sends request 396, the test answers with 397,
 * and the cells are looked up again. The road used here has its rewards at 50, 100 and 300
 * trophies, with ids 1, 2 and 3. Slides and pulses are checked by running the harness for part of
 * their length.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "tests/lobby/support/QuietNeighbours.h"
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

using Quillmere::Tool::ParticlePlayData;
using Quillmere::UI::ILLeagueSystem;
using Quillmere::UI::ILLeagueUI;
using Quillmere::UI::PanelAnimation;
using State = Quillmere::UI::ILTrophyRewardCellView::State;
namespace HeroText = Quillmere::UI::WindowText;

// The trophy road's stretch `index`, as the window names it.
NodeInspector Stretch(const ILLeagueUI& window, int index)
{
    // An index past the road still gives an inspector, whose Find("") is then null; the road test
    // relies on that to prove there is no fourth stretch.
    return NodeInspector(window.root).At("ScrollView/content/item_" + std::to_string(index));
}

// The claim state a stretch shows: its claim panel or its claimed mark.
State Shows(const NodeInspector& stretch)
{
    // The two nodes are read separately because the window could wrongly show both. The check
    // reports that without stopping the test, and the claimed mark then wins in the returned
    // state.
    const bool canGet = stretch.Shown("panel/can_get");
    const bool got = stretch.Shown("panel/got");
    EXPECT_FALSE(canGet && got) << "both the claim panel and the claimed mark";
    return got ? State::got : canGet ? State::can_get : State::none;
}

// A missing bar gives -1, which lies outside the 0 to 1 range of a fill, so an equality check
// fails with a plain number instead of the test crashing on a null pointer.
float FillOf(const NodeInspector& at, std::string_view path)
{
    const auto* bar = at.Part<engine::ui::Image>(path);
    return bar != nullptr ? bar->fillAmount : -1.0f;
}

// The fallback is far from the positions the tests compare for equality, so a node that went
// missing cannot pass as one at rest.
float XOf(const NodeInspector& at, std::string_view path)
{
    const auto* rect = at.Part<engine::ui::RectTransform>(path);
    return rect != nullptr ? rect->anchoredPosition.x : -1e6f;
}

// This is the part that moves. Its ancestor danPanel/open is what gets shown and hidden, so the
// tests read the position here and the visibility there.
constexpr std::string_view kDanPanel = "danPanel/open/panel";
constexpr std::string_view kRank = "ILLeagueRankView";

// Adds the league's windows and system to the lotto fixture, which supplies the harness `h` and
// the gateway. The helpers set the player's state by the same messages a server would send, so the
// system's own handlers run in every test.
class LeagueWindow : public LottoTest
{
protected:
    void SetUp() override
    {
        // The base comes up first and goes down last, so the league system is initialised and
        // destroyed while the base's set-up still stands.
        LottoTest::SetUp();
        dm::tests::InstallQuietShopWindows();
        Quillmere::UI::ILLeagueWindows::Install();
        ILLeagueSystem::Instance()->Init();
    }
    void TearDown() override
    {
        // openWindow is a static and would otherwise outlive this test and carry its value into
        // the next one.
        ILLeagueSystem::openWindow = {};
        ILLeagueSystem::Instance()->Destroy();
        LottoTest::TearDown();
    }
    // Sets how many trophies the player has (currency 17) and which reward ids are claimed. The
    // list replaces the earlier one, so a test may call this again with fewer claims, as the rank
    // widget's test does when it goes from {1, 2, 3} back to none.
    void Standing(std::int64_t trophies, const std::vector<std::int32_t>& claimed)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(17, trophies);
        Quillmere::UI::ILLeagueMsg::GetTrophyInfo({});
        // The request has to reach the gateway before Last(394) can find it to answer.
        gateway->Pump();
        Msg::GCxGetTrophyRewardInfoResponse info;
        info.TrophyRewardList() = claimed;
        gateway->Answer(gateway->Last(394), 395, info);
    }
    // `value` is the trophy count to jump to: 300 brings the third stretch to the front, while 0
    // leaves the road at its start. The window is looked up by name afterwards and may be null, so
    // callers assert on it before use.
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
        // A fatal failure inside UseTerms only returns from UseTerms itself. Without this check
        // the language would change although its terms did not load.
        if (HasFatalFailure())
        {
            return;
        }
        Quillmere::Define::GlobleDefine::localOptions.language = setting;
        h->RunFrames(2);
    }
    // Expects the lobby to be in English on entry, as the first picture is taken without
    // switching. It ends in English again, so texts checked after it read the same as before.
    void Pictures(const std::string& name)
    {
        Picture(name + "-en");
        Language("zh-CN", "ChineseSimplified");
        Picture(name + "-zh-CN");
        Language("en", "English");
    }
};

// With 120 trophies and nothing claimed, the three stretches cover the three situations: passed,
// holding the marker, and not yet reached. Inner stretches meet halfway between neighbouring
// rewards, at 75 and at 200.
TEST_F(LeagueWindow, TheRoadFillsAroundEachRewardAndMarksThePlayersTrophies)
{
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(NodeInspector(window->root).Text("league_name"), "Silver");
    EXPECT_NE(NodeInspector(window->root).Text("league_trophy_num_bg/TextRe").find("120"), std::string::npos);
    EXPECT_EQ(window->FirstShown(), 0);
    const NodeInspector first = Stretch(*window, 0);
    const NodeInspector second = Stretch(*window, 1);
    const NodeInspector last = Stretch(*window, 2);
    ASSERT_NE(last.Find(""), nullptr);
    EXPECT_EQ(Stretch(*window, 3).Find(""), nullptr) << "a stretch per reward, no more";
    // 50: the zero line, full on both sides, no marker (120 lies past its stretch, 0 to 75).
    EXPECT_TRUE(first.Shown("first_zero_line"));
    EXPECT_FLOAT_EQ(FillOf(first, "progress/front"), 1.0f);
    EXPECT_FLOAT_EQ(FillOf(first, "progress/back"), 1.0f);
    EXPECT_FALSE(first.Shown("role_trophy"));
    EXPECT_FALSE(first.Shown("UIRankIcon"));
    EXPECT_EQ(Shows(first), State::can_get);
    EXPECT_EQ(first.Text("panel/reward_name"), "x2,000");
    // 100 (a dan begins here): its stretch 75 to 200 holds the marker, a fifth of the way right.
    EXPECT_FALSE(second.Shown("first_zero_line"));
    // The back part runs from the reward at 100 to the halfway point at 200, so 120 trophies fill
    // (120 - 100) / (200 - 100) = 0.2 of it.
    EXPECT_FLOAT_EQ(FillOf(second, "progress/back"), 0.2f);
    ASSERT_TRUE(second.Shown("role_trophy"));
    // The marker moves over 160 units on that side, so the same fifth puts it at x = 32.
    EXPECT_FLOAT_EQ(XOf(second, "role_trophy"), 0.2f * 160.0f);
    EXPECT_EQ(second.Text("role_trophy/TextRe"), "120");
    EXPECT_TRUE(second.Shown("UIRankIcon"));
    // 300, the last: empty behind it and out of reach.
    EXPECT_FLOAT_EQ(FillOf(last, "progress/back"), 0.0f);
    EXPECT_FALSE(last.Shown("role_trophy"));
    EXPECT_EQ(Shows(last), State::none);
    Pictures("league-road");

    // One press claims everything within reach: 50 and 100 both lie under 120, so ids 1 and 2
    // travel in a single request and 300 stays out.
    window->OnClickGetAllReward();
    gateway->Pump();
    Msg::GCxGetTrophyRewardRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(396), sent));
    EXPECT_EQ(sent.RewardIds(), (std::vector<std::int32_t>{1, 2}));
    Msg::GCxGetTrophyRewardResponse answer;
    answer.RewardIds() = {1, 2};
    gateway->Answer(gateway->Last(396), 397, answer);
    // No frame runs between the answer and this check, so the answer itself must redraw the cells.
    EXPECT_EQ(Shows(Stretch(*window, 0)), State::got);
    // Forgetting the first claim lets the count below speak for the second press alone.
    gateway->ClearRequests();
    window->OnClickGetAllReward();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(396), 0U) << "nothing claimable: an alert, no request";
}

TEST_F(LeagueWindow, TheDanPanelListsTheHighestDanFirstWithTheCurrentOneMarked)
{
    // 700 trophies put the player in the top dan, so the first cell of the list is also the
    // current one. All rewards are claimed, which keeps claim effects out of the pictures.
    Standing(700, {1, 2, 3});
    ILLeagueUI* window = Open(300);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FirstShown(), 2) << "the jump's trophy value";
    const NodeInspector nodes(window->root);
    EXPECT_FALSE(nodes.Shown("danPanel/open"));
    window->OpenDanPanel();
    h->RunFrames(2);
    EXPECT_TRUE(nodes.Shown("danPanel/open"));
    EXPECT_FALSE(nodes.Shown("danPanel/close"));
    EXPECT_EQ(window->DanFirstShown(), 0);
    // The current dan's cell stands out in gold, the others in slate.
    const auto tint = [&](int index)
    {
        // The red channel alone tells the tints apart: 0.9 for gold against 0.2 for slate, and -1
        // when the cell or its background is missing.
        const auto* bg = nodes.At(std::string(kDanPanel) + "/ScrollView/content")
                             .Part<engine::ui::Image>("ILLeagueDanView[" + std::to_string(index) + "]/bg");
        return bg != nullptr ? bg->color.r : -1.0f;
    };
    EXPECT_FLOAT_EQ(tint(0), 0.9f) << "the top dan is first and current";
    EXPECT_FLOAT_EQ(tint(1), 0.2f);
    Pictures("league-dans");
    window->CloseDanPanel();
    // The closed state appears only once the slide has ended, so the wait is the window's own
    // slide time plus a small margin.
    h->RunSeconds(static_cast<double>(ILLeagueUI::kDanSlideSeconds) + 0.05);
    EXPECT_FALSE(nodes.Shown("danPanel/open"));
    EXPECT_TRUE(nodes.Shown("danPanel/close"));
}

TEST_F(LeagueWindow, TheDanPanelSlidesInAndOutInAQuarterOfASecond)
{
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    const NodeInspector nodes(window->root);
    const auto panelX = [&] { return XOf(nodes, kDanPanel); };
    EXPECT_FLOAT_EQ(panelX(), -70.0f);
    window->OpenDanPanel();
    // 0.1 seconds falls inside the quarter-second slide; the further 0.2 below brings the total to
    // 0.3, just past its end.
    h->RunSeconds(0.1);
    const float mid = panelX();
    EXPECT_GT(mid, -70.0f);
    EXPECT_LT(mid, 493.0f);
    // The position is rounded on every step looked at here, not only at the ends of the slide.
    EXPECT_FLOAT_EQ(mid, std::round(mid)) << "whole units";
    Picture("league-dan-sliding");
    h->RunSeconds(0.2);
    EXPECT_FLOAT_EQ(panelX(), 493.0f);

    window->CloseDanPanel();
    h->RunSeconds(0.1);
    EXPECT_TRUE(nodes.Shown("danPanel/open")) << "still sliding out";
    EXPECT_LT(panelX(), 493.0f);
    h->RunSeconds(0.2);
    EXPECT_FALSE(nodes.Shown("danPanel/open"));
    EXPECT_FLOAT_EQ(panelX(), -70.0f);

    // A press while it slides out takes it back in from where it stands.
    window->OpenDanPanel();
    h->RunSeconds(0.3);
    window->CloseDanPanel();
    h->RunSeconds(0.1);
    // The panel is 0.1 seconds into closing here. The pending close must be dropped as well as the
    // direction turned, or the panel would still be hidden when the slide ended.
    window->OpenDanPanel();
    h->RunSeconds(0.3);
    EXPECT_TRUE(nodes.Shown("danPanel/open"));
    EXPECT_FLOAT_EQ(panelX(), 493.0f);
}

// Checks the widget's calculation on its own first, then the nodes it draws. A claimable reward
// takes precedence over progress, and the lowest one is chosen: at 120 with no claims the target
// is id 1, although id 2 is within reach too.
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
        // A null target means that the road has nothing left to give, and is compared as id 0.
        EXPECT_EQ(progress.target != nullptr ? progress.target->ID : 0, c.target) << c.trophies;
        // The widget measures from reward to reward, not from halfway points as the road does: at
        // 120 with two claims it shows (120 - 100) / (300 - 100) = 0.1, where the road's bar shows
        // 0.2.
        EXPECT_NEAR(progress.fill, c.fill, 1e-5) << c.trophies;
        EXPECT_EQ(progress.claimable, c.claimable) << c.trophies;
    }
    Standing(120, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    const NodeInspector rank = NodeInspector(window->root).At(kRank);
    EXPECT_FLOAT_EQ(FillOf(rank, "pro_bg/progress_bar"), 1.0f);
    EXPECT_EQ(rank.Text("pro_bg/tnum"), "120");
    EXPECT_TRUE(rank.Shown("reward_parent"));
    EXPECT_TRUE(rank.Shown("reward_parent/point")) << "the claim dot";
    const auto scale = [&]
    {
        const engine::scene::Transform* image = rank.Find("reward_parent/reward");
        return image != nullptr ? image->LocalScale().x : -1.0f;
    };
    // A missing animation counts as not pulsing, so the checks that expect a pulse fail on it.
    const auto pulsing = [&]
    {
        const auto* anim = rank.Part<PanelAnimation>("reward_parent/reward");
        return anim != nullptr && anim->IsPlaying();
    };
    // The claimable reward's image plays its animation: grown half a pulse in, back near rest a pulse in,
    // on again.
    EXPECT_TRUE(pulsing());
    // Restarting puts the pulse at its beginning; otherwise the frames already run while opening
    // would shift the two half-second samples.
    window->Refresh();  // a redraw starts it again
    h->RunSeconds(0.5);
    EXPECT_GT(scale(), 1.1f);
    h->RunSeconds(0.5);
    EXPECT_LT(scale(), 1.05f);
    EXPECT_TRUE(pulsing()) << "until the reward is claimed";
    // Claimed (the next reward is out of reach): the image is back at rest and stays there.
    Standing(120, {1, 2});
    window->Refresh();
    EXPECT_FALSE(pulsing());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    // Time has to pass here: an animation still at work would have moved the scale away from 1 by
    // now.
    h->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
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
    // The popup is looked up by name again, since its pointer should not be used after Close.
    EXPECT_EQ(HeroText::Open<Quillmere::UI::ILLeagueOpenUI>(Quillmere::UI::ILLeagueOpenUI::UINAME), nullptr);
    EXPECT_NE(HeroText::Open<ILLeagueUI>(ILLeagueUI::UINAME), nullptr) << "back in the league window";
}

TEST_F(LeagueWindow, AClaimableRewardPlaysItsEffectOverTheWindowAndAClaimedOneStopsIt)
{
    // Turns a bare effect name into a prefab path, so "X" becomes
    // "Assets/HotfixRes/Prefab/Panel/Effects/X.prefab". It is set before the window opens, ready
    // for the effects the cells ask for.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    // 90 trophies reach the reward at 50 and not the one at 100, which leaves exactly one cell
    // claimable.
    Standing(90, {});
    ILLeagueUI* window = Open();
    ASSERT_NE(window, nullptr);
    h->RunSeconds(0.1);
    Picture("league-can-get");
    // One above the window's own order draws the effect over the window.
    const int order = window->windowRoot->sortingOrder + 1;
    struct Case
    {
        int cell;
        bool playing;  // claimable at 90 trophies
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}})
    {
        SCOPED_TRACE(c.cell);
        const NodeInspector stretch = Stretch(*window, c.cell);
        auto* effect = stretch.Part<ParticlePlayData>("panel/can_get/Effect_UI_LeagueMatch");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->IsPlaying(), c.playing);
        // Playing and being active are separate states; an effect that has stopped but is still
        // active, or the reverse, is caught here.
        EXPECT_EQ(effect->GetGameObject().ActiveInHierarchy(), c.playing);
        const auto* anim = stretch.Part<PanelAnimation>("panel");
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->IsPlaying(), c.playing) << "the panel pulses to invite";
        if (c.playing)
        {
            // Read only for the playing cell, where the effect must have a canvas of its own to
            // carry the order.
            EXPECT_EQ(effect->GetGameObject().GetComponent<engine::ui::Canvas>()->sortingOrder, order);
        }
    }
    window->OnClickGetAllReward();
    gateway->Pump();
    Msg::GCxGetTrophyRewardResponse answer;
    answer.RewardIds() = {1};
    gateway->Answer(gateway->Last(396), 397, answer);
    const NodeInspector claimed = Stretch(*window, 0);
    EXPECT_FALSE(claimed.Part<ParticlePlayData>("panel/can_get/Effect_UI_LeagueMatch")->IsPlaying())
        << "claimed: no effect";
    EXPECT_FALSE(claimed.Part<PanelAnimation>("panel")->IsPlaying()) << "nor its animation";
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests::lotto
