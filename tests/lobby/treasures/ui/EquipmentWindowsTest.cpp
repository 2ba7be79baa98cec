#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"
#include "core/util/ExtensionUtil.h"

#include "ui/system/EventTriggerListener.h"
#include "ui/windows/WindowManager.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/parts/ui/ILEquipCells.h"
#include "lobby/parts/ui/ILPartDetailsUI.h"
#include "lobby/parts/ui/ILPartResolveUI.h"
#include "lobby/parts/ui/ILPartUI.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/ui/ILExchangeUI.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILEquipTips.h"
#include "lobby/treasures/ui/ILTreasureCells.h"
#include "lobby/treasures/ui/ILTreasureChooseUI.h"
#include "lobby/treasures/ui/ILTreasureDialogs.h"
#include "lobby/treasures/ui/ILTreasurePlanReNameUI.h"
#include "lobby/treasures/ui/ILTreasureRaidUI.h"
#include "lobby/treasures/ui/ILTreasureUI.h"
#include "lobby/treasures/wiring/ILEquipmentLobby.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/MonsterTemplates.h"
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
constexpr std::int32_t kHatSeat = 3;

class Held : public Quillmere::UI::ILHeroNeighbours
{
public:
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    std::map<std::int32_t, std::int32_t> items;
};

template <class T>
T* Controller(WindowType layer, std::string_view name)
{
    auto* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

class EquipmentWindows : public ::testing::Test
{
protected:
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
        WindowManager::Shutdown();
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        ILTreasureSystem::Release();
        ILPartSystem::Release();
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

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
        WindowManager::OpenWindow(std::string(name));
        h.RunSeconds(0.4);
        return Controller<T>(WindowType::Window, name);
    }
    // Shown again, a window fills its plain texts in the language of the moment.
    void Reopen(std::string_view name, WindowType layer, const Quillmere::UI::WindowCallback& fill = {})
    {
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
        dm::tests::Pictures(h, DM_EQUIP_PICTURES, name, refill);
        if (refill)
        {
            refill();
        }
    }

    LogCapture logs;
    Held held;
    LobbyHarness h;
};

TEST_F(EquipmentWindows, ThePartScreenShowsTheSeatsAndTheUnwornPartsAndChangesOnlyForAStrongerPart)
{
    OwnParts({501, 502, 503}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ShownParts().size(), 2u);
    EXPECT_EQ(Label(Quillmere::UI::ILPartUI::UINAME, "slotGroup/ILPartView3/slotLvText"), "+1");
    // Equal powers never swap a part; a stronger one in the seat is worn.
    EXPECT_TRUE(Quillmere::UI::ILPartUI::AkeyTargets().empty());
    ILPartSystem::Instance()->GetPartInfo(503)->SetPower(40);
    const auto targets = Quillmere::UI::ILPartUI::AkeyTargets();
    ASSERT_EQ(targets.size(), 1u);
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
    OwnParts({501}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    window->SlotOnClick(kHatSeat);
    h.RunSeconds(0.4);
    auto* details = Controller<Quillmere::UI::ILPartDetailsUI>(WindowType::Dialog,
                                                               Quillmere::UI::ILPartDetailsUI::UINAME);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ShownSlotLevel(), 1);
    const auto rows = details->Rows();
    // The base row, then the part's set: two rows, neither reached with one piece worn.
    ASSERT_EQ(rows.size(), 3u);
    // Base 50 plus the level-1 row's 10; level 2's row adds its 20 on top (the rows sum up).
    EXPECT_EQ(rows[0].value, "60");
    EXPECT_EQ(rows[0].change, "+20");
    EXPECT_NE(rows[1].name.find('2'), std::string::npos) << rows[1].name;
    EXPECT_NE(rows[2].name.find('4'), std::string::npos) << rows[2].name;
    EXPECT_EQ(Quillmere::UI::EquipCells::PropertyValue(2, 1250), "12.5%") << "never the integer division";
    // Pictured before the presses below cover it with their dialogs.
    Pictures("part-details",
             [&]
             {
                 // Opened again from its seat, it fills in the language of the moment.
                 WindowManager::CloseDialog(std::string(Quillmere::UI::ILPartDetailsUI::UINAME), false);
                 window->SlotOnClick(kHatSeat);
                 h.RunSeconds(0.4);
                 details = Controller<Quillmere::UI::ILPartDetailsUI>(WindowType::Dialog,
                                                                      Quillmere::UI::ILPartDetailsUI::UINAME);
             });
    // Short of the drawing material: refused with the alert, nothing sent.
    dm::tests::lobby::InProcessGateway gateway;
    details->IntensifyOnClick();
    gateway.Pump();
    h.RunFrames(2);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr);
    // Short of gold alone: the gold purchase, still nothing sent.
    held.items[1010] = 10;
    details->IntensifyOnClick();
    gateway.Pump();
    h.RunSeconds(0.4);
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRolePartSlotUpgradeRequest), 0u);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::Dialog, "Common/ILExchangeResourceUI"),
              nullptr);
    std::int32_t needed = 0;
    // The exchange button asks for the level's drawing material, the last of its costs of that type.
    EXPECT_EQ(Quillmere::UI::ILPartDetailsUI::DrawingItemOf({{85, 100}, {1010, 3}, {1002, 1}}, needed), 1010);
    EXPECT_EQ(needed, 3);
    EXPECT_EQ(Quillmere::UI::ILPartDetailsUI::DrawingItemOf({{85, 100}}, needed), 0);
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
    EXPECT_EQ(dialog->Selected(), (std::vector<std::int64_t>{502, 503}));
    ASSERT_EQ(dialog->Yield().size(), 1u);
    EXPECT_EQ(dialog->Yield()[0], (Quillmere::UI::IntIntKeyValue{1001, 20}));
    // The yield's names are plain texts: selected off and on again, they are filled in each language.
    Pictures("part-resolve",
             [dialog]
             {
                 dialog->SelectByQua(2);
                 dialog->SelectByQua(2);
             });
    dialog->SelectByQua(2);
    EXPECT_TRUE(dialog->Selected().empty());
    // Closing clears the selection and closes once.
    dialog->OnPartClick(502);
    dialog->CloseClick();
    h.RunSeconds(0.4);
    EXPECT_TRUE(dialog->Selected().empty());
}

TEST_F(EquipmentWindows, APlanNameWithMarkupIsShownAsTheCharactersItIs)
{
    OwnTreasure("<color=red>x</color>");
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto* tab = ExtensionUtil::GetText(window->root->GetGameObject().GetTransform(), "plans/plan1/Label");
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->supportRichText);
    EXPECT_EQ(tab->text, "<color=red>x</color>");
    EXPECT_EQ(Quillmere::UI::ILTreasureUI::PlanName(nullptr, 2).back(), '2');
    Pictures("treasure-window", [window] { window->InitData(); });
}

TEST_F(EquipmentWindows, TheChooseDialogOffersTheUnwornTreasuresOfTheSlotsKind)
{
    OwnTreasure("Mine");
    // The one treasure is worn by nothing yet: the plan holds no slot.
    const auto candidates = Quillmere::UI::ILTreasureChooseUI::Candidates(1);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0]->treasureCfg->ID, 1);
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    window->TreasureSlotOnClick(1);
    h.RunSeconds(0.4);
    auto* choose = Controller<Quillmere::UI::ILTreasureChooseUI>(WindowType::Dialog,
                                                                 Quillmere::UI::ILTreasureChooseUI::UINAME);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->SelectedModel(), 1);
    Pictures("treasure-choose");
}

TEST_F(EquipmentWindows, TheRaidLightsTheThresholdTheBestDamageReached)
{
    std::vector<ILTreasureRaidRewardCfg> rows(3);
    rows[0].damage = 1000;
    rows[1].damage = 5000;
    rows[2].damage = 20000;
    const std::vector<const ILTreasureRaidRewardCfg*> list{&rows[0], &rows[1], &rows[2]};
    struct Case
    {
        std::int64_t best;
        std::size_t lit;
    };
    for (const Case c : {Case{0, 0}, Case{7000, 1}, Case{25000, 2}})
    {
        EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::ReachedIndex(list, c.best), c.lit) << c.best;
    }
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::RangeText(list, 1), "5,000 - 19,999");
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::RangeText(list, 2), "20,000 - ");
    ILTreasureRaidSystem::Instance()->Init();
    // The last group of the sample's raid monsters holds the slime king, a boss: it stands in the window.
    dm::tests::MonsterTemplates models(h);
    EXPECT_EQ(Quillmere::UI::ILTreasureRaidUI::BossMonster(), 2);
    auto* raid = OpenWindow<Quillmere::UI::ILTreasureRaidUI>(Quillmere::UI::ILTreasureRaidUI::UINAME);
    ASSERT_NE(raid, nullptr);
    ASSERT_NE(raid->MonsterView(), nullptr);
    EXPECT_EQ(raid->MonsterView()->ModelID(), 2);
    EXPECT_NE(raid->MonsterView()->GetModelTransf(), nullptr);
    Pictures("treasure-raid",
             [this] { Reopen(Quillmere::UI::ILTreasureRaidUI::UINAME, WindowType::Window); });
    ILTreasureRaidSystem::Release();
}

TEST_F(EquipmentWindows, AGrantedRaidFightGoesToTheBattleAndItsDamageIsReportedThenTheResultLeavesIt)
{
    using Quillmere::Protocol::ILMessageID;
    using Quillmere::UI::ILRaidBattleStart;
    using Quillmere::UI::ILTreasureRaidBattle;
    dm::tests::lobby::InProcessGateway gateway;
    ILTreasureRaidSystem::Instance()->Init();
    ILTreasureRaidBattle::Install();
    std::vector<ILRaidBattleStart> started;
    int left = 0;
    ILTreasureRaidBattle::SetStarter(
        [&started](const ILRaidBattleStart& start)
        {
            started.push_back({start.matchType, start.battleRoomId, nullptr});
            return true;
        });
    ILTreasureRaidBattle::SetLeaver([&left] { ++left; });

    Msg::GCxTreasureZoneFightResponse fight;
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
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest), sent));
    EXPECT_EQ(sent.Damage(), 12345);
    Msg::GCxTreasureZoneFinishResponse finished;
    finished.SetFightTimes(2);
    finished.SetMaxDamage(12345);
    finished.SetLastFightDamage(12345);
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest),
                   ILMessageID::GCxTreasureZoneFinishResponse, finished);
    h.RunSeconds(0.4);
    auto* result = Controller<Quillmere::UI::ILTreasureRaidResultUI>(
        WindowType::Dialog, Quillmere::UI::ILTreasureRaidResultUI::UINAME);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ILTreasureRaidSystem::Instance()->GetFightNum(), 2);
    Pictures("treasure-raid-result", [result] { result->SetUI({}, 12345); });
    result->OkOnClick();
    h.RunSeconds(0.4);
    EXPECT_EQ(left, 1) << "closing the result leaves the battle once";
    ILTreasureRaidBattle::Uninstall();
    ILTreasureRaidBattle::SetStarter({});
    ILTreasureRaidBattle::SetLeaver({});
    ILTreasureRaidSystem::Release();
}

TEST(TipPlacement, StandsBesideThePointTowardsTheCentreInsideTheCanvas)
{
    namespace TipPlacement = Quillmere::UI::TipPlacement;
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
        const auto placed = TipPlacement::Place(c.x, c.y, c.height, 540, c.width);
        EXPECT_FLOAT_EQ(placed.x, c.placedX) << c.what;
        EXPECT_FLOAT_EQ(placed.y, c.placedTop) << c.what;
    }
}

TEST_F(EquipmentWindows, APartItemsTipListsItsPropertiesBesideThePressedCell)
{
    OwnParts({501, 502}, 501);
    auto* window = OpenWindow<Quillmere::UI::ILPartUI>(Quillmere::UI::ILPartUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto* cell = window->root->GetGameObject().GetTransform().Find("slotGroup/ILPartView1");
    ASSERT_NE(cell, nullptr);
    // The part's item is the one of the part type linked to model 1.
    std::int32_t partItem = 0;
    for (const ILItemCfg* row : ILCfgMgr::GetILItemCfgList())
    {
        if (row->type == ILConstCfg::partType() && row->linkId == kHat)
        {
            partItem = row->ID;
        }
    }
    if (partItem == 0)
    {
        GTEST_SKIP() << "the sample items hold no part item";
    }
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
    EXPECT_NEAR(tip->BoxPosition().x, -700.0f + 392.0f, 1.0f)
        << "a cell left of the centre opens its tip to the right";
    auto* rect = cell->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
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
    EXPECT_EQ(Quillmere::Tool::ILUtil::TipsWindowOf(kLanternPiece),
              Quillmere::UI::ILTreasureDebrisTipsUI::UINAME);
    Quillmere::Tool::ILUtil::RegisterTips(cell->GetGameObject(), kLanternPiece);
    Quillmere::UI::EventTriggerListener::Get(cell->GetGameObject()).onClick(cell->GetGameObject());
    h.RunSeconds(0.4);
    auto* tip = Controller<Quillmere::UI::ILTreasureDebrisTipsUI>(
        WindowType::TopDialog, Quillmere::UI::ILTreasureDebrisTipsUI::UINAME);
    ASSERT_NE(tip, nullptr);
    // The lantern's base row and head (2), the skill's two cells, its one PvE row.
    EXPECT_EQ(tip->CellCount(), 5);
    auto* rect = cell->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    // Plain texts are set in the language shown: fill again in each.
    Pictures("treasure-piece-tip", [&] { tip->SetTip(rect, kLanternPiece); });
    // A piece no treasure lists leaves the tip as it was.
    tip->SetTip(nullptr, 1012);
    EXPECT_EQ(tip->CellCount(), 5);

    // The treasure itself opens the treasure's own tip.
    constexpr std::int32_t kLantern = 1009;
    EXPECT_EQ(Quillmere::Tool::ILUtil::TipsWindowOf(kLantern), Quillmere::UI::ILTreasureTipsUI::UINAME);
    Quillmere::Tool::ILUtil::RegisterTips(cell->GetGameObject(), kLantern);
    Quillmere::UI::EventTriggerListener::Get(cell->GetGameObject()).onClick(cell->GetGameObject());
    h.RunSeconds(0.4);
    auto* treasureTip = Controller<Quillmere::UI::ILTreasureTipsUI>(WindowType::TopDialog,
                                                                    Quillmere::UI::ILTreasureTipsUI::UINAME);
    ASSERT_NE(treasureTip, nullptr);
    Pictures("treasure-tip", [&] { treasureTip->SetTip(rect, kLantern); });
    // The PvE line's share keeps its float form; a flat value stays whole.
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(2, 250), "+2.5%");
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(2, 1234), "+12.34%");
    EXPECT_EQ(Quillmere::UI::ILTreasureTipsUI::PveValue(ILConstCfg::property_cal_abs(), 250), "+250");
}

TEST_F(EquipmentWindows, ATreasuresDetailCostsItsNextStepAndWearsItIntoAnOpenSlot)
{
    OwnTreasure("Mine");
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
    EXPECT_EQ(Quillmere::UI::ILTreasureDetailUI::SlotOf(1), 0);
    EXPECT_NE(Quillmere::UI::ILTreasureDetailUI::FreeSlotFor(1), 0) << "an open slot of its kind";
    Pictures("treasure-detail",
             [&] { Reopen(Quillmere::UI::ILTreasureDetailUI::UINAME, WindowType::Dialog, detailOf); });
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
                d->InitParam(1);
            }
        });
    h.RunSeconds(0.4);
    EXPECT_EQ(Label(Quillmere::UI::ILTreasureWearDetailUI::UINAME, "bg/name"), "Lantern");
    Pictures("treasure-wear-detail");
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
    EXPECT_FALSE(field->textComponent->supportRichText);
    Pictures("treasure-plan-rename");
    field->SetText(std::string(10'000, 'a'));
    // Each press alerts again, in the language of the moment, once the last alert has gone.
    Pictures("alert-name-too-long",
             [&]
             {
                 h.RunSeconds(3);
                 dialog->ConfirmOnClick();
                 h.RunFrames(2);
             });
    gateway.Pump();
    h.RunFrames(2);
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 0u);
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr);
    EXPECT_EQ(ILTreasureSystem::Instance()->GetPlanData(70)->treasureName, "Mine") << "nothing changed";
    // The server judges markup; the client sends it as typed.
    field->SetText("<b>x");
    ASSERT_EQ(field->GetText(), "<b>x");
    ASSERT_EQ(ILTreasureSystem::CheckPlanName(field->GetText(), "Mine"), "");
    dialog->ConfirmOnClick();
    gateway.Pump();
    EXPECT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 1u);
}

TEST_F(EquipmentWindows, ARewardForAnOwnedTreasureTakesTheServersStarThroughTheLobbysRewardRoad)
{
    OwnTreasure("Mine");
    Quillmere::UI::ILEquipmentLobby::Install();
    Msg::SubRewards rewards;
    Msg::SubTreasureInfo raised;
    raised.SetTreasureID(900);
    raised.SetTreasureModelID(1);
    raised.SetTreasureStarLevel(5);
    rewards.Treasures().push_back(std::move(raised));
    Quillmere::UI::ILItemSystem::Instance()->ReciveDropItem(&rewards);
    EXPECT_EQ(ILTreasureSystem::Instance()->IsHave(1)->treasureStarLevel, 5) << "from 2 to the sent 5, not 3";
    Quillmere::UI::ILEquipmentLobby::Uninstall();
    Quillmere::UI::ILHeroNeighbours::Bind(&held);
    Quillmere::UI::ILItemSystem::Release();
}

TEST_F(EquipmentWindows, TheJumpsOfPartsTreasuresTheCollectionAndTheRaidOpenTheirWindows)
{
    ILTreasureRaidSystem::Instance()->Init();
    struct Case
    {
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
        EXPECT_TRUE(system->LocateTo(c.jump, {}));
        h.RunSeconds(0.4);
        auto* window = WindowManager::GetWindowCacheByName(c.layer, std::string(c.window));
        EXPECT_EQ(window != nullptr && window->Active(), c.opens);
        WindowManager::CloseAllWindows();
        WindowManager::CloseAllDialogs();
        h.RunSeconds(0.4);
    }
    ILTreasureRaidSystem::Release();
}

TEST(TreasureStars, FillTheIconsRoundByRoundAndAllOfTheHighestAtTheTop)
{
    using Quillmere::UI::TreasureCells::StarSprites;
    const std::string e = "stars01";
    const std::string one = "stars02";
    const std::string two = "stars03";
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
    EXPECT_TRUE(StarSprites(1, 10, 5, 2).empty()) << "below the initial star";
    EXPECT_EQ(StarSprites(1, 10, 0, 1).size(), 1u) << "at least one icon";
}

TEST_F(EquipmentWindows, TheReplaceStatePutsInThePayloadsTreasureIntoTheChosenAssistSlot)
{
    OwnTreasure("Mine");
    dm::tests::lobby::InProcessGateway gateway;
    auto* window = OpenWindow<Quillmere::UI::ILTreasureUI>(Quillmere::UI::ILTreasureUI::UINAME);
    ASSERT_NE(window, nullptr);
    using Quillmere::Core::EventsManager;
    EventsManager::Publish(Quillmere::UI::ILTreasureUI::REPLACE_STATE,
                           std::vector<std::any>{true, std::int32_t{99}});
    EXPECT_EQ(window->ReplaceModel(), 0) << "a treasure not owned is no payload";
    EventsManager::Publish(Quillmere::UI::ILTreasureUI::REPLACE_STATE,
                           std::vector<std::any>{true, std::int32_t{1}});
    EXPECT_EQ(window->ReplaceModel(), 1);
    // Every assist slot is open here; the main slot never shows a button.
    for (std::int32_t slot = 1; slot <= 5; ++slot)
    {
        EXPECT_EQ(window->ReplaceShown(slot), slot != 1) << slot;
    }
    window->TreasureSlotReplaceOnClick(4);
    gateway.Pump();
    ASSERT_EQ(gateway.CountOf(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), 1u);
    Msg::GCxRoleOperationTreasurePlanRequest sent;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway.Last(Quillmere::Protocol::ILMessageID::GCxRoleOperationTreasurePlanRequest), sent));
    ASSERT_NE(sent.ChangeTreasure(), nullptr);
    EXPECT_EQ(sent.ChangeTreasure()->TreasureIndex(), 4);
    EXPECT_EQ(sent.ChangeTreasure()->TreasureModelId(), 1);
    EXPECT_EQ(window->ReplaceModel(), 0) << "the state ends with the request";
}

}  // namespace
}  // namespace dm::tests
