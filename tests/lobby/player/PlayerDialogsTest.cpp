/*
 * Drives the head picker and the language picker through real windows, with an in-process gateway
 * in place of the server. Heads come from the catalogue in ILPlayerSystem, which the picker sorts
 * in place and shows in rows of four; confirming sends a change request, and the answer closes the
 * dialog. Languages come from the channel's list, and a choice goes through SettingsSystem. The
 * fixture resets this static state after each case, as the next one builds on it.
 */
#include "engine/scene/GameObject.h"

#include "core/storage/LocalData.h"

#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "lobby/player/ILLanguageCutUI.h"
#include "lobby/player/ILPlayerHeadCutUI.h"
#include "lobby/player/ILPlayerInfoReddot.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILHeadData;
using Quillmere::UI::ILLanguageCutUI;
using Quillmere::UI::ILPlayerHeadCutUI;
using Quillmere::UI::ILPlayerSystem;

const std::string kHeads(ILPlayerHeadCutUI::UINAME);
const std::string kLanguages(ILLanguageCutUI::UINAME);

class PlayerDialogs : public ::testing::Test
{
protected:
    PlayerDialogs()
    {
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        languages_.Install();
        ILPlayerSystem::Instance()->Init();
    }
    ~PlayerDialogs() override
    {
        // The windows go first, while the player system they read from is still there.
        Quillmere::UI::WindowManager::Shutdown();
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        SettingsSystem::ResetInstance();
        // One case adds a third language to this static list; putting the pair back keeps English
        // at index 1 for the others.
        Quillmere::Config::PChannelConfig::languages = {40, 10};
        std::filesystem::remove_all(folder_);
    }

    /// A catalogue of `ids`, locked but for `unlocked`, as the head list answer leaves it.
    static void Catalogue(std::vector<std::int32_t> ids, std::vector<std::int32_t> unlocked)
    {
        // Works on the system's own list, not on a copy, so the dialog opened next reads exactly
        // these records. Call it after Init and before Open.
        auto& list = ILPlayerSystem::Instance()->HeadDataList();
        list.clear();
        for (const std::int32_t id : ids)
        {
            auto head = std::make_shared<ILHeadData>();
            head->id = id;
            head->iconName = id % 2 != 0 ? "head_ash" : "head_bram";
            // Locked unless the id is among the unlocked ones: ids {1, 2} with {1} unlocked leave
            // head 2 locked.
            head->isLock = std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end();
            list.push_back(head);
        }
    }
    template <class T>
    T* Open(const std::string& name)
    {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A window that isn't shown, or whose script is of another type, gives
        // null, so callers assert on the result before using it.
        EXPECT_TRUE(harness_.Driver().Open(name));
        harness_.RunFrames(30);
        auto* window = harness_.Driver().FindShown(name);
        return window != nullptr ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
    }
    bool Shown(const std::string& name) { return harness_.Driver().FindShown(name) != nullptr; }
    static bool Visible(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& obj)
    {
        // Asks for the state in the hierarchy: an object under a hidden parent counts as hidden
        // even if it is active itself. A null reference counts as hidden too.
        return obj.Get() != nullptr && obj->ActiveInHierarchy();
    }
    template <class T>
    static bool Visible(const dm::engine::scene::Ref<T>& part)
    {
        return part.Get() != nullptr && part->GetGameObject().ActiveInHierarchy();
    }
    void Picture(const std::string& name) { dm::tests::Snap(harness_, DM_PLAYER_PICTURES, name); }

    dm::tests::TempFolder temp_{"dm-player-dialogs"};
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    dm::tests::HarnessLanguages languages_{harness_};
    InProcessGateway gateway_;
};

TEST_F(PlayerDialogs, TheHeadGridSortsTheSharedCatalogueAndFillsFourARow)
{
    // Given out of order on purpose. The unlocked 5, 9 and 1 are sorted to 1, 5, 9; the locked 7
    // and 3 follow in the order they have here, not by id.
    Catalogue({7, 5, 3, 9, 1}, {5, 1, 9});
    ILPlayerSystem::Instance()->GetPlayerInfo().headIconId = 9;
    auto* ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    // The shared list itself is sorted: unlocked by id, then the locked ones as they were.
    std::vector<std::int32_t> order;
    for (const auto& head : ILPlayerSystem::Instance()->GetHeadDataList())
    {
        order.push_back(head->id);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 5, 9, 7, 3}));
    // Five heads at four a row make two rows. The second holds only the head at index 4, so its
    // cells 1 to 3 stay hidden.
    ASSERT_EQ(ui->RowCount(), 2u);
    ASSERT_NE(ui->Row(1), nullptr);
    EXPECT_TRUE(Visible(ui->Row(1)->cells[0]->view));
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_FALSE(Visible(ui->Row(1)->cells[static_cast<std::size_t>(i)]->view)) << i;
    }
    // Head 9 is in use and stands at index 2 after the sort, not at its old place 3.
    EXPECT_EQ(ui->SelectedIndex(), 2) << "the head in use";
    EXPECT_TRUE(Visible(ui->Row(0)->cells[2]->select));
    // Index 3 is head 7, the first locked one.
    EXPECT_TRUE(Visible(ui->Row(0)->cells[3]->lockimg));
    Picture("player-head-en");
    SettingsSystem::instance().ChangeLanguage("ChineseSimplified");
    Picture("player-head-zh-CN");

    // A locked head is refused; an unlocked one moves the mark; the head in use only closes.
    ui->BtnOnClick(3);
    EXPECT_EQ(ui->SelectedIndex(), 2);
    // Index 0 is head 1, which is unlocked, so the mark leaves cell 2.
    ui->BtnOnClick(0);
    EXPECT_EQ(ui->SelectedIndex(), 0);
    EXPECT_FALSE(Visible(ui->Row(0)->cells[2]->select));
    ui->ChangeHeadIconOnClick();
    gateway_.Pump();
    Msg::GCxChangeRoleBasicRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway_.Last(ILMessageID::GCxChangeRoleBasicRequest), sent));
    // Type 2 changes the head only: name and sex go out empty, and the icon is the id of the
    // marked head, 1, not its index 0.
    EXPECT_EQ(sent.ChangeType(), 2);
    EXPECT_EQ(sent.ChangeName(), "");
    EXPECT_EQ(sent.Sex(), 0);
    EXPECT_EQ(sent.HeadIconId(), 1);
    EXPECT_TRUE(Shown(kHeads)) << "open until the role changes";

    Msg::GCxChangeRoleBasicRespond answer;
    answer.SetHeadIconId(1);
    // The dialog closes on the role change that this answer brings, not on the click that sent the
    // request.
    gateway_.Answer(gateway_.Last(ILMessageID::GCxChangeRoleBasicRequest), 159, answer);
    harness_.RunFrames(30);
    EXPECT_FALSE(Shown(kHeads));
    EXPECT_EQ(ILPlayerSystem::Instance()->GetPlayerInfo().headIconId, 1);
}

// A reconnect destroys and restarts the player system under the open dialog: its catalogue is made anew in
// the table's order, every head locked until the unlock answer. The grid keeps its heads by id, so the
// confirmation names the head the player sees marked, and a head not unlocked yet is not asked for.
TEST_F(PlayerDialogs, TheHeadGridFollowsItsHeadsAcrossTheSystemRebuiltOnAReconnect)
{
    // Uses the catalogue that Init made instead of a hand-written one, because Init has to be able
    // to make the same heads again below.
    std::vector<std::int32_t> table;
    for (const auto& head : ILPlayerSystem::Instance()->GetHeadDataList())
    {
        table.push_back(head->id);
    }
    ASSERT_GE(table.size(), 2u);
    // The last head of the table alone unlocked: the grid puts it first, and the player marks it.
    const std::vector<std::int32_t> unlocked{table.back()};
    ILPlayerSystem::Instance()->SetHeadData(unlocked);
    // Confirming the head in use sends nothing, so the current head must differ from the one
    // picked.
    ILPlayerSystem::Instance()->GetPlayerInfo().headIconId = 0;
    auto* ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    ui->BtnOnClick(0);
    ASSERT_NE(ui->HeadAt(0), nullptr);
    const std::int32_t picked = ui->HeadAt(0)->id;
    EXPECT_EQ(picked, table.back());

    // The dialog stays open over this restart, and the records it was opened with are no longer
    // those in the system's list.
    ILPlayerSystem::Instance()->Destroy();
    ILPlayerSystem::Instance()->Init();
    ui->ChangeHeadIconOnClick();
    gateway_.Pump();
    // The picked head is locked again in the new catalogue, so the confirmation must not reach the
    // gateway.
    EXPECT_EQ(gateway_.CountOf(ILMessageID::GCxChangeRoleBasicRequest), 0u)
        << "locked until the unlocks come";

    ILPlayerSystem::Instance()->SetHeadData(unlocked);
    // The unlocks change the records; the refresh then makes the open grid take them up, so index
    // 0 is the picked head again and its lock is gone.
    Quillmere::UI::WindowManager::Refresh();
    harness_.RunFrames(2);
    ASSERT_NE(ui->HeadAt(0), nullptr);
    EXPECT_EQ(ui->HeadAt(0)->id, picked);
    EXPECT_FALSE(Visible(ui->Row(0)->cells[0]->lockimg)) << "the cells read the new records";
    ui->ChangeHeadIconOnClick();
    gateway_.Pump();
    Msg::GCxChangeRoleBasicRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway_.Last(ILMessageID::GCxChangeRoleBasicRequest), sent));
    EXPECT_EQ(sent.HeadIconId(), picked);
}

TEST_F(PlayerDialogs, AHeadNotInTheCatalogueSelectsNothingAndConfirmSendsNothing)
{
    Catalogue({1, 2}, {1});
    // No head has id 42, so the selection is -1. Confirming must cope with that index: it sends
    // nothing and leaves the dialog open.
    ILPlayerSystem::Instance()->GetPlayerInfo().headIconId = 42;
    auto* ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->SelectedIndex(), -1);
    ui->ChangeHeadIconOnClick();
    gateway_.Pump();
    EXPECT_EQ(gateway_.CountOf(ILMessageID::GCxChangeRoleBasicRequest), 0u);
    EXPECT_TRUE(Shown(kHeads));
}

TEST_F(PlayerDialogs, ReopeningTheHeadDialogReusesPooledRowsWithFourCellsEach)
{
    // Six heads fill two rows, and each row keeps four cells even when some are unused: eight
    // cells in all.
    Catalogue({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
    auto* ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    ui->ExitOnClick();
    harness_.RunFrames(30);
    // Closing alone isn't what this case is after: the window is destroyed so that its rows and
    // cells go back to their pools.
    Quillmere::UI::WindowManager::DestroyWindowByName(kHeads, Quillmere::UI::WindowType::Dialog);
    harness_.RunFrames(2);
    // Count gives the views waiting in the pool. It is compared with "at least" because the pool
    // is static and may hold views from earlier windows.
    const std::size_t rows = Quillmere::UI::ILViewPool<Quillmere::UI::ILHeadIconListView>::Count();
    EXPECT_GE(rows, 2u);
    EXPECT_GE(Quillmere::UI::ILViewPool<Quillmere::UI::ILHeadIconView>::Count(), 8u);
    ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    // Two rows fewer in the pool: the new dialog took its rows from there instead of building
    // them.
    EXPECT_EQ(Quillmere::UI::ILViewPool<Quillmere::UI::ILHeadIconListView>::Count(), rows - 2);
    for (int r = 0; r < 2; ++r)
    {
        ASSERT_NE(ui->Row(r), nullptr);
        // A reused row must come back with its four cells, neither emptied nor filled a second
        // time.
        EXPECT_EQ(ui->Row(r)->cells.size(), 4u) << r;
    }
}

TEST_F(PlayerDialogs, ANewUnlockedHeadLosesItsMarkAtTheFirstClick)
{
    Catalogue({1, 2}, {1, 2});
    auto* ui = Open<ILPlayerHeadCutUI>(kHeads);
    ASSERT_NE(ui, nullptr);
    // Cell 1 of row 0 shows head 2. The reference is kept over the click, so the later checks look
    // at the same cell.
    auto& cell = *ui->Row(0)->cells[1];
    ASSERT_TRUE(Quillmere::UI::ILPlayerInfoReddot::IsNewHead(2));
    EXPECT_TRUE(Visible(cell.redPoint));
    // Pressed by its path in the window and not through BtnOnClick, so the button's own wiring is
    // tested as well.
    EXPECT_EQ(harness_.Driver().PressButton(kHeads, "root/charlist/Viewport/Content/item_0/cell1/iconmask"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(ui->SelectedIndex(), 1);
    EXPECT_FALSE(Visible(cell.redPoint));
    // The mark is gone from the record behind it too, not just from the cell on screen.
    EXPECT_FALSE(Quillmere::UI::ILPlayerInfoReddot::IsNewHead(2));
}

TEST_F(PlayerDialogs, TheLanguageDialogMarksTheCurrentLanguageAndSwitchesToAnother)
{
    auto* ui = Open<ILLanguageCutUI>(kLanguages);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->SelectedIndex(), 1) << "English is the channel's second language";
    ASSERT_NE(ui->Row(0), nullptr);
    EXPECT_TRUE(Visible(ui->Row(0)->cells[1]->select));
    EXPECT_FALSE(Visible(ui->Row(0)->cells[0]->select));
    Picture("player-language-en");

    ui->BtnOnClick(1);
    harness_.RunFrames(30);
    EXPECT_TRUE(Shown(kLanguages)) << "the current language does nothing";
    // Nothing was passed on to the language service, so choosing the current language is no switch
    // at all.
    EXPECT_TRUE(languages_.used.empty());

    EXPECT_EQ(harness_.Driver().PressButton(kLanguages, "root/languagelist/item_0/cell0/btn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    harness_.RunFrames(30);
    EXPECT_FALSE(Shown(kLanguages));
    EXPECT_EQ(languages_.used, (std::vector<std::string>{"ChineseSimplified"}));
    EXPECT_EQ(SettingsSystem::instance().data().language, "ChineseSimplified");
    // Saved: a new settings service reads it back.
    SettingsSystem::ResetInstance();
    // The new instance starts without an environment, so it needs the harness languages again
    // before its data is read.
    SettingsSystem::instance().SetEnvironment({.languages = &languages_});
    EXPECT_EQ(SettingsSystem::instance().data().language, "ChineseSimplified");

    ui = Open<ILLanguageCutUI>(kLanguages);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->SelectedIndex(), 0);
    Picture("player-language-zh-CN");
}

TEST_F(PlayerDialogs, AThirdChannelLanguageShowsTwoButtonsAndNoMarkWhenCurrent)
{
    Quillmere::Config::PChannelConfig::languages = {40, 10, 41};
    // Written straight into the settings data, without a switch, so that the dialog simply opens
    // with the third language as current.
    SettingsSystem::instance().data().language = "ChineseTraditional";
    auto* ui = Open<ILLanguageCutUI>(kLanguages);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Terms()[0], "LANGUAGE_1");
    EXPECT_EQ(ui->Terms()[1], "LANGUAGE_2");
    // The selection may point past the buttons: index 2 is valid in the channel's list, but the
    // row has only cells 0 and 1, so neither is marked.
    EXPECT_EQ(ui->SelectedIndex(), 2) << "the third entry is current";
    ASSERT_NE(ui->Row(0), nullptr);
    EXPECT_EQ(ui->Row(0)->cells.size(), 2u);
    EXPECT_FALSE(Visible(ui->Row(0)->cells[0]->select));
    EXPECT_FALSE(Visible(ui->Row(0)->cells[1]->select));
}

}  // namespace
