/*
 * Runs the dialog that picks a treasure for one slot. InitParam stores the slot, takes the sorted
 * candidates once and clears the pick; Fill draws the grid, skill text and buttons from list_ and
 * selected_, and a click on a cell changes selected_ and draws again. Wearing sends the pick for
 * the stored slot and closes the dialog on the reply. With no candidates, the wear button gives
 * way to two buttons that close the dialog and jump elsewhere.
 */
#include "lobby/treasures/ui/ILTreasureChooseUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILTreasureCells.h"

#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace
{

// Module jumps: the treasure raid and the lotto.
const std::vector<int> kRaidJump{1, 35, 0};
const std::vector<int> kLottoJump{1, 6, 0};

}  // namespace

void ILTreasureChooseUI::OnSubscribe(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureChooseUI::CloseOnClick>(this)},
                {wearBtn.Get(), Click::Bind<&ILTreasureChooseUI::WearOnClick>(this)},
                {raidBtn.Get(), Click::Bind<&ILTreasureChooseUI::RaidOnClick>(this)},
                {lottoBtn.Get(), Click::Bind<&ILTreasureChooseUI::LottoOnClick>(this)}},
               on);
}

// Compares key by key, the larger first: owned, held pieces, tier, MaxLevel(), then ID. Of two
// unowned treasures, one with 8 pieces precedes one with 3 even at a lower tier. Equal records
// answer false both ways, as stable_sort requires. Both records need their treasureCfg, which
// Ordered ensures by filtering first.
bool ILTreasureChooseUI::ComesFirst(const ILTreasureCacheData& a, const ILTreasureCacheData& b)
{
    if (a.IsTreasure() != b.IsTreasure())
    {
        return a.IsTreasure();
    }
    const auto pieces = [](const ILTreasureCacheData& record)
    { return EquipCells::Held(ArrayAt(record.treasureCfg->synthesisItemID, 0)); };
    if (const std::int32_t pa = pieces(a), pb = pieces(b); pa != pb)
    {
        return pa > pb;
    }
    if (a.treasureCfg->tier != b.treasureCfg->tier)
    {
        return a.treasureCfg->tier > b.treasureCfg->tier;
    }
    if (a.MaxLevel() != b.MaxLevel())
    {
        return a.MaxLevel() > b.MaxLevel();
    }
    return a.treasureCfg->ID > b.treasureCfg->ID;
}

std::vector<ILTreasureCacheData*> ILTreasureChooseUI::Candidates(std::int32_t slot)
{
    return TreasureCells::Ordered(ILTreasureSystem::Instance()->GetAllCanWearTreasureCacheListInfoByType(
                                      TreasureCells::KindOfSlot(slot)),
                                  &ComesFirst);
}

void ILTreasureChooseUI::InitParam(std::int32_t slot)
{
    slot_ = slot;
    list_ = Candidates(slot);
    // Every opening starts with nothing picked.
    selected_ = 0;
    Fill();
}

void ILTreasureChooseUI::Fill()
{
    const auto shown = EquipCells::Grid(grid.Get(), TreasureCells::CELL_TEMPLATE, list_.size(), cells_);
    // Stays empty while nothing is picked, which clears the text left by an earlier pick.
    std::string skill;
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        TreasureCells::Show(*shown[i], *list_[i]);
        const std::int32_t model = list_[i]->treasureCfg->ID;
        // Has to follow Show, which hides "selectFrame" on the cell it fills.
        EquipCells::ShowChild(*shown[i], "selectFrame", model == selected_);
        EquipCells::OnClick(*shown[i], [this, model] { SelectOnClick(model); });
        if (model == selected_)
        {
            skill = TreasureCells::SkillText(*list_[i]->treasureCfg);
        }
    }
    WindowText::SetRaw(skillText.Get(), skill);
    MonoUtils::SetActive(emptyTip.Get(), list_.empty());
    if (auto* button = wearBtn.Get())
    {
        button->GetGameObject().SetActive(!list_.empty());
    }
    for (auto* button : {raidBtn.Get(), lottoBtn.Get()})
    {
        if (button != nullptr)
        {
            button->GetGameObject().SetActive(list_.empty());
        }
    }
}

void ILTreasureChooseUI::SelectOnClick(std::int32_t modelId)
{
    selected_ = modelId;
    Fill();
}

void ILTreasureChooseUI::WearOnClick()
{
    auto treasures = ILTreasureSystem::Instance();
    const std::int64_t plan = treasures->NowUseScheme();
    // The list may hold treasures the player does not own, so a pick alone is not enough: IsHave
    // must find it too.
    if (selected_ == 0 || treasures->IsHave(selected_) == nullptr)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_6"), Quillmere::Define::AlertType::Top);
        return;
    }
    // A plan id of 0 ends here without a request or a message.
    if (plan == 0)
    {
        return;
    }
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(
        ILOperationType::Amend, plan, ILTreasureSlot{slot_, selected_}, std::nullopt, 0,
        []
        {
            // The reply captures nothing from the window, so it does not touch a dialog destroyed
            // in the meantime; it goes through UINAME instead.
            if (WindowText::Open<ILTreasureChooseUI>(UINAME, WindowType::Dialog) != nullptr)
            {
                WindowManager::CloseDialog(std::string(UINAME), true);
            }
        });
}

void ILTreasureChooseUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILTreasureChooseUI::RaidOnClick()
{
    CloseOnClick();
    GotoMgr::Instance()->Goto(kRaidJump);
}

void ILTreasureChooseUI::LottoOnClick()
{
    CloseOnClick();
    GotoMgr::Instance()->Goto(kLottoJump);
}

void ILTreasureChooseUI::Destroy()
{
    // The list holds plain pointers, so clearing it frees no records. The base teardown runs last,
    // after this class has let go of its cells and records.
    cells_.clear();
    list_.clear();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
