/*
 * Opens the first top-up dialog over a shop that sells one pack and follows it through payment, a
 * reconnect and its particle effects. The fixture starts the shop system and gives it a commodity
 * list through Sell; Open then shows the dialog, and Paid publishes a payment result on the event
 * bus for the dialog to hear. The language, the path handler and the opened flag are static and
 * outlive a dialog, so they are set anew or put back around their use.
 */
#include "engine/ui/Canvas.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "platform/core/PlatformTypes.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/firsttopup/ILFirstTopUpUI.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "tests/lobby/drawlotto/LottoFixture.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dm::tests::lotto
{
namespace
{

using Quillmere::UI::ILFirstTopUpUI;
using Quillmere::UI::ILShopSystem;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
namespace HeroText = Quillmere::UI::WindowText;

// The sample first top-up shop (5): commodity 11, Bram and four more rewards for $1.99.
class FirstTopUp : public LottoTest
{
protected:
    // The shop must hold its pack before a dialog opens, so the system is started and filled here,
    // after the base fixture and the quiet windows are in place.
    void SetUp() override
    {
        LottoTest::SetUp();
        dm::tests::InstallQuietShopWindows();
        ILShopSystem::Instance()->Init();
        Sell();
        // The flag is static and keeps its value from an earlier test, while the first test counts
        // on the dialog announcing its opening once.
        ILFirstTopUpUI::FIRSTRECHARGEISOPEN = false;
    }
    // The first top-up shop (5) with its one pack, as the server's list gives it.
    static void Sell()
    {
        Msg::GCxGetCommoditiesResponse answer;
        auto& store = answer.StoreInfo().emplace_back();
        store.SetStoreType(5);
        auto& info = store.CommodityInfos().emplace_back();
        info.SetCommodityId(11);
        info.SetPurchaseLimit(1);
        info.SetCurrencyType(3);
        info.SetStoreType(5);
        // Goes in by the same call that takes the server's lists, so the reconnect test can use
        // Sell again for the lists that arrive after the log-in.
        ILShopSystem::Instance()->ReciveShopDatas(answer.StoreInfo(), answer.RoleCommodityOperateInfos());
    }
    void TearDown() override
    {
        // Windows go down before the base fixture does, the reverse of the order in SetUp.
        WindowManager::Shutdown();
        LottoTest::TearDown();
    }
    ILFirstTopUpUI* Open()
    {
        WindowManager::OpenDialog(std::string(ILFirstTopUpUI::UINAME));
        // Gives the dialog time to finish opening before it is looked up. The result is null when
        // the dialog is not open, so callers assert on it.
        h->RunSeconds(0.4);
        return HeroText::Open<ILFirstTopUpUI>(ILFirstTopUpUI::UINAME, WindowType::Dialog);
    }
    static void Paid(const std::string& code)
    {
        // The code decides the outcome: "0" is a successful payment, while "1" stands for a
        // cancelled one. The listener has to take exactly a PaymentResultMsg out of the std::any.
        Quillmere::Core::EventsManager::Publish(
            Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT,
            std::any(Quillmere::Platform::PaymentResultMsg(code, 0, "first_topup", "")));
    }
    void Picture(const std::string& name) { dm::tests::Snap(*h, DM_FIRSTTOPUP_PICTURES, name); }
};

TEST_F(FirstTopUp, TheOfferShowsItsHeroAndRewardsAndAPaymentClosesIt)
{
    // Holds a reference to the live counter, so the later checks read the current number without
    // asking again.
    const int& opened = Count("FirstTopUpOpen");
    ILFirstTopUpUI* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Commodity(), nullptr);
    EXPECT_EQ(dialog->Commodity()->commodityId, 11);
    EXPECT_EQ(NodeInspector(dialog->root).Text("title2"), "Top up once and Bram joins you!");
    EXPECT_EQ(dialog->CellsShown(), 5U);
    EXPECT_TRUE(ILFirstTopUpUI::FIRSTRECHARGEISOPEN);
    EXPECT_EQ(opened, 1);
    Picture("first-topup-en");
    std::string error;
    ASSERT_TRUE(
        h->Terms().LoadTable(std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms/zh-CN.json", error));
    h->Terms().SetLanguage("zh-CN");
    // The terms and the local options each keep a language of their own, so both are switched, and
    // Refresh then draws the open dialog again.
    Quillmere::Define::GlobleDefine::localOptions.language = "ChineseSimplified";
    dialog->Refresh();
    Picture("first-topup-zh-CN");
    ASSERT_TRUE(
        h->Terms().LoadTable(std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms/en.json", error));
    h->Terms().SetLanguage("en");
    // The option is global, so it returns to English before the rest of the test and any later
    // one.
    Quillmere::Define::GlobleDefine::localOptions.language = "English";

    // A cancelled payment leaves it open; any successful one closes it, without the guide's report.
    const int& reported = Count("CommodityExhibitionComplete");
    // The same dialog pointer is expected afterwards, which also rules out a close followed by a
    // new opening.
    Paid("1");
    h->RunFrames(3);
    ASSERT_EQ(HeroText::Open<ILFirstTopUpUI>(ILFirstTopUpUI::UINAME, WindowType::Dialog), dialog);
    Paid("0");
    h->RunSeconds(0.3);
    EXPECT_EQ(HeroText::Open<ILFirstTopUpUI>(ILFirstTopUpUI::UINAME, WindowType::Dialog), nullptr);
    EXPECT_EQ(reported, 0);

    // Opened again in the same run: no second announcement; closed by the player: the guide hears it.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(opened, 1);
    // Closing by hand takes the dialog's own exit path. That path reports to the guide, while the
    // close after a payment left the count at 0.
    dialog->OnExit();
    h->RunSeconds(0.3);
    EXPECT_EQ(reported, 1);
}

TEST_F(FirstTopUp, TheOpenOfferFollowsTheShopAcrossTheSystemRebuiltOnAReconnect)
{
    ILFirstTopUpUI* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // A re-login destroys and restarts the shop system under the open dialog: until the new lists come it
    // has no pack to show or buy, then it shows the one sent after the log-in.
    ILShopSystem::Instance()->Destroy();
    // The dialog stays open and is not told about the new system, so it must ask the current one
    // each time and find nothing there yet.
    ILShopSystem::Instance()->Init();
    EXPECT_EQ(dialog->Commodity(), nullptr);
    dialog->Refresh();
    // Neither call has a result to check: refreshing and buying without a pack simply must not
    // bring the test down.
    dialog->OnBuy();
    h->RunFrames(2);
    Sell();
    dialog->Refresh();
    h->RunFrames(2);
    ASSERT_NE(dialog->Commodity(), nullptr);
    EXPECT_EQ(dialog->Commodity()->commodityId, 11);
    EXPECT_EQ(NodeInspector(dialog->root).Text("title2"), "Top up once and Bram joins you!");
}

TEST_F(FirstTopUp, TheTitleAndTheFiveFrameEffectsPlayOverTheDialogAndAreMadeOnce)
{
    // Turns a bare effect name into a prefab path, so that the effects load in this test. The
    // handler is static and is cleared at the end.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    ILFirstTopUpUI* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    h->RunSeconds(0.1);
    Picture("first-topup-effects");
    // Read while the dialog is open, since the effects are expected exactly one layer above its
    // window.
    const int order = dialog->windowRoot->sortingOrder;
    struct Case
    {
        std::string what;
        Quillmere::Tool::ParticlePlayData* effect;
        float height;  // the fifth frame is squeezed to its cell
    };
    std::vector<Case> cases{{"title", dialog->TitleEffect(), 1.0f}};
    std::vector<Quillmere::Tool::ParticlePlayData*> frames;
    for (std::size_t i = 0; i < ILFirstTopUpUI::SHOPDATACOUNT; ++i)
    {
        // Keeps the pointers in a list of their own, to be compared after the dialog has been
        // closed and opened again.
        frames.push_back(dialog->FrameEffect(i));
        cases.push_back({"frame " + std::to_string(i), frames.back(), i == 4 ? 0.88f : 1.0f});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.effect, nullptr);
        EXPECT_TRUE(c.effect->IsPlaying());
        const auto* canvas = c.effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, order + 1);
        EXPECT_FLOAT_EQ(c.effect->GetTransform().LocalScale().y, c.height);
    }
    // Hidden, every effect stops; shown again, the same five frames play.
    WindowManager::CloseDialog(std::string(ILFirstTopUpUI::UINAME), false);
    // The effects are read through the old pointers after the close, which relies on the dialog
    // being kept hidden rather than destroyed.
    h->RunSeconds(0.3);
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.effect->IsPlaying()) << c.what;
    }
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (std::size_t i = 0; i < ILFirstTopUpUI::SHOPDATACOUNT; ++i)
    {
        EXPECT_EQ(dialog->FrameEffect(i), frames[i]) << "reused, not made again: " << i;
        EXPECT_TRUE(frames[i]->IsPlaying()) << i;
    }
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests::lotto
