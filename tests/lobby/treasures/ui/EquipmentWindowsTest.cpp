/*
 * Opens the lobby's part, treasure and raid windows inside the test process and checks their
 * texts, cells, alerts and requests. A fixture test usually fills the part or treasure system with
 * protocol messages, opens a window through WindowManager, lets the harness run for a moment and
 * then reads the controller or a label. The systems, the window manager and several hooks are
 * shared by the whole process, so TearDown resets them and tests that set further hooks clear
 * those themselves. Requests are counted on an in-process gateway after Pump. Placement, star
 * icons and list orders are checked as plain functions without a window.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/system/EventTriggerListener.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/parts/ui/ILPartDetailsUI.h"
#include "lobby/parts/ui/ILPartResolveUI.h"
#include "lobby/parts/ui/ILPartUI.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemData.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/ui/ILExchangeUI.h"
#include "lobby/start/ILLobbyInventory.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILEquipTips.h"
#include "lobby/treasures/ui/ILTreasureCells.h"
#include "lobby/treasures/ui/ILTreasureChooseUI.h"
#include "lobby/treasures/ui/ILTreasureDialogs.h"
#include "lobby/treasures/ui/ILTreasurePlanReNameUI.h"
#include "lobby/treasures/ui/ILTreasureRaidUI.h"
#include "lobby/treasures/ui/ILTreasureUI.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/MonsterTemplates.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILPartSystem;
using Quillmere::UI::ILTreasureRaidSystem;
using Quillmere::UI::ILTreasureSystem;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The sample tables: part model 1 is a quality-2 hat for seat 3 resolving into 10 of item 1001;
// treasure 1 is a main treasure.
constexpr std::int32_t kHat = 1;
// The paths with ILPartView3 spell this seat out, so a change here has to be made there as well.
constexpr std::int32_t kHatSeat = 3;

// Answers the systems' questions about held items from a plain map. An item without an entry
// counts as 0, so a test lists just what the player holds. The map is read anew on each call,
// which lets a test change a count between two presses.
class Held : public dm::tests::QuietHeroNeighbours
{
public:
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    std::map<std::int32_t, std::int32_t> items;
};

// Finds the controller of a shown window. Null means one of three things: no such window in that
// layer's cache, a window that is not active, or a controller of another type. Tests use the null
// result to show that a window is closed. The window keeps ownership, so the pointer has to be
// fetched again after the window was closed and opened.
template <class T>
T* Controller(WindowType layer, std::string_view name)
{
    auto* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

class EquipmentWindows : public ::testing::Test
{
protected:
    // The item counts are bound before the two systems start, so a count asked for from Init
    // onwards is answered by `held`. The raid system is not started here; tests that need it call
    // its Init themselves.
    void SetUp() override
    {
        logs.SilenceAll();
        h.DefineWindow<Quillmere::UI::ILPartUI>("ILPartUI", "Quillmere.UI.ILActivity");
        Quillmere::UI::ILHeroNeighbours::Bind(&held);
        ILPartSystem::Instance()->Init();
        ILTreasureSystem::Instance()->Init();
    }
    void TearDown() override
    {
        // The windows go first, while the systems and the item counts they may read are still
        // there. The binding goes last; `held` is a member of the fixture and dies after TearDown,
        // so the pointer must not stay bound beyond it.
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

    // Gives the player one hat per id and puts `worn` into the hat's seat at level 1. The parts go
    // in before the slot, so the id named by the slot already belongs to a known part. `worn`
    // should therefore be one of `ids`: with 501, 502 and 503 owned and 501 worn, 502 and 503 are
    // left over. The hats are all the same model, so they differ in power only when a test sets
    // it.
    static void OwnParts(std::vector<std::int64_t> ids, std::int64_t worn)
    {
        std::vector<Msg::SubPartInfo> parts;
        for (std::int64_t id : ids)
        {
            Msg::SubPartInfo info;
            info.SetPartID(id);
            info.SetModelID(kHat);
            parts.push_back(std::move(info));
        }
        ILPartSystem::Instance()->InitPartList(parts);
        std::vector<Msg::SubRolePartSlotInfo> slots(1);
        slots[0].SetSlotModelID(kHatSeat);
        slots[0].SetSlotLevel(1);
        slots[0].SetPartID(worn);
        ILPartSystem::Instance()->ReciveSlotList(slots);
    }
    /// A tip's box ends just under the lowest part it shows: no empty band below the rows.
    static void ExpectBoxFitsWhatItShows(dm::engine::scene::Transform& box)
    {
        // A fatal check in a helper leaves the helper alone; the calling test goes on after it.
        auto* rect = box.GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto outer = rect->WorldRect();
        // Turns the box's own units into world units, because the allowed gap is given in own
        // units. A box 604 wide that covers 302 in the world has scale 0.5, so the gap of 60
        // becomes 30. A box without width takes 1 instead of dividing by zero.
        const float scale = rect->GetRect().width > 0.0f ? outer.width / rect->GetRect().width : 1.0f;
        // World y grows upwards and a rect's y is its bottom edge. The search starts at the box's
        // top edge, so a shown part below it can only lower the value. With nothing shown it stays
        // at the top, and a box taller than the allowed gap then fails.
        float lowest = outer.y + outer.height;
        // A std::function because the lambda calls itself by name, which a lambda held in an auto
        // variable cannot do here.
        std::function<void(dm::engine::scene::Transform&)> walk = [&](dm::engine::scene::Transform& t)
        {
            for (auto* child : t.Children())
            {
                // A hidden child is skipped together with everything below it, so parts under a
                // hidden section do not stretch the expected box.
                if (!child->GetGameObject().ActiveSelf())
                {
                    continue;
                }
                // A child without a rect adds no edge of its own, but its children are still
                // walked.
                if (auto* r = child->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
                {
                    lowest = std::min(lowest, r->WorldRect().y);
                }
                walk(*child);
            }
        };
        walk(box);
        // The two checks bound the gap from both sides: a part may reach at most half a unit below
        // the box, and the box may end less than 60 of its own units below the lowest part.
        EXPECT_LE(outer.y, lowest + 0.5f) << "the box holds its lowest part";
        EXPECT_LT(lowest - outer.y, 60.0f * scale) << "and ends just under it";
    }
    /// A label of the tip's property row `row` ("name" or "num"); empty when there is none.
    static std::string RowText(Quillmere::UI::ILDialog& tip, std::size_t row, std::string_view label = "name")
    {
        // A missing list, a row index past the end and a missing label give the same empty text,
        // so a test that expects words fails instead of reading through null. The index counts
        // children of the list, hidden ones included.
        auto* rows = tip.root->GetTransform().Find("box/rows");
        if (rows == nullptr || row >= rows->ChildCount())
        {
            return {};
        }
        const auto* text = ExtensionUtil::GetText(*rows->GetChild(row), label);
        return text != nullptr ? text->text : std::string();
    }
    // Gives the player treasure model 1 at star 2 and a single plan. The plan carries no slot
    // entries, so the treasure is owned but worn nowhere. The plan list goes in before plan 70 is
    // put in use, as the system must know the plan first. Other tests rely on the ids: the reward
    // test raises treasure 900 and the rename test names plan 70.
    static void OwnTreasure(std::string planName)
    {
        std::vector<Msg::SubTreasureInfo> treasures(1);
        treasures[0].SetTreasureID(900);
        treasures[0].SetTreasureModelID(1);
        treasures[0].SetTreasureStarLevel(2);
        ILTreasureSystem::Instance()->InitTreasureList(treasures);
        std::vector<Msg::SubTreasurePlanInfo> plans(1);
        plans[0].SetTreasurePlanID(70);
        plans[0].SetTreasurePlanModelId(1);
        plans[0].SetTreasureName(std::move(planName));
        ILTreasureSystem::Instance()->InitPlanInfoList(plans);
        ILTreasureSystem::Instance()->SetTreasureWearState(70);
    }
    template <class T>
    T* OpenWindow(std::string_view name)
    {
        // Opening takes some time in the harness, hence the run before the controller is asked
        // for. The result is null if the window is not active by then, so callers assert on it.
        WindowManager::OpenWindow(std::string(name));
        h.RunSeconds(0.4);
        return Controller<T>(WindowType::Window, name);
    }
    // Shown again, a window fills its plain texts in the language of the moment.
    void Reopen(std::string_view name, WindowType layer, const Quillmere::UI::WindowCallback& fill = {})
    {
        // Windows and dialogs are closed and opened through different calls, so the layer decides
        // the pair. `fill` is handed over again because a dialog that gets its subject from the
        // callback would otherwise open without one. Controllers fetched before this call should
        // be fetched again.
        if (layer == WindowType::Window)
        {
            WindowManager::CloseWindow(std::string(name), layer, false);
            WindowManager::OpenWindow(std::string(name), fill);
        }
        else
        {
            WindowManager::CloseDialog(std::string(name), false);
            WindowManager::OpenDialog(std::string(name), fill);
        }
        h.RunSeconds(0.4);
    }
    template <class T>
    T* OpenDialog(std::string_view name)
    {
        // Looks in the dialog layer alone. Tips and alerts live in the top dialog layer, so tests
        // fetch those through Controller or the window cache.
        WindowManager::OpenDialog(std::string(name));
        h.RunSeconds(0.4);
        return Controller<T>(WindowType::Dialog, name);
    }
    std::string Label(std::string_view window, const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel(std::string(window), "root/" + path).value_or("<none>");
    }
    // A picture in English and in Chinese, for a person to look at.
    void Pictures(const std::string& name, const std::function<void()>& refill = {})
    {
        // The alerts the presses above raised would cover the window.
        WindowManager::CloseTopDialogByName("Common/AlertUI");
        // `refill` sets again those texts that do not follow a change of language by themselves.
        dm::tests::Pictures(h, DM_EQUIP_PICTURES, name, refill);
        if (refill)
        {
            // Runs once more after the pictures, so the test goes on with freshly filled texts. A
            // refill is therefore called more often than there are pictures and has to leave the
            // window's state as it found it.
            refill();
        }
    }

    // Members are destroyed in reverse order: the harness goes first, then the item counts, then
    // the log capture. What the harness still does while it ends can thus count items and write to
    // the log.
    LogCapture logs;
    Held held;
    LobbyHarness h;
};

TEST_F(EquipmentWindows, ThePartScreenShowsTheSeatsAndTheUnwornPartsAndChangesOnlyForAStrongerPart)
{
    OwnParts({501, 502, 503}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    // Three parts are owned and one is worn, which leaves two in the list.
    EXPECT_EQ(window->ShownParts().size(), 2u);
    EXPECT_EQ(Label(Quillmere::UI::ILPartUI::UINAME, "slotGroup/ILPartView3/slotLvText"), "+1");
    // Equal powers never swap a part; a stronger one in the seat is worn.
    EXPECT_TRUE(Quillmere::UI::ILPartUI::AkeyTargets().empty());
    // Sets the power on the system's own record, so the next AkeyTargets call sees it. Part 503
    // now beats the worn 501, while 502 still equals it and is no target.
    ILPartSystem::Instance()->GetPartInfo(503)->SetPower(40);
    const auto targets = Quillmere::UI::ILPartUI::AkeyTargets();
    ASSERT_EQ(targets.size(), 1u);
    // A target is a pair of the seat and the id of the part to put there.
    EXPECT_EQ(targets[0], (std::pair<std::int32_t, std::int64_t>{kHatSeat, 503}));
    // An empty seat is not opened.
    window->SlotOnClick(1);
    h.RunFrames(2);
    EXPECT_EQ(Controller<Quillmere::UI::ILPartDetailsUI>(WindowType::Dialog,
                                                         Quillmere::UI::ILPartDetailsUI::UINAME),
              nullptr);
    Pictures("part-window", [this] { Reopen(Quillmere::UI::ILPartUI::UINAME, WindowType::Window); });
}

TEST_F(EquipmentWindows, SlotDetailsShowTheBonusAndTheNextLevelsGainAsTheSharedPercentForm)
{
    // With a single hat worn, the set counts one piece, which is what the set rows below depend
    // on.
    OwnParts({501}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    window->SlotOnClick(kHatSeat);
    h.RunSeconds(0.4);
    auto* details = Controller<Quillmere::UI::ILPartDetailsUI>(WindowType::Dialog,
                                                               Quillmere::UI::ILPartDetailsUI::UINAME);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ShownSlotLevel(), 1);
    // Tiers count from 1 and the list of names from 0, so tier 1 takes the first name.
    EXPECT_EQ(Label(Quillmere::UI::ILPartDetailsUI::UINAME, "bg/tier"),
              Util::FormatLocalizationWord((*ILConstCfg::tierName())[ILCfgMgr::GetILPartCfg(kHat)->tier - 1]))
        << "the part's tier";
    const auto rows = details->Rows();
    // The base row, then the part's set: two rows, neither reached with one piece worn.
    ASSERT_EQ(rows.size(), 3u);
    // Base 50 plus the level-1 row's 10; level 2's row adds its 20 on top (the rows sum up).
    EXPECT_EQ(rows[0].value, "60");
    // The gain is the next level's own addition, not the new total: the value would go from 60 to
    // 80.
    EXPECT_EQ(rows[0].change, "+20");
    // The two set rows are told apart by the piece count in their names, 2 and 4.
    EXPECT_NE(rows[1].name.find('2'), std::string::npos) << rows[1].name;
    EXPECT_NE(rows[2].name.find('4'), std::string::npos) << rows[2].name;
    // Type 2 values are hundredths of a percent: 1250 / 100 is 12.5, where dividing integers would
    // drop the half and show 12.
    EXPECT_EQ(Quillmere::UI::EquipCells::PropertyValue(2, 1250), "12.5%") << "never the integer division";
    EXPECT_EQ(Quillmere::UI::EquipCells::PowerGainSuffix(60), "<color=#30EC49>  +60</color>")
        << "the gain written in, never a bare placeholder";
    // Pictured before the presses below cover it with their dialogs.
    Pictures("part-details",
             [&]
             {
                 // Opened again from its seat, it fills in the language of the moment.
                 WindowManager::CloseDialog(std::string(Quillmere::UI::ILPartDetailsUI::UINAME), false);
                 window->SlotOnClick(kHatSeat);
                 h.RunSeconds(0.4);
                 // The lambda captures `details` by reference and sets it anew, because the old
                 // controller belongs to the dialog just closed. The presses after the pictures go
                 // to the new one.
                 details = Controller<Quillmere::UI::ILPartDetailsUI>(WindowType::Dialog,
                                                                      Quillmere::UI::ILPartDetailsUI::UINAME);
             });
    // Short of the drawing material: refused with the alert, nothing sent.
    dm::tests::lobby::InProcessGateway gateway;
    // No items are held at this point, so this press stops at the material, before gold is looked
    // at.
    details->IntensifyOnClick();
    gateway.Pump();
    h.RunFrames(2);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr);
    // Short of gold alone: the gold purchase, still nothing sent.
    held.items[1010] = 10;
    // The material is held now, so the same press gets as far as the gold.
    details->IntensifyOnClick();
    gateway.Pump();
    h.RunSeconds(0.4);
    // Counted once for both presses: neither of the two refusals may have sent the request.
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRolePartSlotUpgradeRequest), 0u);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::Dialog, "Common/ILExchangeResourceUI"),
              nullptr);
    std::int32_t needed = 0;
    // The exchange button asks for the level's drawing material, the last of its costs of that type.
    EXPECT_EQ(Quillmere::UI::ILPartDetailsUI::DrawingItemOf({{85, 100}, {1010, 3}, {1002, 1}}, needed), 1010);
    // The amount comes back through the second argument and belongs to the chosen cost: 3 of item
    // 1010. The cost of item 1002 stands later in the list but is not a drawing material, so it is
    // passed over.
    EXPECT_EQ(needed, 3);
    // A list without a drawing material gives item 0.
    EXPECT_EQ(Quillmere::UI::ILPartDetailsUI::DrawingItemOf({{85, 100}}, needed), 0);
    // The exchange is open even though 10 of the material are held; it does not depend on being
    // short of it.
    details->ExchangeOnClick();
    h.RunSeconds(0.4);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::Dialog, "Common/ILExchangemDrawingUI"),
              nullptr);
    auto* drawing = Controller<Quillmere::UI::ILExchangemDrawingUI>(
        WindowType::Dialog, Quillmere::UI::ILExchangemDrawingUI::UINAME);
    ASSERT_NE(drawing, nullptr);
    // Its names and the count still needed are plain texts: filled again in each language.
    Pictures("drawing-exchange", [&] { drawing->Show(1010, 2); });
}

TEST_F(EquipmentWindows, ResolvingSelectsByQualityAndSumsTheYield)
{
    OwnParts({501, 502, 503}, 501);
    auto* dialog = OpenDialog<Quillmere::UI::ILPartResolveUI>(Quillmere::UI::ILPartResolveUI::UINAME);
    ASSERT_NE(dialog, nullptr);
    dialog->SelectByQua(1);  // no part of quality 1: nothing selected
    EXPECT_TRUE(dialog->Selected().empty());
    dialog->SelectByQua(2);
    // The worn 501 has the same quality but is not selected, so a worn part cannot be resolved by
    // this button.
    EXPECT_EQ(dialog->Selected(), (std::vector<std::int64_t>{502, 503}));
    ASSERT_EQ(dialog->Yield().size(), 1u);
    // Two hats at 10 of item 1001 each are added into one entry of 20, not listed as two.
    EXPECT_EQ(dialog->Yield()[0], (Quillmere::UI::IntIntKeyValue{1001, 20}));
    // The yield's names are plain texts: selected off and on again, they are filled in each language.
    Pictures("part-resolve",
             [dialog]
             {
                 // Selecting a quality whose parts are all selected clears them. Two calls
                 // therefore end with the selection they began with, while the yield is written
                 // twice.
                 dialog->SelectByQua(2);
                 dialog->SelectByQua(2);
             });
    // The same button a third way: pressed once on a full selection, it leaves nothing selected.
    dialog->SelectByQua(2);
    EXPECT_TRUE(dialog->Selected().empty());
    // Closing clears the selection and closes once.
    dialog->OnPartClick(502);
    // Part 502 was picked just before, so closing has a selection to clear and the empty result
    // below means something.
    dialog->CloseClick();
    h.RunSeconds(0.4);
    EXPECT_TRUE(dialog->Selected().empty());
}

TEST_F(EquipmentWindows, APlanNameWithMarkupIsShownAsTheCharactersItIs)
{
    // The name is stored with its tags; the tab is expected to hold them unchanged and not to read
    // them as colour.
    OwnTreasure("<color=red>x</color>");
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto* tab = ExtensionUtil::GetText(window->root->GetGameObject().GetTransform(),
                                       "plans/plan1/ILTreasurePlanView/nameText");
    ASSERT_NE(tab, nullptr);
    // With rich text off, the text component draws the tags as letters. Checking the text alone
    // would not show this, as it holds the same string in both cases.
    EXPECT_FALSE(tab->supportRichText);
    EXPECT_EQ(tab->text, "<color=red>x</color>");
    // Without a plan the name still ends in the position, here 2, so a tab has something to show.
    EXPECT_EQ(Quillmere::UI::ILTreasureUI::PlanName(nullptr, 2).back(), '2');
    Pictures("treasure-window", [window] { window->InitData(); });
}

TEST_F(EquipmentWindows, TheChooseDialogOffersTheUnwornTreasuresOfTheSlotsKind)
{
    OwnTreasure("Mine");
    // The one treasure is worn by nothing yet: the plan holds no slot.
    const auto candidates = Quillmere::UI::ILTreasureChooseUI::Candidates(1);
    // The argument is the slot. Slot 1 is the main slot and treasure 1 is a main treasure, so it
    // is offered.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0]->treasureCfg->ID, 1);
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    window->TreasureSlotOnClick(1);
    h.RunSeconds(0.4);
    auto* choose = Controller<Quillmere::UI::ILTreasureChooseUI>(WindowType::Dialog,
                                                                 Quillmere::UI::ILTreasureChooseUI::UINAME);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->SelectedModel(), 0) << "every opening starts with nothing picked";
    // Pressed before a treasure is picked, to reach the refusal; the pick comes after it.
    choose->WearOnClick();
    h.RunFrames(2);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr)
        << "confirming with nothing picked alerts";
    // Takes the treasure's model number, not its place in the list. Picking the same model again
    // keeps it picked, which is why the picture's refill may repeat it.
    choose->SelectOnClick(1);
    EXPECT_EQ(choose->SelectedModel(), 1);
    Pictures("treasure-choose", [choose] { choose->SelectOnClick(1); });
}

TEST_F(EquipmentWindows, TheRaidLightsTheThresholdTheBestDamageReached)
{
    // These three rows are made by hand so that the limits are known; the window further down
    // reads the sample table.
    std::vector<ILTreasureRaidRewardCfg> rows(3);
    rows[0].damage = 1000;
    rows[1].damage = 5000;
    rows[2].damage = 20000;
    const std::vector<const ILTreasureRaidRewardCfg*> list{&rows[0], &rows[1], &rows[2]};
    // `lit` is an index into the list. A best damage of 0 lies below the first limit and still
    // gives index 0, 7000 lies between 5000 and 20000 and gives 1, and 25000 is past the last
    // limit and stays at 2.
    struct Case
    {
        std::int64_t best;
        std::size_t lit;
    };
    for (const Case c : {Case{0, 0}, Case{7000, 1}, Case{25000, 2}})
    {
        EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::ReachedIndex(list, c.best), c.lit) << c.best;
    }
    // A line's upper end is the next line's limit less one: 20000 - 1 is 19,999. The last line has
    // no next one, so its end stays open.
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::RangeText(list, 1), "5,000 - 19,999");
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::RangeText(list, 2), "20,000 - ");
    // The list opens two lines above the reached one, never before the first.
    for (const auto& [reached, first] :
         std::vector<std::pair<std::size_t, std::int32_t>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {9, 7}})
    {
        EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::FirstLine(reached), first) << reached;
    }
    ILTreasureRaidSystem::Instance()->Init();
    // The last group of the sample's raid monsters holds the slime king, a boss: it stands in the window.
    dm::tests::MonsterTemplates models(h);
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::BossMonster(), 2);
    int frozen = 0;
    // The hook is shared by the whole process and refers to a local counter. It is cleared
    // directly after the opening and ahead of the next fatal check, so no way out of the test
    // leaves it set.
    Quillmere::UI::HallFreeze::freeze = [&frozen] { ++frozen; };
    auto* raid = OpenWindow<Quillmere::UI::ILTreasureRaidUI>(Quillmere::UI::ILTreasureRaidUI::UINAME);
    Quillmere::UI::HallFreeze::freeze = nullptr;
    EXPECT_EQ(frozen, 1) << "the hall stops ticking under the raid window";
    ASSERT_NE(raid, nullptr);
    ASSERT_NE(raid->MonsterView(), nullptr);
    EXPECT_EQ(raid->MonsterView()->ModelID(), 2);
    // The model must exist before the next block asks for its parent.
    EXPECT_NE(raid->MonsterView()->GetModelTransf(), nullptr);
    // The boss stands on the role slot of the raid's scene, shown behind the boss panel's title while
    // the window is shown.
    ASSERT_NE(raid->Scene(), nullptr);
    EXPECT_TRUE(raid->Scene()->ActiveSelf());
    // Sibling 0 is drawn before its siblings, so the others cover the scene.
    EXPECT_EQ(raid->Scene()->GetTransform().SiblingIndex(), 0u);
    const auto* stand = raid->MonsterView()->GetModelTransf()->GetTransform().Parent();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetGameObject().Name(), "RoleSlot");
    // The slot hangs directly below the scene, which shows it is the raid scene's own slot and not
    // one of the same name elsewhere.
    EXPECT_EQ(stand->Parent(), &raid->Scene()->GetTransform());
    EXPECT_EQ(raid->Bar().ItemIds(), (std::vector<std::int32_t>{85, 86}));
    // Each threshold line shows its "rewardShow" items as item cells, in order, with their tips; only
    // the reached line is lit.
    const auto sampleRows = Quillmere::UI::ILTreasureRaidUI::Thresholds();
    ASSERT_NE(raid->List(), nullptr);
    // The list knows the full number of lines although it keeps rows for just the visible ones;
    // the next two checks set the two numbers apart.
    EXPECT_EQ(raid->List()->ItemCount(), static_cast<int>(sampleRows.size()));
    // The first frame fills the list's whole viewport; the sample has more lines than fit in it.
    EXPECT_GE(raid->List()->RowsShown(), 4u);
    EXPECT_LT(raid->List()->RowsShown(), sampleRows.size()) << "the sample's lines scroll";
    auto* scrolled = raid->root->GetGameObject()
                         .GetTransform()
                         .Find("ScrollView")
                         ->GetGameObject()
                         .GetComponent<dm::engine::ui::RecyclingListView>();
    ASSERT_NE(scrolled, nullptr);
    for (std::size_t line = 0; line < sampleRows.size(); ++line)
    {
        // The list reuses its rows, so a line outside the view has none until the list jumps to
        // it. The row is then asked for again. A row pointer must not be kept over a jump, because
        // the same row may show another line afterwards.
        if (raid->List()->RowFor(static_cast<int>(line)) == nullptr)
        {
            scrolled->JumpTo(static_cast<int>(line));
        }
        auto* row = raid->List()->RowFor(static_cast<int>(line));
        ASSERT_NE(row, nullptr) << "line " << line;
        auto* best = row->GetTransform().Find("bestBg");
        ASSERT_NE(best, nullptr);
        // Compared in both directions, so a second lit line fails as well as a dark reached one.
        EXPECT_EQ(best->GetGameObject().ActiveSelf(), line == raid->CurDamageIndex()) << "line " << line;
        const auto& want = sampleRows[line]->rewardShow;
        const auto& cells = raid->RewardCells(line);
        // The rewards are optional in the table; a line without them has to show zero cells.
        ASSERT_EQ(cells.size(), want ? want->size() : 0u) << "line " << line;
        for (std::size_t k = 0; k < cells.size(); ++k)
        {
            EXPECT_FALSE(cells[k]->IconName().empty()) << "line " << line << " cell " << k;
        }
    }
    Pictures("treasure-raid",
             [this] { Reopen(Quillmere::UI::ILTreasureRaidUI::UINAME, WindowType::Window); });
}

TEST_F(EquipmentWindows, AGrantedRaidFightGoesToTheBattleAndItsDamageIsReportedThenTheResultLeavesIt)
{
    using Quillmere::Protocol::ILMessageID;
    using Quillmere::UI::ILRaidBattleStart;
    using Quillmere::UI::ILTreasureRaidBattle;
    // Created before the fight starts, so it sees the requests of the whole test.
    dm::tests::lobby::InProcessGateway gateway;
    ILTreasureRaidSystem::Instance()->Init();
    ILTreasureRaidBattle::Install();
    std::vector<ILRaidBattleStart> started;
    int left = 0;
    // Keeps the start's match type and room and leaves its last member null. Returning true tells
    // the caller that the battle was started. The lambda refers to a local list, so it has to be
    // removed before the test ends.
    ILTreasureRaidBattle::SetStarter(
        [&started](const ILRaidBattleStart& start)
        {
            started.push_back({start.matchType, start.battleRoomId, nullptr});
            return true;
        });
    ILTreasureRaidBattle::SetLeaver([&left] { ++left; });

    Msg::GCxTreasureZoneFightResponse fight;
    // The battle info is handed over by unique_ptr, so the response owns it from then on.
    auto info = std::make_unique<Msg::SubMemberBattleInfo>();
    info->SetBattleRoomId("room-7");
    fight.SetRoleBattleInfo(std::move(info));
    ILTreasureRaidSystem::StartFight(fight);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].matchType, 9);
    EXPECT_EQ(started[0].battleRoomId, "room-7");
    EXPECT_EQ(ILTreasureRaidBattle::MatchType(), 9);

    // The battle's end reports the damage; a negative one is refused and sends nothing.
    EXPECT_FALSE(ILTreasureRaidBattle::ReportResult(-5));
    // The event carries the damage × 10000; the report takes its whole part.
    Quillmere::Core::EventsManager::Publish(std::int64_t{123459999}, "BATTLE_TREASURE_ZONE_RESULT_EVENT");
    gateway.Pump();
    ASSERT_EQ(gateway.CountOf(ILMessageID::GCxTreasureZoneFinishRequest), 1u);
    Msg::GCxTreasureZoneFinishRequest sent;
    // The check on reading comes before the damage, because a body that could not be read would
    // leave `sent` with its initial value.
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest), sent));
    // 123459999 / 10000 is 12345.9999, so 12345 shows that the rest is cut off; rounding would
    // give 12346.
    EXPECT_EQ(sent.Damage(), 12345);
    Msg::GCxTreasureZoneFinishResponse finished;
    finished.SetFightTimes(2);
    finished.SetMaxDamage(12345);
    finished.SetLastFightDamage(12345);
    // The result dialog opens on this answer, not on the report itself. The fight count of 2
    // checked below also comes from the answer.
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest),
                   ILMessageID::GCxTreasureZoneFinishResponse, finished);
    h.RunSeconds(0.4);
    auto* result = Controller<Quillmere::UI::ILTreasureRaidResultUI>(
        WindowType::Dialog, Quillmere::UI::ILTreasureRaidResultUI::UINAME);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ILTreasureRaidSystem::Instance()->GetFightNum(), 2);
    Pictures("treasure-raid-result", [result] { result->SetUI({}, 12345); });

    // The rewards stand in rows of five item cells; one skill item shows as its skill instead.
    using Drop = Quillmere::UI::ILDropData;
    // The members are the kind, the item and the amount, so the gold's cells read "x300".
    const Drop gold{0, 1001, 300};
    const Drop skill{0, 1005, 1};
    // `rows` is the number of lines of five: seven drops need 2 and five drops need 1. Item 1005
    // shows as a skill only when it stands alone and is not marked as a resource; together with
    // gold, or with the resource kind, it is an ordinary cell.
    struct Case
    {
        std::vector<Drop> drops;
        std::int32_t rows;
        bool skillShown;
    };
    const std::vector<Case> cases = {
        {std::vector<Drop>(7, gold), 2, false},
        {{skill}, 0, true},
        {{skill, gold}, 1, false},
        {{Drop{ILConstCfg::resourceType(), 1005, 1}}, 1, false},
        {std::vector<Drop>(5, gold), 1, false},
    };
    for (const Case& c : cases)
    {
        // The same dialog is filled again for each case, so lines left over from a larger case
        // must be hidden. Seven drops come first for that reason: the later cases need fewer
        // lines.
        result->SetUI(c.drops, 777);
        h.RunSeconds(0.1);
        EXPECT_EQ(result->SkillShown(), c.skillShown) << c.drops.size();
        // With the skill shown there are no lines to count, so the remaining checks are left out.
        if (c.skillShown)
        {
            continue;
        }
        EXPECT_EQ(result->GroupCount(), c.rows) << c.drops.size();
        std::size_t shown = 0;
        for (const auto& [line, view] : result->Groups())
        {
            // A hidden line may still hold cells from an earlier fill, so it adds 0.
            shown += line->ActiveSelf() ? view->ShownCells() : 0;
        }
        EXPECT_EQ(shown, c.drops.size());
    }
    // Filled with seven again, because the last case left five.
    result->SetUI(std::vector<Drop>(7, gold), 777);
    h.RunSeconds(0.1);
    std::vector<std::string> amounts;
    for (const auto& [line, view] : result->Groups())
    {
        for (const auto& cell : view->Cells())
        {
            // Both the line and the cell have to be shown: the second line holds two drops, and
            // its other places must not count.
            if (line->ActiveSelf() && cell->GetTransform()->ActiveSelf())
            {
                amounts.push_back(cell->AmountText());
            }
        }
    }
    EXPECT_EQ(amounts, std::vector<std::string>(7, "x300"));
    result->OkOnClick();
    h.RunSeconds(0.4);
    EXPECT_EQ(left, 1) << "closing the result leaves the battle once";
    // The starter and the leaver refer to locals of this test. They are replaced by empty ones so
    // that a later test cannot call into variables that are gone.
    ILTreasureRaidBattle::Uninstall();
    ILTreasureRaidBattle::SetStarter({});
    ILTreasureRaidBattle::SetLeaver({});
}

TEST(TipPlacement, StandsBesideThePointTowardsTheCentreInsideTheCanvas)
{
    namespace TipPlacement = Quillmere::UI::TipPlacement;
    // `x` and `y` are the pressed point measured from the canvas centre, with y upwards. `placedX`
    // is the middle of the tip, but `placedTop` is its top edge, not its middle.
    struct Case
    {
        const char* what;
        float x, y, height, width;
        float placedX, placedTop;
    };
    // 3 base rows, 2 random rows and a set of 2 count 10 cells: 726 high.
    for (const Case c : {Case{"lower half", 100, -300, TipPlacement::Height(10), 604, -292, 306},
                         Case{"upper half", -100, 200, 726, 604, 292, 320},
                         Case{"near the top", -100, 500, 726, 604, 292, 540},
                         Case{"taller than the canvas", 0, -300, 1300, 604, -392, 760},
                         Case{"treasure tip", -10, 0, 500, 795, 477.5, 120}})
    {
        // The 540 is the distance from the centre to the canvas's upper and lower edge. In the
        // first case the ten cells are the rows plus one head per section: 3 + 1, 2 + 1 and 2 + 1.
        const auto placed = TipPlacement::Place(c.x, c.y, c.height, 540, c.width);
        // The tip's middle stands half its width plus 90 away from the point, on the side of the
        // centre. With x 100 and width 604 that is 100 - 302 - 90 = -292, and with x -10 and width
        // 795 it is -10 + 397.5 + 90 = 477.5. A point at x 0 sends the tip to the left.
        EXPECT_FLOAT_EQ(placed.x, c.placedX) << c.what;
        // From the upper half, y 0 included, the top stands 120 above the point: 200 gives 320.
        // From the lower half the bottom stands 120 below it: -300 - 120 + 726 = 306. A top of 620
        // is cut to 540. A tip 1300 high fits neither way; its bottom is kept at -540, so its top
        // lies at 760, above the canvas.
        EXPECT_FLOAT_EQ(placed.y, c.placedTop) << c.what;
    }
}

TEST_F(EquipmentWindows, APartItemsTipListsItsPropertiesBesideThePressedCell)
{
    // A seated hat gives the window its usual state; the tip itself is about the item, not about
    // one of these parts.
    OwnParts({501, 502}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto* cell = window->root->GetGameObject().GetTransform().Find("slotGroup/ILPartView1");
    ASSERT_NE(cell, nullptr);
    // The part's item is the one of the part type linked to model 1.
    std::int32_t partItem = 0;
    // Runs through the whole table, so with several matching rows the last one is used.
    for (const ILItemCfg* row : ILCfgMgr::GetILItemCfgList())
    {
        if (row->type == ILConstCfg::partType() && row->linkId == kHat)
        {
            partItem = row->ID;
        }
    }
    // The sample tables decide whether such an item exists, so its absence skips the test and does
    // not fail it.
    if (partItem == 0)
    {
        GTEST_SKIP() << "the sample items hold no part item";
    }
    // Ties the item to the cell; the press is then sent through the cell's own listener, so the
    // way from a click to the tip is tested as well.
    Quillmere::Tool::ILUtil::RegisterTips(cell->GetGameObject(), partItem);
    EXPECT_EQ(Quillmere::Tool::ILUtil::TipsWindowOf(partItem), Quillmere::UI::ILPartTipsUI::UINAME);
    Quillmere::UI::EventTriggerListener::Get(cell->GetGameObject()).onClick(cell->GetGameObject());
    h.RunSeconds(0.4);
    auto* tip =
        Controller<Quillmere::UI::ILPartTipsUI>(WindowType::TopDialog, Quillmere::UI::ILPartTipsUI::UINAME);
    ASSERT_NE(tip, nullptr);
    // One base row and its head (2), the group's largest roll of two and its head (3), the set's two
    // rows and its head (3).
    EXPECT_EQ(Quillmere::UI::ILPartTipsUI::RandomRows(*ILCfgMgr::GetILPartCfg(kHat)), 2u);
    EXPECT_EQ(tip->CellCount(), 8);
    // Each kind of row stands in its own section: the base row, the two rolls, the set's two rows.
    auto* group = tip->root->GetTransform().Find("box/GroupProperts");
    ASSERT_NE(group, nullptr);
    // The names are the sections' objects below the group; `rows` leaves out the heads, which the
    // cell count above includes.
    struct Section
    {
        const char* name;
        std::size_t rows;
    };
    for (const Section c :
         {Section{"baseProperts", 1}, Section{"randomProperts", 2}, Section{"suitProperts", 2}})
    {
        auto* section = group->Find(c.name);
        ASSERT_NE(section, nullptr) << c.name;
        EXPECT_TRUE(section->GetGameObject().ActiveSelf()) << c.name;
        std::size_t shown = 0;
        for (std::size_t i = 0; i < section->ChildCount(); ++i)
        {
            // Hidden rows are left out, so a spare row kept for reuse does not count.
            shown += section->GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.rows) << c.name;
    }
    // The same rule as in the placement test: the cell stands at x -700, and half of the width 604
    // plus 90 is 392.
    EXPECT_NEAR(tip->BoxPosition().x, -700.0f + 392.0f, 1.0f)
        << "a cell left of the centre opens its tip to the right";
    // The cell stands in the upper half (y 280): the box's top 120 above it, inside the screen.
    auto* boxRect =
        tip->root->GetTransform().Find("box")->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    ASSERT_NE(boxRect, nullptr);
    // BoxPosition gives the middle of the box, so half its height is added to reach the top edge.
    // The expected 400 lies below the limit of 540, so no cut takes part in this case.
    EXPECT_NEAR(tip->BoxPosition().y + boxRect->GetRect().height / 2.0f, 280.0f + 120.0f, 1.0f)
        << "placed once the tip's canvas has its size";
    ExpectBoxFitsWhatItShows(*tip->root->GetTransform().Find("box"));
    auto* rect = cell->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    // Setting the tip again needs the cell's rect as well as the item, because it places the box
    // anew.
    Pictures("part-tip", [&] { tip->SetTip(rect, partItem); });
}

TEST_F(EquipmentWindows, APiecesTipShowsTheTreasureItMakesAndAStrayPieceShowsNothing)
{
    OwnTreasure("Mine");
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto* cell = window->root->GetGameObject().GetTransform().Find("slotGroup/ILPartView1");
    ASSERT_NE(cell, nullptr);
    constexpr std::int32_t kLanternPiece = 1011;
    // The window is chosen by item: a piece, a whole treasure and a part lead to three different
    // tips.
    EXPECT_EQ(Quillmere::Tool::ILUtil::TipsWindowOf(kLanternPiece),
              Quillmere::UI::ILTreasureDebrisTipsUI::UINAME);
    // The part window just lends a cell to press; the item tied to it decides the tip.
    Quillmere::Tool::ILUtil::RegisterTips(cell->GetGameObject(), kLanternPiece);
    Quillmere::UI::EventTriggerListener::Get(cell->GetGameObject()).onClick(cell->GetGameObject());
    h.RunSeconds(0.4);
    auto* tip = Controller<Quillmere::UI::ILTreasureDebrisTipsUI>(
        WindowType::TopDialog, Quillmere::UI::ILTreasureDebrisTipsUI::UINAME);
    ASSERT_NE(tip, nullptr);
    // The lantern's base row and head (2), the skill's two cells, its one PvE row.
    EXPECT_EQ(tip->CellCount(), 5);
    // Kept for the refills of both tips in this test, since both open from this one cell.
    auto* rect = cell->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    // Plain texts are set in the language shown: fill again in each.
    Pictures("treasure-piece-tip", [&] { tip->SetTip(rect, kLanternPiece); });
    // A piece no treasure lists leaves the tip as it was.
    tip->SetTip(nullptr, 1012);
    // Still the lantern's five cells. The stray piece comes with a null rect, so it also has to be
    // turned away before the box is placed.
    EXPECT_EQ(tip->CellCount(), 5);
    // The piece's own cell heads it; the PvE row is one line of its name and value.
    ASSERT_NE(tip->ItemCell(), nullptr);
    EXPECT_FALSE(tip->ItemCell()->IconName().empty());
    // Row 0 is the base row, so the PvE line is row 1.
    EXPECT_EQ(RowText(*tip, 1), "PvE Throw damage+3");
    // A press beside the box closes the tip, a top dialog.
    dm::engine::ui::PointerEventData press;
    // The event carries no position inside the box, so it counts as a press beside it.
    tip->ClickMaskUI(press);
    h.RunSeconds(0.4);
    EXPECT_EQ(Controller<Quillmere::UI::ILTreasureDebrisTipsUI>(
                  WindowType::TopDialog, Quillmere::UI::ILTreasureDebrisTipsUI::UINAME),
              nullptr);

    // The treasure itself opens the treasure's own tip.
    constexpr std::int32_t kLantern = 1009;
    EXPECT_EQ(Quillmere::Tool::ILUtil::TipsWindowOf(kLantern), Quillmere::UI::ILTreasureTipsUI::UINAME);
    // The same cell is tied to another item, and the next press has to follow the new one.
    Quillmere::Tool::ILUtil::RegisterTips(cell->GetGameObject(), kLantern);
    Quillmere::UI::EventTriggerListener::Get(cell->GetGameObject()).onClick(cell->GetGameObject());
    h.RunSeconds(0.4);
    auto* treasureTip = Controller<Quillmere::UI::ILTreasureTipsUI>(WindowType::TopDialog,
                                                                    Quillmere::UI::ILTreasureTipsUI::UINAME);
    ASSERT_NE(treasureTip, nullptr);
    // The owned lantern is at star 2, but the tip tells the row's own values, tier and no stars.
    const auto* lantern = ILTreasureSystem::Instance()->GetTreasureCacheInfo(1);
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(lantern->treasureData, nullptr);
    // Makes the next check worth something: if star 2 also gave 40, a tip that wrongly used the
    // owned star would pass.
    EXPECT_NE(ILTreasureSystem::GetAllBaseProperty(*lantern).at(0).value, 40) << "the star must count";
    EXPECT_EQ(RowText(*treasureTip, 0, "num"), "40");
    auto& box = *treasureTip->root->GetTransform().Find("box");
    ASSERT_NE(ExtensionUtil::GetText(box, "tier"), nullptr);
    EXPECT_EQ(ExtensionUtil::GetText(box, "tier")->text, "Rare");
    ExpectBoxFitsWhatItShows(box);
    auto* cellStars = box.Find("treasureView/ILTreasureCell/star_parent");
    // The stars may be missing or hidden; both mean that none are seen.
    EXPECT_TRUE(cellStars == nullptr || !cellStars->GetGameObject().ActiveSelf());
    Pictures("treasure-tip", [&] { treasureTip->SetTip(rect, kLantern); });
    // The PvE line's share keeps its float form; a flat value stays whole.
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(2, 250), "+2.5%");
    // 1234 hundredths of a percent are 12.34, with both decimals kept.
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(2, 1234), "+12.34%");
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(ILConstCfg::property_cal_abs(), 250), "+250");
}

TEST(TreasureTipPve, TheParameterIsTheNameDirectlyFollowedByTheSignedValue)
{
    // `type` decides how the value is written: a flat one stays as it is, and type 2 is divided by
    // 100, so 1 becomes 0.01% and 12345 becomes 123.45%. A zero keeps its plus sign.
    struct Case
    {
        std::int32_t type, value;
        const char* param;
    };
    const std::int32_t flat = ILConstCfg::property_cal_abs();
    for (const Case c : {Case{flat, 250, "Speed+250"}, Case{flat, 0, "Speed+0"}, Case{2, 250, "Speed+2.5%"},
                         Case{2, 1, "Speed+0.01%"}, Case{2, 12345, "Speed+123.45%"}})
    {
        EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveParam("Speed", c.type, c.value), c.param)
            << c.type << " " << c.value;
    }
}

TEST_F(EquipmentWindows, ATreasuresDetailCostsItsNextStepAndWearsItIntoAnOpenSlot)
{
    OwnTreasure("Mine");
    // The dialog learns which treasure to show from this callback while it opens. The cast leaves
    // a window with another controller untouched. The last argument is false for the acting form
    // of the dialog; the next test opens both forms.
    const auto detailOf = [](Quillmere::UI::BaseWindow& opened)
    {
        if (auto* d = dynamic_cast<Quillmere::UI::ILTreasureDetailUI*>(opened.ILWin.get()))
        {
            d->InitParam(1, 0, false);
        }
    };
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILTreasureDetailUI::UINAME), detailOf);
    h.RunSeconds(0.4);
    ASSERT_NE(Controller<Quillmere::UI::ILTreasureDetailUI>(WindowType::Dialog,
                                                            Quillmere::UI::ILTreasureDetailUI::UINAME),
              nullptr);
    // Slots count from 1, so 0 means worn in no slot; for FreeSlotFor below, 0 would mean that no
    // slot is free.
    EXPECT_EQ(Quillmere::UI::ILTreasureDetailUI::SlotOf(1), 0);
    EXPECT_NE(Quillmere::UI::ILTreasureDetailUI::FreeSlotFor(1), 0) << "an open slot of its kind";
    Pictures("treasure-detail",
             [&] { Reopen(Quillmere::UI::ILTreasureDetailUI::UINAME, WindowType::Dialog, detailOf); });
    // Closed before the menu opens, so the menu's picture does not show the detail as well.
    WindowManager::CloseDialog(std::string(Quillmere::UI::ILTreasureDetailUI::UINAME), false);
    auto* menu = OpenDialog<Quillmere::UI::ILTreasureMenuUI>(Quillmere::UI::ILTreasureMenuUI::UINAME);
    ASSERT_NE(menu, nullptr);
    Pictures("treasure-menu",
             [this] { Reopen(Quillmere::UI::ILTreasureMenuUI::UINAME, WindowType::Dialog); });
    WindowManager::CloseDialog(std::string(Quillmere::UI::ILTreasureMenuUI::UINAME), false);
    WindowManager::OpenDialog(
        std::string(Quillmere::UI::ILTreasureWearDetailUI::UINAME),
        [](Quillmere::UI::BaseWindow& opened)
        {
            if (auto* d = dynamic_cast<Quillmere::UI::ILTreasureWearDetailUI*>(opened.ILWin.get()))
            {
                // This dialog takes the treasure's model alone.
                d->InitParam(1);
            }
        });
    h.RunSeconds(0.4);
    EXPECT_EQ(Label(Quillmere::UI::ILTreasureWearDetailUI::UINAME, "bg/name"), "Lantern");
    Pictures("treasure-wear-detail");
}

// The detail from the treasure window costs the next star and acts; opened from the collection it only
// informs: no cost panel, no buttons.
TEST_F(EquipmentWindows, TheDetailOpenedFromTheCollectionShowsNoCostsAndNoButtons)
{
    OwnTreasure("Mine");
    // The acting form comes first, so the second opening must hide the costs and buttons that the
    // first one showed.
    for (const bool menu : {false, true})
    {
        SCOPED_TRACE(menu ? "menu" : "normal");
        WindowManager::OpenDialog(
            std::string(Quillmere::UI::ILTreasureDetailUI::UINAME),
            [menu](Quillmere::UI::BaseWindow& opened)
            {
                if (auto* d = dynamic_cast<Quillmere::UI::ILTreasureDetailUI*>(opened.ILWin.get()))
                {
                    d->InitParam(1, 0, menu);
                }
            });
        h.RunSeconds(0.4);
        auto* detail = Controller<Quillmere::UI::ILTreasureDetailUI>(
            WindowType::Dialog, Quillmere::UI::ILTreasureDetailUI::UINAME);
        ASSERT_NE(detail, nullptr);
        auto& bg = detail->root->GetTransform();
        // Asks for visibility in the whole hierarchy, so a title below a hidden panel counts as
        // hidden. A path that is not there counts as hidden too.
        const auto shown = [&bg](std::string_view path)
        {
            auto* at = bg.Find(path);
            return at != nullptr && at->GetGameObject().ActiveInHierarchy();
        };
        // Stays 0 when the cost panel is missing, which is right for the form opened from the
        // collection and fails the acting form.
        std::size_t costCells = 0;
        if (auto* costs = bg.Find("bg/costs"))
        {
            for (auto* cell : costs->Children())
            {
                costCells += cell->GetGameObject().ActiveSelf() ? 1 : 0;
            }
        }
        EXPECT_EQ(costCells > 0, !menu) << "the next star's costs";
        EXPECT_EQ(shown("bg/costTitle"), !menu) << "the cost panel's title";
        EXPECT_EQ(shown("bg/intensifyBtn"), !menu);
        EXPECT_FALSE(Label(Quillmere::UI::ILTreasureDetailUI::UINAME, "bg/title").empty())
            << "its name stays";
        // The next round has to open the dialog afresh; its form is set by the callback, which
        // runs on opening.
        WindowManager::CloseDialog(std::string(Quillmere::UI::ILTreasureDetailUI::UINAME), false);
        h.RunFrames(2);
    }
}

TEST_F(EquipmentWindows, RenamingRefusesANameOfTenThousandCharactersWithTheAlertAndShowsTypedMarkupPlain)
{
    OwnTreasure("Mine");
    dm::tests::lobby::InProcessGateway gateway;
    WindowManager::OpenDialog(
        std::string(Quillmere::UI::ILTreasurePlanReNameUI::UINAME),
        [](Quillmere::UI::BaseWindow& opened)
        {
            if (auto* d = dynamic_cast<Quillmere::UI::ILTreasurePlanReNameUI*>(opened.ILWin.get()))
            {
                // Hands over the plan's id and its present name; the checks at the end look at
                // this same plan.
                d->InitParam(70, "Mine");
            }
        });
    h.RunSeconds(0.4);
    auto* dialog = Controller<Quillmere::UI::ILTreasurePlanReNameUI>(
        WindowType::Dialog, Quillmere::UI::ILTreasurePlanReNameUI::UINAME);
    ASSERT_NE(dialog, nullptr);
    auto* field =
        ExtensionUtil::GetComponent<dm::engine::ui::InputField>(dialog->root->GetTransform(), "bg/pname");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->textComponent.Get(), nullptr);
    // The field's own text must show tags as letters, or typed markup would already take effect
    // while typing.
    EXPECT_FALSE(field->textComponent->supportRichText);
    Pictures("treasure-plan-rename");
    field->SetText(std::string(10'000, 'a'));
    // Each press alerts again, in the language of the moment, once the last alert has gone.
    Pictures("alert-name-too-long",
             [&]
             {
                 // Lets the alert of the press before run out, so each picture shows a new one.
                 h.RunSeconds(3);
                 dialog->ConfirmOnClick();
                 h.RunFrames(2);
             });
    // Delivers whatever the presses above sent, so the count of 0 covers them together.
    gateway.Pump();
    h.RunFrames(2);
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 0u);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr);
    EXPECT_EQ(ILTreasureSystem::Instance()->GetPlanData(70)->treasureName, "Mine") << "nothing changed";
    // The server judges markup; the client sends it as typed.
    field->SetText("<b>x");
    ASSERT_EQ(field->GetText(), "<b>x");
    // CheckPlanName answers with the key of an alert; an empty answer means the name may be sent.
    // Asserted first, so that a missing request below cannot be blamed on the client's own check.
    ASSERT_EQ(ILTreasureSystem::CheckPlanName(field->GetText(), "Mine"), "");
    dialog->ConfirmOnClick();
    gateway.Pump();
    // The count was 0 after the long name, so this one request belongs to the name with markup.
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 1u);
}

TEST_F(EquipmentWindows, ARewardForAnOwnedTreasureTakesTheServersStarThroughTheLobbysRewardRoad)
{
    OwnTreasure("Mine");
    Quillmere::UI::ILLobbyInventory::Install();
    Msg::SubRewards rewards;
    Msg::SubTreasureInfo raised;
    // The same id and model as in OwnTreasure, so the reward meets a treasure the player already
    // has at star 2.
    raised.SetTreasureID(900);
    raised.SetTreasureModelID(1);
    raised.SetTreasureStarLevel(5);
    rewards.Treasures().push_back(std::move(raised));
    // Goes through the item system, as a reward in the lobby does, not straight to the treasure
    // system; Install above provides that connection.
    Quillmere::UI::ILItemSystem::Instance()->ReciveDropItem(&rewards);
    EXPECT_EQ(ILTreasureSystem::Instance()->IsHave(1)->treasureStarLevel, 5) << "from 2 to the sent 5, not 3";
    // Takes the inventory binding away again, which TearDown does not do by name.
    Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
}

TEST_F(EquipmentWindows, TheJumpsOfPartsTreasuresTheCollectionAndTheRaidOpenTheirWindows)
{
    ILTreasureRaidSystem::Instance()->Init();
    struct Case
    {
        // The first number picks the system and the second what to open there. {11, 1} and {13}
        // open nothing: the one has another second number, the other has none.
        std::vector<int> jump;
        WindowType layer;
        std::string_view window;
        bool opens;
    };
    const std::vector<Case> cases{
        {{11, 0}, WindowType::Window, Quillmere::UI::ILPartUI::UINAME, true},
        {{11, 1}, WindowType::Window, Quillmere::UI::ILPartUI::UINAME, false},
        {{13, 0}, WindowType::Window, Quillmere::UI::ILTreasureUI::UINAME, true},
        {{13}, WindowType::Window, Quillmere::UI::ILTreasureUI::UINAME, false},
        {{14, 0}, WindowType::Dialog, Quillmere::UI::ILTreasureMenuUI::UINAME, true},
        {{35, 7}, WindowType::Window, Quillmere::UI::ILTreasureRaidUI::UINAME, true},
    };
    for (const Case& c : cases)
    {
        // A jump without a second number is traced as -1.
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.jump.size() > 1 ? c.jump[1] : -1));
        Quillmere::Core::ILocateTo* system = nullptr;
        if (c.jump[0] == 11)
        {
            system = ILPartSystem::Instance().get();
        }
        else if (c.jump[0] == 35)
        {
            system = ILTreasureRaidSystem::Instance().get();
        }
        else
        {
            system = ILTreasureSystem::Instance().get();
        }
        // True is expected in all the cases, also in the two that open nothing, so the result does
        // not tell whether a window opened.
        EXPECT_TRUE(system->LocateTo(c.jump, {}));
        h.RunSeconds(0.4);
        auto* window = WindowManager::GetWindowCacheByName(c.layer, std::string(c.window));
        EXPECT_EQ(window != nullptr && window->Active(), c.opens);
        // Two pairs of cases ask for the same window, first opened and then not. Without closing
        // it in between, the second would find the window of the first.
        WindowManager::CloseAllWindows();
        WindowManager::CloseAllDialogs();
        h.RunSeconds(0.4);
    }
}

TEST(TreasureStars, FillTheIconsRoundByRoundAndAllOfTheHighestAtTheTop)
{
    using Quillmere::UI::TreasureCells::StarSprites;
    const std::string e = "stars01";
    const std::string one = "stars02";
    const std::string two = "stars03";
    // The numbers go in as star, top star, number of icons and initial star. With five icons, star
    // 3 fills three and leaves two empty. Star 7 fills all five once, and the two left over raise
    // the first two to the higher sprite. Star 12 of 14 looks like star 7, and star 0 has no
    // icons.
    struct Case
    {
        std::int32_t star, maxLevel;
        std::vector<std::string> sprites;
    };
    // Five icons, from star 1.
    for (const Case& c : {Case{3, 10, {one, one, one, e, e}}, Case{7, 10, {two, two, one, one, one}},
                          Case{10, 10, {two, two, two, two, two}}, Case{5, 5, {one, one, one, one, one}},
                          Case{12, 14, {two, two, one, one, one}}, Case{0, 10, {}}})
    {
        EXPECT_EQ(StarSprites(c.star, c.maxLevel, 5, 1), c.sprites) << c.star;
    }
    // Star 1 would fill one icon if the treasure began at star 1; beginning at 2, it gives an
    // empty list.
    EXPECT_TRUE(StarSprites(1, 10, 5, 2).empty()) << "below the initial star";
    // Asked for 0 icons, it works with one, so there is no division by zero in filling them round
    // by round.
    EXPECT_EQ(StarSprites(1, 10, 0, 1).size(), 1u) << "at least one icon";
}

TEST_F(EquipmentWindows, TheReplaceStatePutsInThePayloadsTreasureIntoTheChosenAssistSlot)
{
    OwnTreasure("Mine");
    dm::tests::lobby::InProcessGateway gateway;
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    using Quillmere::Core::EventsManager;
    // The payload is a flag and a model number. The number is written as std::int32_t because
    // std::any gives a value back only as the exact type put in.
    EventsManager::Publish(Quillmere::UI::ILTreasureUI::REPLACE_STATE,
                           std::vector<std::any>{true, std::int32_t{99}});
    EXPECT_EQ(window->ReplaceModel(), 0) << "a treasure not owned is no payload";
    EventsManager::Publish(Quillmere::UI::ILTreasureUI::REPLACE_STATE,
                           std::vector<std::any>{true, std::int32_t{1}});
    EXPECT_EQ(window->ReplaceModel(), 1);
    // Every assist slot is open here; the main slot never shows a button.
    for (std::int32_t slot = 1; slot <= 5; ++slot)
    {
        // This test does not start ConditionMgr, so the slots' conditions do not count; the test
        // on wearing starts it and sees closed slots.
        EXPECT_EQ(window->ReplaceShown(slot), slot != 1) << slot;
    }
    // Slot 4 is empty, so putting in and replacing go through the same button.
    window->TreasureSlotReplaceOnClick(4);
    gateway.Pump();
    ASSERT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 1u);
    Msg::GCxRoleOperationTreasurePlanRequest sent;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway.Last(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), sent));
    // Checked before use, since the request names the change through a pointer that may be null.
    ASSERT_NE(sent.ChangeTreasure(), nullptr);
    EXPECT_EQ(sent.ChangeTreasure()->TreasureIndex(), 4);
    EXPECT_EQ(sent.ChangeTreasure()->TreasureModelId(), 1);
    EXPECT_EQ(window->ReplaceModel(), 0) << "the state ends with the request";
}

// Treasures 1 (main), 2, 3 and 4 (assist) owned, the plan in use wearing `worn` (slot, model).
void OwnAllTreasures(const std::vector<std::pair<std::int32_t, std::int32_t>>& worn)
{
    std::vector<Msg::SubTreasureInfo> treasures;
    // The ids run from 901 to 904, one per model, all at star 1.
    for (std::int32_t model = 1; model <= 4; ++model)
    {
        auto& info = treasures.emplace_back();
        info.SetTreasureID(900 + model);
        info.SetTreasureModelID(model);
        info.SetTreasureStarLevel(1);
    }
    ILTreasureSystem::Instance()->InitTreasureList(treasures);
    std::vector<Msg::SubTreasurePlanInfo> plans(1);
    plans[0].SetTreasurePlanID(70);
    plans[0].SetTreasurePlanModelId(1);
    // Sends an entry for each of the five slots, worn or not. A slot that `worn` does not name
    // keeps the entry's initial model. If `worn` named a slot twice, the later pair would win.
    for (std::int32_t slot = 1; slot <= 5; ++slot)
    {
        auto& entry = plans[0].RoleTreasureInfos().emplace_back();
        entry.SetTreasureIndex(slot);
        for (const auto& [at, model] : worn)
        {
            if (at == slot)
            {
                entry.SetTreasureModelId(model);
            }
        }
    }
    // Treasures, then plans, then the plan in use: a plan names its treasures by model, and the
    // plan put in use must already be known.
    ILTreasureSystem::Instance()->InitPlanInfoList(plans);
    ILTreasureSystem::Instance()->SetTreasureWearState(70);
}

// One tab per plan position: the plan in use selected with its first treasure's icon and the rename
// button, a plan not yet unlocked only its lock. The collection lists each kind under its own title.
TEST_F(EquipmentWindows, ThePlanTabsFollowTheirPlansAndTheCollectionShowsEachKindUnderItsTitle)
{
    OwnAllTreasures({{1, 1}});
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto& t = window->root->GetGameObject().GetTransform();
    const auto shown = [&t](const std::string& path)
    {
        auto* go = ExtensionUtil::FindGo(t, path);
        return go != nullptr && go->ActiveInHierarchy();
    };
    const std::int32_t positions = ILConstCfg::maxTreasurePlanNum();
    ASSERT_GE(positions, 2);
    // One position past the last must have no visible tab.
    EXPECT_FALSE(shown("plans/plan" + std::to_string(positions + 1)));
    EXPECT_EQ(window->SelectedTab(), 1);
    const auto& plans = ILTreasureSystem::Instance()->GetAllPlanData();
    for (std::int32_t position = 1; position <= positions; ++position)
    {
        SCOPED_TRACE(position);
        const std::string tab = "plans/plan" + std::to_string(position) + "/ILTreasurePlanView/";
        // Positions count from 1 and the list from 0. The size is compared first because there may
        // be fewer plans than tabs; the lookup then runs for existing plans alone, and a tab
        // without a plan counts as locked.
        const bool locked = static_cast<std::size_t>(position) > plans.size() ||
                            plans[static_cast<std::size_t>(position - 1)].IsLock();
        EXPECT_EQ(shown(tab + "lock"), locked);
        EXPECT_EQ(shown(tab + "nameText"), !locked);
        EXPECT_EQ(shown(tab + "icon"), !locked);
        EXPECT_EQ(shown(tab + "renameBtn"), position == 1) << "only on the plan in use";
    }
    auto* icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "plans/plan1/ILTreasurePlanView/icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->sprite, nullptr);
    // The tab's icon is compared by sprite name with the table's entry for treasure 1, the one in
    // the first slot.
    EXPECT_EQ(icon->sprite->name,
              ILTreasureSystem::Instance()->GetTreasureCacheInfo(1)->treasureCfg->treasureIcon);

    auto* menu = OpenDialog<Quillmere::UI::ILTreasureMenuUI>(Quillmere::UI::ILTreasureMenuUI::UINAME);
    ASSERT_NE(menu, nullptr);
    // The short title builds the object names, "mainTitle" and "mainGrid", and the key gives the
    // words expected in front of the numbers.
    for (const auto& [kind, title, key] :
         {std::tuple{ILConstCfg::mainTreasureType(), "main", "TREASURE_UI_4"},
          std::tuple{ILConstCfg::viceTreasureType(), "vice", "TREASURE_UI_5"}})
    {
        const auto all = ILTreasureSystem::Instance()->GetAllTreasureCacheInfoListByType(kind);
        const auto owned =
            std::count_if(all.begin(), all.end(), [](const auto* r) { return r->IsTreasure(); });
        // The numbers are owned and existing treasures of the kind: with models 1 to 4 owned,
        // "(1/1)" for the main and "(3/3)" for the assist treasures.
        EXPECT_EQ(Label(Quillmere::UI::ILTreasureMenuUI::UINAME,
                        std::string("bg/treasures/content/") + title + "Title/titleText"),
                  Util::FormatLocalizationWord(key) + "(" + std::to_string(owned) + "/" +
                      std::to_string(all.size()) + ")");
        auto* grid = ExtensionUtil::FindGo(menu->root->GetTransform(),
                                           std::string("bg/treasures/content/") + title + "Grid");
        ASSERT_NE(grid, nullptr);
        std::size_t cells = 0;
        for (std::size_t i = 0; i < grid->GetTransform().ChildCount(); ++i)
        {
            // Counts shown cells only, as a grid may keep hidden ones. The expected number is that
            // of all treasures of the kind, owned or not.
            cells += grid->GetTransform().GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(cells, all.size()) << title;
    }
    Pictures("treasure-menu-sections",
             [this] { Reopen(Quillmere::UI::ILTreasureMenuUI::UINAME, WindowType::Dialog); });
}

TEST_F(EquipmentWindows, WearingATreasureFillsAnOpenSlotReplacesTheMainOneOrLetsThePlayerPickAnAssistSlot)
{
    using Quillmere::Core::ConditionFacts;
    using Quillmere::UI::ILTreasureDetailUI;
    // The slot conditions count here, and stop counting for the tests after this one.
    struct Conditions
    {
        // Done in a constructor and a destructor so that the undoing also happens when a fatal
        // check leaves the test early.
        Conditions() { Quillmere::Core::ConditionMgr::Instance()->Init(); }
        ~Conditions()
        {
            // The dan comes from a hook shared by the process, so it is emptied together with the
            // manager that reads it.
            ConditionFacts::leagueDan = {};
            Quillmere::Core::ConditionMgr::Destroy();
        }
    } conditions;
    // Each case sets the dan and the worn treasures first and then asks what pressing wear would
    // do with `model`.
    struct Case
    {
        const char* what;
        int dan;  // the sample slots open by league dan: main and two assist slots at 1
        std::vector<std::pair<std::int32_t, std::int32_t>> worn;
        std::int32_t model;
        ILTreasureDetailUI::Wear action;
    };
    // At dan 1, slots 1 to 3 are open. With 1 and 2 taken, treasure 3 goes into slot 3. The single
    // main slot leaves no choice, so a main treasure replaces what is there. With slots 2 and 3
    // both full, the player has to choose. At dan 0 neither kind has a slot.
    const std::vector<Case> cases{
        {"an open assist slot", 1, {{1, 1}, {2, 2}}, 3, ILTreasureDetailUI::Wear::IntoFreeSlot},
        {"the main slot full", 1, {{1, 1}}, 1, ILTreasureDetailUI::Wear::ReplaceMain},
        {"every open assist slot full", 1, {{2, 2}, {3, 3}}, 4, ILTreasureDetailUI::Wear::ChooseAssist},
        {"no assist slot open", 0, {}, 4, ILTreasureDetailUI::Wear::NoSlot},
        {"no main slot open", 0, {}, 1, ILTreasureDetailUI::Wear::NoSlot},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The number is copied into the lambda, so the hook does not depend on the loop's case
        // after the round ends.
        ConditionFacts::leagueDan = [dan = c.dan] { return dan; };
        OwnAllTreasures(c.worn);
        EXPECT_EQ(ILTreasureDetailUI::WearAction(c.model), c.action);
    }

    // Pressed with every open assist slot full, the detail closes and the treasure window offers the
    // open assist slots for that treasure.
    ConditionFacts::leagueDan = [] { return 1; };
    OwnAllTreasures({{2, 2}, {3, 3}});
    dm::tests::lobby::InProcessGateway gateway;
    // Opened before the detail, because this window has to be there to take up the replace state
    // when the detail closes.
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    const auto detailOf = [](Quillmere::UI::BaseWindow& opened)
    {
        if (auto* d = dynamic_cast<ILTreasureDetailUI*>(opened.ILWin.get()))
        {
            d->InitParam(4, 0, false);
        }
    };
    WindowManager::OpenDialog(std::string(ILTreasureDetailUI::UINAME), detailOf);
    h.RunSeconds(0.4);
    auto* detail = Controller<ILTreasureDetailUI>(WindowType::Dialog, ILTreasureDetailUI::UINAME);
    ASSERT_NE(detail, nullptr);
    // The button already says what pressing it will do; with a free slot the action would be
    // another.
    EXPECT_EQ(Label(ILTreasureDetailUI::UINAME, "bg/wearBtn/Label"), "Replace");
    EXPECT_EQ(Label(ILTreasureDetailUI::UINAME, "bg/skillText"),
              Quillmere::UI::ILPowerupSystem::PowerupDescribe(*ILCfgMgr::GetILSkillSeriesCfg(1041), 1));
    Pictures("treasure-detail-replace",
             [&] { Reopen(ILTreasureDetailUI::UINAME, WindowType::Dialog, detailOf); });
    // The pictures closed and opened the dialog, so the controller from before is not used any
    // further.
    detail = Controller<ILTreasureDetailUI>(WindowType::Dialog, ILTreasureDetailUI::UINAME);
    ASSERT_NE(detail, nullptr);
    detail->WearOnClick();
    h.RunSeconds(0.4);
    gateway.Pump();
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 0u)
        << "the slot is picked first";
    EXPECT_EQ(Controller<ILTreasureDetailUI>(WindowType::Dialog, ILTreasureDetailUI::UINAME), nullptr);
    // Holds the treasure to be put in, model 4, until a slot is picked.
    EXPECT_EQ(window->ReplaceModel(), 4);
    for (std::int32_t slot = 1; slot <= 5; ++slot)
    {
        // Slots 4 and 5 are closed at dan 1 and slot 1 is the main one, which leaves 2 and 3.
        EXPECT_EQ(window->ReplaceShown(slot), slot == 2 || slot == 3) << slot;
    }
    Pictures("treasure-window-replace");
}

TEST_F(EquipmentWindows, SkillsReadAsTheirDescriptionAtTheInitialStarAndTheGridsAsCellsUnderTitles)
{
    // Each sample treasure's skill line is its description; a treasure without a skill has none.
    ILTreasureCfg plain = *ILCfgMgr::GetILTreasureCfg(1);
    // Changed on a copy, so the shared table row keeps its skill for the checks below.
    plain.skillID = 0;
    EXPECT_EQ(Quillmere::UI::TreasureCells::SkillText(plain), "");
    for (const auto& [model, series] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1017}, {2, 1001}, {3, 1050}, {4, 1041}})
    {
        const ILTreasureCfg* cfg = ILCfgMgr::GetILTreasureCfg(model);
        ASSERT_NE(cfg, nullptr) << model;
        const std::string text = Quillmere::UI::TreasureCells::SkillText(*cfg);
        // The description is taken at the treasure's initial star, not at the star the player has
        // reached.
        EXPECT_EQ(text, Quillmere::UI::ILPowerupSystem::PowerupDescribe(
                            *ILCfgMgr::GetILSkillSeriesCfg(series), cfg->initialStar))
            << model;
        EXPECT_FALSE(text.empty()) << model;
        // The text has to be words: a series number inside it would mean that the id was written
        // in place of the description.
        EXPECT_EQ(text.find(std::to_string(series)), std::string::npos) << "never the id: " << text;
    }

    OwnAllTreasures({{1, 1}, {2, 2}});
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    // The worn skills are joined by a line break in slot order, 1 before 2; the empty slots add no
    // blank lines.
    EXPECT_EQ(Label(Quillmere::UI::ILTreasureUI::UINAME, "skillText"),
              Quillmere::UI::TreasureCells::SkillText(*ILCfgMgr::GetILTreasureCfg(1)) + "\n" +
                  Quillmere::UI::TreasureCells::SkillText(*ILCfgMgr::GetILTreasureCfg(2)))
        << "the worn treasures' skills, the main one first";
    EXPECT_EQ(Label(Quillmere::UI::ILTreasureUI::UINAME, "treasureInfo/mainTitle"), "Main treasures(1/1)");
    EXPECT_EQ(Label(Quillmere::UI::ILTreasureUI::UINAME, "treasureInfo/viceTitle"), "Assist treasures(3/3)");
    // The slot cell shows the tier's frame and the treasure's icon.
    auto& t = window->root->GetGameObject().GetTransform();
    // Slot 2 holds an assist treasure, so this looks at a filled cell other than the main one.
    auto* icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "slots/slot2/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->GetGameObject().ActiveSelf());
    EXPECT_NE(icon->sprite, nullptr);
}

TEST_F(EquipmentWindows, ATreasureNotOwnedIsGreyOverItsPieceBar)
{
    OwnTreasure("Mine");
    constexpr std::int32_t kPieces = 1011;
    // 20 pieces are needed. 3 of them fill 0.15 of the bar. With 25 the text tells the true number
    // while the bar stops at full.
    struct Case
    {
        std::int32_t held;
        std::string text;
        float fill;
    };
    for (const Case& c : {Case{3, "3/20", 0.15f}, Case{0, "0/20", 0.0f}, Case{25, "25/20", 1.0f}})
    {
        held.items[kPieces] = c.held;
        auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
        ASSERT_NE(window, nullptr);
        // Filled once more after the opening, so the cells show the pieces set for this case.
        window->InitData();
        auto& t = window->root->GetGameObject().GetTransform();
        // No assist treasure is owned: the first cell is one not owned.
        const std::string cell = "treasureInfo/viceGrid/ILTreasureCell/";
        // The cells share one name, so the path leads to the first cell of the grid.
        EXPECT_EQ(Label(Quillmere::UI::ILTreasureUI::UINAME, cell + "progress_bar_bg/Text"), c.text);
        auto* bar =
            ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, cell + "progress_bar_bg/progress_bar");
        ASSERT_NE(bar, nullptr);
        // For 25 of 20 the share itself is 1.25. PieceFill does not cut it, as the last checks
        // show with 1.2, so the limit of 1 is applied on the way to the image.
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill) << c.held;
        auto* icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, cell + "icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->color.r, 0.5f) << "grey while not owned";
        // The owned main treasure serves as the contrast: full colour and no bar in the same
        // window.
        auto* owned = ExtensionUtil::GetComponent<dm::engine::ui::Image>(
            t, "treasureInfo/mainGrid/ILTreasureCell/icon");
        ASSERT_NE(owned, nullptr);
        EXPECT_FLOAT_EQ(owned->color.r, 1.0f);
        EXPECT_FALSE(
            ExtensionUtil::FindGo(t, "treasureInfo/mainGrid/ILTreasureCell/progress_bar_bg")->ActiveSelf());
        // One picture is enough; this case shows a bar that is neither empty nor full.
        if (c.held == 3)
        {
            Pictures("treasure-cells", [window] { window->InitData(); });
        }
        // The window goes away between the cases, so the next one opens with its own number of
        // pieces.
        WindowManager::CloseAllWindows();
        h.RunSeconds(0.4);
    }
    EXPECT_FLOAT_EQ(Quillmere::UI::TreasureCells::PieceFill(12, 10), 1.2f) << "not clamped";
    EXPECT_FLOAT_EQ(Quillmere::UI::TreasureCells::PieceFill(0, 10), 0.0f);
}

TEST(TreasureOrders, TheGridAndTheChooseListRankByTheirOwnRules)
{
    using Quillmere::UI::ILTreasureCacheData;
    using Quillmere::UI::ILTreasureData;
    // A plain test without the fixture, so it binds its own item counts and has to unbind them at
    // the end.
    Held pieces;
    Quillmere::UI::ILHeroNeighbours::Bind(&pieces);
    struct Row
    {
        std::int32_t id, tier, maxLevel, star;  // star 0: not owned
        bool canLvUp;
        std::int32_t piecesItem;
    };
    pieces.items = {{501, 20}, {502, 3}, {503, 9}};
    // The owned rows share item 503, so the number of pieces cannot decide between them. In the
    // choose list they then follow by tier (2), by top star (7) and by the higher id (3 before 1).
    // The rows not owned follow by pieces: 20 for 4, 9 for 6 and 3 for 5.
    const std::vector<Row> rows{
        {1, 2, 5, 1, false, 503},  // owned
        {2, 3, 5, 2, false, 503},  // owned, higher tier
        {3, 2, 5, 3, true, 503},   // owned, star affordable
        {4, 1, 5, 0, false, 501},  // not owned, 20 of 20 pieces: synthesisable
        {5, 3, 5, 0, false, 502},  // not owned, higher tier
        {6, 3, 5, 0, false, 503},  // not owned, same tier, more pieces
        {7, 2, 6, 1, false, 503},  // owned, equal to 1 but a higher id and top star
    };
    // The records point into the first two lists. All three get their full size here and must not
    // grow afterwards, or those pointers would go stale.
    std::vector<ILTreasureCfg> cfgs(rows.size());
    std::vector<ILTreasureData> owned(rows.size());
    std::vector<ILTreasureCacheData> records(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        cfgs[i].ID = rows[i].id;
        cfgs[i].tier = rows[i].tier;
        cfgs[i].maxLevel = rows[i].maxLevel;
        // Item and amount stand at the same place in two lists: 20 pieces of the row's item for
        // each treasure.
        cfgs[i].synthesisItemID = std::vector<std::int32_t>{rows[i].piecesItem};
        cfgs[i].synthesisItemValue = std::vector<std::int32_t>{20};
        owned[i].modelID = rows[i].id;
        owned[i].treasureStarLevel = rows[i].star;
        records[i].treasureCfg = &cfgs[i];
        // Null for a treasure not owned, in step with the flag set next; an order that reads the
        // star must look at one of them first.
        records[i].treasureData = rows[i].star > 0 ? &owned[i] : nullptr;
        records[i].isTreasure = rows[i].star > 0;
        records[i].isCanlvUp = rows[i].canLvUp;
        records[i].maxLevel = rows[i].maxLevel;
    }
    // Sorts pointers to the records by the given rule and gives back the ids. For the grid, 4
    // leads with 20 of 20 pieces. Then come the owned ones: 3 can afford its star, 2 has the
    // higher tier, and 7 and 1 tie up to the id, where the higher goes first. Of the rest, 6 and 5
    // share a tier, and 9 pieces come before 3.
    const auto order = [&records](bool (*first)(const ILTreasureCacheData&, const ILTreasureCacheData&))
    {
        std::vector<const ILTreasureCacheData*> list;
        for (const auto& record : records)
        {
            list.push_back(&record);
        }
        // The rule has to be a strict order, as the sort requires: a record never comes before its
        // equal. Records that a rule left equal would keep the order of the rows.
        std::stable_sort(list.begin(), list.end(), [first](auto* a, auto* b) { return first(*a, *b); });
        std::vector<std::int32_t> ids;
        for (const auto* record : list)
        {
            ids.push_back(record->treasureCfg->ID);
        }
        return ids;
    };
    // Synthesisable first, then owned: affordable star, tier, star, id; then the rest: tier, pieces, id.
    EXPECT_EQ(order(&Quillmere::UI::ILTreasureUI::ComesFirst),
              (std::vector<std::int32_t>{4, 3, 2, 7, 1, 6, 5}));
    // Owned first, then more pieces, tier, top star, id.
    EXPECT_EQ(order(&Quillmere::UI::ILTreasureChooseUI::ComesFirst),
              (std::vector<std::int32_t>{2, 7, 3, 1, 4, 6, 5}));
    // `pieces` ends with this test, so the pointer to it is taken back first.
    Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
}

TEST_F(EquipmentWindows, IntensifyRefusesTheTopStarAndCostsNotHeldWithTheirOwnAlerts)
{
    using Quillmere::UI::ILTreasureDetailUI;
    OwnAllTreasures({});
    // Treasure 1 at star 1 of 10: its next star's cost held exactly, then one short.
    const auto cost = ILTreasureSystem::Instance()->TreasureUpStartCost(1);
    ASSERT_TRUE(cost.has_value());
    ASSERT_FALSE(cost->empty());
    // Starts from nothing, so the refusals depend just on what is put in here.
    held.items.clear();
    for (const auto& entry : *cost)
    {
        held.items[entry.key] = entry.value;
    }
    // An empty answer means no refusal; otherwise it is the key of the alert. Holding exactly the
    // cost is enough.
    EXPECT_EQ(ILTreasureDetailUI::IntensifyRefusal(1), "");
    // One less of a single item is enough to refuse, even with the other costs covered.
    held.items[cost->front().key] -= 1;
    EXPECT_EQ(ILTreasureDetailUI::IntensifyRefusal(1), "PART_UPGRADE_PROMPT_1");
    // Treasure 4 tops out at star 4; one at star 4 has no further cost.
    std::vector<Msg::SubTreasureInfo> top(1);
    top[0].SetTreasureID(904);
    top[0].SetTreasureModelID(4);
    top[0].SetTreasureStarLevel(4);
    // Replaces the whole list, so treasure 4 is now the only one owned. The checks on treasure 2
    // below rely on that.
    ILTreasureSystem::Instance()->InitTreasureList(top);
    EXPECT_EQ(ILTreasureDetailUI::IntensifyRefusal(4), "PART_UPGRADE_PROMPT_2");
    // Treasure 2 is not owned now: its synthesis needs 20 pieces.
    held.items = {{1011, 19}};
    // For a treasure not owned the question is about its pieces: 19 of 20 are refused with an
    // alert of their own, and 20 pass.
    EXPECT_EQ(ILTreasureDetailUI::IntensifyRefusal(2), "TREASURE_UI_23");
    held.items = {{1011, 20}};
    EXPECT_EQ(ILTreasureDetailUI::IntensifyRefusal(2), "");
}

TEST_F(EquipmentWindows, AStoredDefaultPlanNameShowsTranslatedAndAPlayersNameAsTyped)
{
    Quillmere::UI::ILTreasurePlan plan;
    // A default name is stored as the word's key followed by the plan's position. When shown, the
    // key is translated and the number kept.
    plan.treasureName = ILConstCfg::defaultTreasurePlanName() + "2";
    const std::string shown = Quillmere::UI::ILTreasureUI::PlanName(&plan, 2);
    EXPECT_EQ(shown, Util::FormatLocalizationWord(ILConstCfg::defaultTreasurePlanName()) + "2");
    // A 3 on the plan at position 2 does not match, so the whole name counts as typed and is shown
    // unchanged, key included.
    plan.treasureName = ILConstCfg::defaultTreasurePlanName() + "3";
    EXPECT_EQ(Quillmere::UI::ILTreasureUI::PlanName(&plan, 2), plan.treasureName) << "not its own position";
    plan.treasureName = "Raiders";
    EXPECT_EQ(Quillmere::UI::ILTreasureUI::PlanName(&plan, 2), "Raiders");
}

}  // namespace
}  // namespace dm::tests
