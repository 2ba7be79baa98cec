/*
 * Drives the lotto windows through the real systems against an in-process gateway, and checks what
 * the player sees and which requests leave. A test opens a window, clicks through its public
 * handlers, lets harness time pass, pumps the gateway, then counts or reads the requests and
 * answers the last one by hand. Time matters throughout: a draw is sent only after its animation,
 * and the reveal shows its cells one after another. The message ids used are 285 and 284 for the
 * state, 289 and 288 for a draw, 287 for a stage award claim, 618 and 619 for a ticket purchase.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/drawlotto/ui/ILDrawLottoChooseUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoJackpotUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoWindows.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/ui/ILDrawLottoRewardUI.h"
#include "lobby/shop/ui/ILExchangeDrawlottoItemUI.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "tests/lobby/drawlotto/LottoFixture.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/NodeInspector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dm::tests::lotto
{
namespace
{

using Quillmere::UI::ILDrawLottoChooseUI;
using Quillmere::UI::ILDrawLottoJackpotUI;
using Quillmere::UI::ILDrawLottoMsg;
using Quillmere::UI::ILDrawLottoRewardUI;
using Quillmere::UI::ILDrawLottoSystem;
using Quillmere::UI::ILDrawLottoUI;
using Quillmere::UI::ILExchangeDrawlottoItemUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
namespace HeroText = Quillmere::UI::WindowText;

// In milliseconds, the unit of the clock and of the lotto times.
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int32_t kDiamondType = 19;

// A count the tickets held do not pay is drawn in red.
bool Red(const engine::ui::Text* label)
{
    // A null label counts as not red, so EXPECT_FALSE(Red(...)) alone does not show that the label
    // was found; the tests check the count's text beside it.
    return label != nullptr && label->color == engine::scene::Color{1.0f, 0.3f, 0.3f, 1.0f};
}

// Starts each test with both lottos known: lotto 1, the common one, with an end time only, and
// lotto 2, the advanced one, in the middle of a stage.
class LottoWindows : public LottoTest
{
protected:
    // The base SetUp must run first, as it creates the gateway and the systems used here. The
    // state is then requested and answered as in a real log-in, before a window opens.
    void SetUp() override
    {
        LottoTest::SetUp();
        dm::tests::InstallQuietShopWindows();
        Quillmere::UI::ILDrawLottoWindows::Install();
        ILDrawLottoMsg::SendDrawLottoDataRequest({});
        // The request has to reach the gateway before AnswerState, which looks up the last 285 it
        // holds.
        gateway->Pump();
        // Lotto 2's values feed the texts checked later: 8 misses of 50 leave 42 draws to the
        // guarantee, and 35 stage draws reach the awards at 10 and 30 but not those at 60 and 100.
        // Award 1 is already claimed. The 30 s on top of 2 days and 1 hour keep the remaining time
        // from dropping below the full hour.
        AnswerState({{.id = 1, .end = kNow + 30 * kDay},
                     {.id = 2,
                      .end = kNow + 30 * kDay,
                      .stageEnd = kNow + 2 * kDay + 3'600'000 + 30'000,
                      .nextFree = kNow + 5 * 3'600'000,
                      .stageTimes = 35,
                      .missGuarantee = 8,
                      .claimed = {1}}});
        // Drops the state request, so that a test's counts start at zero.
        gateway->ClearRequests();
    }

    // Kind 1 opens the common lotto, any other value the advanced one. The 0.4 s let the window
    // finish opening before it is looked up; callers assert that the result is not null.
    ILDrawLottoUI* OpenDraw(std::int32_t kind)
    {
        ILDrawLottoSystem::Instance()->LocateTo({kind == 1 ? 7 : 8, 0}, {});
        h->RunSeconds(0.4);
        return HeroText::Open<ILDrawLottoUI>(ILDrawLottoUI::UINAME);
    }
    // Looked up anew on each call, so a test can also tell whether the same reveal is still open
    // by comparing pointers.
    ILDrawLottoRewardUI* Reveal() const
    {
        return HeroText::Open<ILDrawLottoRewardUI>(ILDrawLottoRewardUI::UINAME, WindowType::Dialog);
    }
    // A draw answer with `n` results of common items.
    void AnswerDraw(std::int32_t lotto, int n, const Lotto& state)
    {
        // The lotto's new record travels in the same answer as the results, so `state` decides
        // what the draw window shows afterwards, such as the free draw being used up. A draw
        // request must already have been pumped, since the answer is tied to the last 289.
        Msg::GCxRoleDrawLottoReponse draw;
        draw.MutableNewRoleDrawLotto() = Info(state);
        for (int i = 0; i < n; ++i)
        {
            // Item ids alternate and the counts rise, so each cell differs: for n = 3 the results
            // are 1 of 1012, 2 of 1020 and 3 of 1012.
            auto& item = draw.Results().emplace_back().MutableRewardUnit().Items().emplace_back();
            item.SetItemID(i % 2 == 0 ? 1012 : 1020);
            item.SetItemchangeNum(1);
            item.SetItemNum(i + 1);
        }
        (void)lotto;
        gateway->Answer(gateway->Last(289), 288, draw);
    }
    // Collects every non-empty text below the shown alert, in whatever node it sits. With no alert
    // on screen the list is empty, so AlertSays is false then.
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        if (auto* alert = h->Driver().FindShown("Common/AlertUI"); alert != nullptr && alert->windowRoot)
        {
            for (const auto* text :
                 alert->windowRoot->GetGameObject().GetComponentsInChildren<engine::ui::Text>())
            {
                if (!text->text.empty())
                {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }
    // Matches part of a text, so a caller need not know the whole message.
    bool AlertSays(const std::string& text)
    {
        for (const auto& shown : Alerts())
        {
            if (shown.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    // `refill` puts back the texts a window formatted itself.
    void Pictures(const std::string& name, const std::function<void()>& refill = {})
    {
        dm::tests::Pictures(*h, DM_LOTTO_PICTURES, name, refill);
    }
};

// One chooser stays open while three state answers arrive, which checks that it follows the state
// by itself and not only when it opens.
TEST_F(LottoWindows, TheChooserShowsAPanelPerLottoAndCountsDownToTheNextFreeDraw)
{
    // Only the common lotto: the advanced panel and its countdown stay off.
    ILDrawLottoMsg::SendDrawLottoDataRequest({});
    gateway->Pump();
    AnswerState({{.id = 1, .end = kNow + 30 * kDay}});
    ILDrawLottoSystem::Instance()->LocateTo({6, 0, 0}, {});
    h->RunSeconds(0.4);
    auto* chooser = HeroText::Open<ILDrawLottoChooseUI>(ILDrawLottoChooseUI::UINAME);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->CommonShown());
    EXPECT_FALSE(chooser->AdvancedShown());
    EXPECT_FALSE(chooser->CountingDown());

    // Both, a free draw waiting: the label says so and nothing counts down.
    ILDrawLottoMsg::SendDrawLottoDataRequest({});
    gateway->Pump();
    // The next free time lies an hour ahead, yet usedFree is 0, so the free draw still counts as
    // available. The label depends on the use and not on the time alone.
    AnswerState({{.id = 1, .end = kNow + 30 * kDay},
                 {.id = 2, .end = kNow + 30 * kDay, .nextFree = kNow + 3'600'000}});
    h->RunFrames(2);
    EXPECT_TRUE(chooser->AdvancedShown());
    EXPECT_FALSE(chooser->CountingDown());
    EXPECT_EQ(chooser->FreeTimeText(), "Free draw available");
    Pictures("lotto-chooser", [&] { chooser->SetDrawLottoShow(); });

    // The free draw used: the label counts down to its return.
    ILDrawLottoMsg::SendDrawLottoDataRequest({});
    gateway->Pump();
    // Only lotto 2 is in this answer, which is why the common panel is checked again below. The
    // extra 4 s keep the label within the fifth hour, so its first three characters stay "5h ".
    AnswerState({{.id = 2, .end = kNow + 30 * kDay, .nextFree = kNow + 5 * 3'600'000 + 4000, .usedFree = 1}});
    h->RunFrames(2);
    EXPECT_TRUE(chooser->CountingDown());
    EXPECT_EQ(chooser->FreeTimeText().substr(0, 3), "5h ");
    EXPECT_TRUE(chooser->CommonShown()) << "a later state shows panels and never hides one";

    // Each shown panel's effect plays one over the window; leaving the chooser stops both.
    struct Case
    {
        const char* panel;
        Quillmere::Tool::ParticlePlayData* effect;
    };
    // The effects are fetched while the chooser is open, because the same pointers are checked
    // again after it has been left.
    const std::vector<Case> cases{{"common", chooser->CommonEffect()},
                                  {"advanced", chooser->AdvancedEffect()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.panel);
        ASSERT_NE(c.effect, nullptr);
        EXPECT_TRUE(c.effect->IsPlaying());
        const auto* canvas = c.effect->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, chooser->windowRoot->sortingOrder + 1);
    }
    chooser->ExitOnClick();
    h->RunSeconds(0.4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.panel);
        EXPECT_FALSE(c.effect->IsPlaying());
    }
}

// Follows one common draw from the ticket check through the locked window to the reveal, with 9
// tickets: enough for one draw, one short of ten.
TEST_F(LottoWindows, TheCommonLottoDrawsWhatTheTicketsPayAndRevealsTheResultsOneByOne)
{
    Items(kCommonTicket, 9);
    ILDrawLottoUI* window = OpenDraw(1);
    ASSERT_NE(window, nullptr);
    const NodeInspector nodes(window->root);
    EXPECT_EQ(nodes.Text("typeName"), "Common Lotto");
    EXPECT_FALSE(nodes.Shown("awardGruopView"));
    EXPECT_FALSE(nodes.Shown("tips"));
    EXPECT_EQ(nodes.Text("one_btn/one_num"), "1");
    EXPECT_FALSE(Red(nodes.Label("one_btn/one_num")));
    EXPECT_EQ(nodes.Text("ten_btn/ten_num"), "10");
    EXPECT_TRUE(Red(nodes.Label("ten_btn/ten_num"))) << "9 tickets do not pay ten draws";
    EXPECT_EQ(window->Bar().Amount(kCommonTicket), "9");
    Pictures("lotto-draw-common");
    // The stone's four effects, shown or not, are drawn one over the window.
    for (auto* effect : window->StoneEffects())
    {
        ASSERT_NE(effect, nullptr);
        SCOPED_TRACE(effect->GetGameObject().Name());
        const auto* canvas = effect->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, window->windowRoot->sortingOrder + 1);
    }

    window->OnClickTenDrawLotto();
    h->RunFrames(2);
    // Pumped before counting, so that a request still waiting to go out would be seen.
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(289), 0U);
    EXPECT_TRUE(AlertSays("Not enough lotto tickets"));

    // A single draw: the animation, then the request; the window stays locked until its answer.
    window->OnClickOneDrawLotto();
    EXPECT_FALSE(window->IsEnableClick());
    EXPECT_TRUE(nodes.Shown("stones/Effect_UI_ILDrawLottoUI_Stone_Boom"));
    EXPECT_FALSE(window->AbleCancelClose());
    // The two waits bracket the animation: nothing is sent at 0.5 s, and the request is out by 0.8
    // s. A change to the animation's length must stay within these bounds or move them.
    h->RunSeconds(0.5);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(289), 0U) << "the request waits for the animation";
    h->RunSeconds(0.3);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(289), 1U);
    Msg::GCxRoleDrawLottoRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(289), sent));
    EXPECT_EQ(sent.LottoId(), 1);
    EXPECT_EQ(sent.LottoTimes(), 1);
    // Both clicks fall while the draw is unanswered and must do nothing: no prize pool opens and
    // the skip setting stays off.
    window->OnClickPreview();
    window->OnClickJumpAnim();
    h->RunFrames(2);
    EXPECT_EQ(HeroText::Open<ILDrawLottoJackpotUI>(ILDrawLottoJackpotUI::UINAME, WindowType::Dialog), nullptr)
        << "the prize pool waits while a draw runs";
    EXPECT_FALSE(ILDrawLottoSystem::Instance()->GetLocalData().isJumpAnim);

    // The draw answer carries results but no ticket change, so the spent ticket is taken off by
    // hand, 9 to 8.
    Items(kCommonTicket, 8);
    AnswerDraw(1, 1, {.id = 1, .end = kNow + 30 * kDay, .missGuarantee = 1});
    EXPECT_TRUE(window->IsEnableClick());
    EXPECT_FALSE(nodes.Shown("stones/Effect_UI_ILDrawLottoUI_Stone_Boom"));
    // Few enough frames to see the reveal open with no cell shown yet; the 0.2 s further down then
    // cover the first cell only.
    h->RunFrames(4);
    ILDrawLottoRewardUI* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    const NodeInspector shown(reveal->root);
    EXPECT_EQ(reveal->Revealed(), 0U);
    EXPECT_FALSE(shown.Shown("BtnOK"));
    h->RunSeconds(0.2);
    EXPECT_EQ(reveal->Revealed(), 1U);
    EXPECT_TRUE(shown.Shown("BtnOK"));
    EXPECT_EQ(shown.Text("BtnOK/TextRe"), "Draw 1");
    EXPECT_TRUE(shown.Shown("cnum"));
    EXPECT_EQ(shown.Text("cnum"), "1");
    EXPECT_FALSE(shown.Shown("RewardContent/skill_des")) << "the common lotto has no guarantee line";
}

// 25 tickets pay the first ten draws and, with 15 left, the ten of the again button.
TEST_F(LottoWindows, ATenDrawRevealsEveryTenthOfASecondAndItsAgainButtonDrawsTenMore)
{
    Items(kCommonTicket, 25);
    ILDrawLottoUI* window = OpenDraw(1);
    ASSERT_NE(window, nullptr);
    window->OnClickTenDrawLotto();
    h->RunSeconds(0.8);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(289), 1U);
    Items(kCommonTicket, 15);
    AnswerDraw(1, 10, {.id = 1, .end = kNow + 30 * kDay});
    h->RunFrames(2);
    ILDrawLottoRewardUI* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    // Cells come 0.13 s apart, so 0.7 s shows about five. The bounds are wide on purpose, to allow
    // for the time the window takes to open.
    h->RunSeconds(0.7);
    EXPECT_GE(reveal->Revealed(), 4U);
    EXPECT_LT(reveal->Revealed(), 10U);
    EXPECT_FALSE(reveal->IsEnableOnClick());
    reveal->OnClickScrollViewBtn();
    h->RunFrames(2);
    ASSERT_EQ(Reveal(), reveal) << "a click before the last cell is ignored";
    // Makes 1.5 s in all, past the 1.3 s that ten cells need.
    h->RunSeconds(0.8);
    EXPECT_EQ(reveal->Revealed(), 10U);
    const NodeInspector shown(reveal->root);
    EXPECT_EQ(shown.Text("BtnOK/TextRe"), "Draw 10");
    EXPECT_EQ(shown.Text("cnum"), "10");
    EXPECT_FALSE(Red(shown.Label("cnum"))) << "15 tickets pay ten more";
    Pictures("lotto-reveal-ten");

    // Forgets the first draw, so that the count of 1 at the end can only be the again button's
    // request.
    gateway->ClearRequests();
    reveal->ClickOkBtnHandler();
    EXPECT_FALSE(window->IsEnableClick()) << "the again button draws through the draw window";
    // The again draw plays the draw window's animation too, so its request needs the same wait as
    // the first.
    h->RunSeconds(0.8);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(289), 1U);
}

// Walks the advanced lotto through its own features in turn: guarantee text, stage awards, free
// draw with and without the advert, and the ticket purchase. The steps build on each other, so
// their order matters.
TEST_F(LottoWindows, TheAdvancedLottoDrawsFreeThroughAnAdvertOrAtOnceAndShowsItsStageAwards)
{
    Items(kAdvancedTicket, 3);
    ILDrawLottoUI* window = OpenDraw(2);
    ASSERT_NE(window, nullptr);
    const NodeInspector nodes(window->root);
    EXPECT_EQ(nodes.Text("typeName"), "Advanced Lotto");
    EXPECT_TRUE(nodes.Shown("awardGruopView"));
    EXPECT_TRUE(window->IsFree());
    EXPECT_TRUE(nodes.Shown("one_btn/freeTextRe"));
    EXPECT_FALSE(nodes.Shown("one_btn/one_num"));
    // 50 draws to the guarantee less the 8 misses set in SetUp.
    EXPECT_EQ(nodes.Text("tips"), "Guaranteed treasure in 42 draws");
    EXPECT_EQ(nodes.Text("awardGruopView/bottom/allNum"), "Draws this stage: 35");
    // Only the days and hours are compared, 16 characters, which leaves the smaller units out.
    EXPECT_EQ(nodes.Text("awardGruopView/bottom/timeRemaining").substr(0, 16), "Resets in 2d 1h ");
    // Four rows, the last first: 100 draws (locked), 60 (locked), 30 (claimable), 10 (claimed).
    EXPECT_EQ(window->AwardView(0).RowId(), 4);
    EXPECT_TRUE(window->AwardView(0).Locked());
    EXPECT_EQ(window->AwardView(0).LockText(), "100 draws");
    EXPECT_EQ(window->AwardView(0).ItemsShown(), 2U);
    EXPECT_TRUE(window->AwardView(2).Claimable());
    EXPECT_EQ(window->AwardView(2).ClaimText(), "Claim");
    EXPECT_FALSE(window->AwardView(3).Claimable());
    EXPECT_TRUE(window->AwardView(3).ClaimShown());
    EXPECT_EQ(window->AwardView(3).ClaimText(), "Claimed");
    // Its counts are plain texts: filled again in each language.
    Pictures("lotto-draw-advanced", [window] { window->InitState(); });

    // Claims: a claimed row and a locked row only tell; a claimable one asks the server.
    window->ReceiveAwardOnClick(1, true, 10);
    window->ReceiveAwardOnClick(4, false, 100);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(287), 0U);
    // View 2 is row 3, whose 30 draws the 35 made have passed; its own click handler is used, so
    // the wiring from the row to the request is covered as well.
    window->AwardView(2).ClickHandle_();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(287), 1U);

    // Free draw without the advert exemption: an advert, no request, and the window idle at once.
    window->OnClickOneDrawLotto();
    // As long as a paid draw needs to send its request, so the zero count below is not just a
    // check made too early.
    h->RunSeconds(0.8);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(289), 0U);
    EXPECT_TRUE(window->IsEnableClick());
    // With it, the free draw goes out without a ticket check.
    Quillmere::UI::ILPlayerSystem::Instance()->UpdateChangeRoleIsFreeAdvertising(true);
    // With no ticket held, a ticket check would stop this draw, so the request shows that the free
    // draw skips it.
    Items(kAdvancedTicket, 0);
    window->OnClickOneDrawLotto();
    h->RunSeconds(0.8);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(289), 1U);
    Msg::GCxRoleDrawLottoRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(289), sent));
    EXPECT_EQ(sent.LottoId(), 2);
    EXPECT_EQ(sent.LottoTimes(), 1);
    // usedFree 1 in the answer ends the free draw. The button goes back to its ticket count, which
    // is red because no ticket is left for even one draw.
    AnswerDraw(2, 1,
               {.id = 2, .end = kNow + 30 * kDay, .stageEnd = kNow + kDay, .stageTimes = 36, .usedFree = 1});
    EXPECT_FALSE(window->IsFree());
    EXPECT_TRUE(Red(nodes.Label("one_btn/one_num")));
    h->RunSeconds(0.3);
    ASSERT_NE(Reveal(), nullptr);
    EXPECT_TRUE(NodeInspector(Reveal()->root).Shown("RewardContent/skill_des"));
    Reveal()->Close();
    h->RunFrames(2);

    // Tickets short on the advanced lotto: the ticket purchase opens for its ticket.
    window->OnClickTenDrawLotto();
    h->RunSeconds(0.3);
    auto* ticket =
        HeroText::Open<ILExchangeDrawlottoItemUI>(ILExchangeDrawlottoItemUI::UINAME, WindowType::Dialog);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->exchangeItemId, kAdvancedTicket);
}

// Covers the edges of the guarantee text: the last draw before it, the one before that, and a
// fresh count.
TEST_F(LottoWindows, TheGuaranteeLineSaysOneDrawInTheSingular)
{
    ILDrawLottoUI* window = OpenDraw(2);
    ASSERT_NE(window, nullptr);
    // The advanced lotto guarantees its treasure every 50 draws. Each new state answer finds the open
    // window still holding its lotto's record.
    const struct
    {
        // Sent as missGuarantee; the text shows 50 less this, so 49 gives 1, 48 gives 2 and 0
        // gives 50.
        std::int32_t missed;
        const char* language;
        const char* text;
    } cases[] = {
        {49, "en", "Guaranteed treasure in 1 draw"},
        {48, "en", "Guaranteed treasure in 2 draws"},
        {0, "en", "Guaranteed treasure in 50 draws"},
        {49, "zh-CN", "再抽1次必得宝物"},
        {48, "zh-CN", "再抽2次必得宝物"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Chosen before the answer and InitState, so that the text is formatted in the case's
        // language.
        dm::tests::ChooseLanguage(*h, c.language);
        ILDrawLottoMsg::SendDrawLottoDataRequest({});
        gateway->Pump();
        AnswerState({{.id = 1, .end = kNow + 30 * kDay},
                     {.id = 2, .end = kNow + 30 * kDay, .stageEnd = kNow + kDay, .missGuarantee = c.missed}});
        window->InitState();
        EXPECT_EQ(NodeInspector(window->root).Text("tips"), c.text);
    }
    // The loop ends in zh-CN. Its checks are EXPECTs, which do not leave the test, so a failed
    // case still gets here.
    dm::tests::ChooseLanguage(*h, "en");
}

// The window pointer is kept across the restart on purpose; opening the window again would hide a
// record it still held from before.
TEST_F(LottoWindows, TheOpenWindowFollowsTheLottoAcrossTheSystemsRebuiltOnAReconnect)
{
    ILDrawLottoUI* window = OpenDraw(2);
    ASSERT_NE(window, nullptr);
    // A re-login destroys and restarts the lobby's systems under the open window: it must not read the
    // records that went with them, and shows the state sent after the log-in.
    ILDrawLottoSystem::Instance()->Destroy();
    ILDrawLottoSystem::Instance()->Init();
    // No state has arrived since Init, so this Refresh runs without a record for lotto 2 and has
    // to get through that.
    window->Refresh();
    h->RunFrames(2);
    ILDrawLottoMsg::SendDrawLottoDataRequest({});
    gateway->Pump();
    AnswerState({{.id = 1, .end = kNow + 30 * kDay},
                 {.id = 2, .end = kNow + 30 * kDay, .stageEnd = kNow + kDay, .missGuarantee = 10}});
    window->Refresh();
    h->RunFrames(2);
    // 10 misses give 40, while SetUp's 8 gave 42, so a text left from before the restart would
    // fail here.
    EXPECT_EQ(NodeInspector(window->root).Text("tips"), "Guaranteed treasure in 40 draws");
}

// Two ways a draw can end without results, an error answer and no answer at all. Both must unlock
// the window, or the player could neither draw nor close it.
TEST_F(LottoWindows, ARefusedOrLostDrawGivesTheWindowBack)
{
    Items(kCommonTicket, 5);
    ILDrawLottoUI* window = OpenDraw(1);
    ASSERT_NE(window, nullptr);
    const NodeInspector nodes(window->root);
    // Skipping the animation: the request leaves on the next turn, with no burst.
    window->OnClickJumpAnim();
    EXPECT_TRUE(nodes.Shown("jumpAnim_btn/selectJumpBtn"));
    window->OnClickOneDrawLotto();
    EXPECT_FALSE(nodes.Shown("stones/Effect_UI_ILDrawLottoUI_Stone_Boom"));
    // Two frames are enough here, against 0.8 s with the animation.
    h->RunFrames(2);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(289), 1U);
    // An empty answer with a code in place of results, which AnswerDraw does not pass.
    gateway->Answer(gateway->Last(289), 288, Msg::GCxRoleDrawLottoReponse{}, 3301);
    EXPECT_TRUE(window->IsEnableClick());

    window->OnClickOneDrawLotto();
    h->RunFrames(2);
    gateway->Pump();
    // The requests are not cleared in between, so the second draw makes the count 2. It is left
    // unanswered on purpose.
    ASSERT_EQ(gateway->CountOf(289), 2U);
    EXPECT_FALSE(window->IsEnableClick());
    // Waits by the window's own constant, so the test follows a changed timeout; the 0.2 s put it
    // clearly past the limit.
    h->RunSeconds(static_cast<double>(ILDrawLottoUI::DRAW_TIMEOUT_SECONDS) + 0.2);
    EXPECT_TRUE(window->IsEnableClick()) << "an answer that never comes does not lock the window";
}

TEST_F(LottoWindows, ThePrizePoolListsEightToARowUnderItsThreeTabs)
{
    ILDrawLottoUI* window = OpenDraw(2);
    ASSERT_NE(window, nullptr);
    window->OnClickPreview();
    h->RunSeconds(0.4);
    auto* pool = HeroText::Open<ILDrawLottoJackpotUI>(ILDrawLottoJackpotUI::UINAME, WindowType::Dialog);
    ASSERT_NE(pool, nullptr);
    // 17 items at eight to a row fill two rows and start a third: 8, 8 and 1.
    EXPECT_EQ(pool->Items().size(), 17U);
    EXPECT_EQ(pool->Rows(), 3);
    Pictures("lotto-prize-pool");
    pool->TabBoxOnClick(1);
    EXPECT_EQ(pool->Items().size(), 1U);
    EXPECT_EQ(pool->Rows(), 1);
    pool->TabBoxOnClick(2);
    EXPECT_EQ(pool->Items().size(), 1U);
    // Switches the open pool to the common lotto while tab 2 is selected, so the check below shows
    // that the selection goes back to the first tab.
    pool->InitParam(1);
    EXPECT_EQ(pool->SelectedTab(), 0);
    pool->TabBoxOnClick(1);
    // An empty list gives no row at all, where a single item already gives one.
    EXPECT_EQ(pool->Rows(), 0) << "the common lotto holds no treasure";
}

TEST_F(LottoWindows, TicketsAreBoughtOnlyWithTheDiamondsForThemAndALateAnswerShowsNoAlert)
{
    // Pays exactly one ticket at 100 and falls short of the 900 for ten, so both outcomes come
    // from one balance.
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kDiamondType, 100);
    WindowManager::OpenDialog(
        std::string(ILExchangeDrawlottoItemUI::UINAME),
        [](Quillmere::UI::BaseWindow& opened)
        {
            // The callback receives the general window, so the cast finds the ticket dialog inside
            // it. InitParam tells the dialog which ticket it sells.
            if (auto* dialog = dynamic_cast<ILExchangeDrawlottoItemUI*>(opened.ILWin.get()))
            {
                dialog->InitParam(kAdvancedTicket);
            }
        });
    h->RunSeconds(0.4);
    auto* ticket =
        HeroText::Open<ILExchangeDrawlottoItemUI>(ILExchangeDrawlottoItemUI::UINAME, WindowType::Dialog);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->OnePrice(), "100");
    EXPECT_EQ(ticket->TenPrice(), "900");
    Pictures("lotto-ticket-purchase");

    // The refusal is decided before anything is sent: a message box opens and no 618 leaves.
    ticket->BuyTen();
    h->RunSeconds(0.3);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(618), 0U) << "100 diamonds do not pay ten";
    EXPECT_NE(h->Driver().FindShown("Common/ILMessageBoxUI"), nullptr);
    ticket->BuyOne();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(618), 1U);
    Msg::GCxRoleBuyDrawLottoCardRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(618), sent));
    EXPECT_EQ(sent.BuyNum(), 1);

    // Closed before the answer: the tickets arrive, no success alert shows.
    ticket->OnClose();
    h->RunSeconds(0.3);
    Msg::GCxRoleBuyDrawLottoCardResponse bought;
    auto& item = bought.MutableRewardUnit().Items().emplace_back();
    item.SetItemID(kAdvancedTicket);
    item.SetItemchangeNum(1);
    item.SetItemNum(1);
    gateway->Answer(gateway->Last(618), 619, bought);
    h->RunFrames(3);
    // The tickets are booked from the answer itself, not by the dialog, so the count goes from 0
    // to 1 although the dialog is gone.
    EXPECT_EQ(Quillmere::UI::ILItemSystem::Instance()->GetItemCountByItemID(kAdvancedTicket), 1);
    EXPECT_FALSE(AlertSays("Exchanged")) << "no alert after the dialog closed";
}

// Steps time in small frames to catch the moment each burst starts, then checks its cell, its
// layer and its spacing.
TEST_F(LottoWindows, EachRevealedCellBurstsInTurnAThirteenthOfASecondApartOverTheWindowInsideItsArea)
{
    // Gives the effects a full prefab path built from their name. The handler is static, so it is
    // cleared at the end of the test.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Items(kCommonTicket, 25);
    ILDrawLottoUI* window = OpenDraw(1);
    ASSERT_NE(window, nullptr);
    window->OnClickTenDrawLotto();
    h->RunSeconds(0.8);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(289), 1U);
    AnswerDraw(1, 10, {.id = 1, .end = kNow + 30 * kDay});
    h->RunFrames(2);
    ILDrawLottoRewardUI* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    const int order = reveal->windowRoot->sortingOrder;
    // When each cell's burst started, in frames of 1/100 s.
    std::vector<Quillmere::Tool::ParticlePlayData*> bursts;
    std::vector<double> startedAt;
    // Ten bursts need about 1.3 s; the limit of 300 frames, 3 s, ends the loop if some never
    // start, and the size check after it then fails.
    for (int frame = 0; frame < 300 && bursts.size() < 10; ++frame)
    {
        h->RunFrames(1, 0.01);
        auto* last = reveal->LastBurst();
        // A burst is seen again in the frames until the next one starts, so it is noted only when
        // the pointer changes.
        if (last != nullptr && (bursts.empty() || bursts.back() != last))
        {
            bursts.push_back(last);
            startedAt.push_back(h->Now());
        }
    }
    ASSERT_EQ(bursts.size(), 10U);
    h->RunSeconds(0.1);
    dm::tests::Snap(*h, DM_LOTTO_PICTURES, "lotto-reveal-boom");
    for (std::size_t i = 0; i < bursts.size(); ++i)
    {
        SCOPED_TRACE(i);
        auto* cell = reveal->Cells()[i]->GetTransform();
        ASSERT_NE(cell, nullptr);
        // Compares addresses, so burst i must sit below cell i itself; a burst under a
        // neighbouring cell would fail.
        EXPECT_EQ(cell->GetTransform().Find(std::string(ILDrawLottoRewardUI::BOOM_EFFECT)),
                  &bursts[i]->GetTransform())
            << "the burst of the cell revealed in that turn";
        const auto* canvas = bursts[i]->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, order + 1);
        if (i > 0)
        {
            // Starts are seen only on 0.01 s frames, so a gap may read as 0.12 or 0.14. The
            // tolerance is one frame plus a little for rounding.
            EXPECT_NEAR(startedAt[i] - startedAt[i - 1], 0.13, 0.011) << "0.13 s after the one before";
        }
    }
    // Each burst plays once and is gone after its time; the last has ended a second on.
    h->RunSeconds(1.0);
    // The pointers are still read here, so a finished burst is expected to be switched off and not
    // destroyed.
    for (auto* burst : bursts)
    {
        EXPECT_FALSE(burst->IsPlaying());
        EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
    }
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests::lotto
