/*
 * Shows the skill catalogue as rows of icon cells beside a detail panel for the selected skill.
 * Fill copies the system's entry pointers into a sorted list, and each shown cell remembers its
 * position in that list. A click travels from the cell to ClickCell, which settles the new mark,
 * and on to Select, which redraws the detail. Positions are the only link between cells, selection
 * and entries, so the list and the cells must be refilled together. Row objects are kept and
 * reused until Destroy.
 */
#include "lobby/heroes/ui/ILPowerupUI.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "net/connection/ILGameNetwork.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/heroes/ILPowerupData.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

namespace
{

// The item that stands for a skill series: of the skill kind, linked to the series.
const ILItemCfg* SeriesItem(std::int32_t seriesId)
{
    // Scans the item table in order and returns the first match, or null when no item links to the
    // series.
    for (const ILItemCfg* item : ILCfgMgr::GetILItemCfgList())
    {
        if (item->type == ILConstCfg::skillType() && item->linkId == seriesId)
        {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

void ILPowerupView::Init(dm::engine::scene::GameObject& cell, ILPowerupUI& window)
{
    // A raw pointer is enough because the window owns the row that holds this view.
    window_ = &window;
    viewgo = &cell;
    skillview.Init(cell.GetTransform());
    BindLayout(&cell);
    ExtensionUtil::AddClickEvent(&cell, Click::Bind<&ILPowerupView::OnClickSkill>(this));
}

void ILPowerupView::SetData(const ILPowerupData& entry, int index, bool selected)
{
    // The position is what a click reports back to the window, and it holds only until the next
    // Fill reorders the list.
    _dataindex = index;
    skillview.SetSkill(entry.cfg);
    HeroText::SetKey(sname.Get(), entry.cfg->nameKey);
    SetSelect(selected);
    MonoUtils::SetActive(point.Get(), entry.isNew);
    MonoUtils::SetActive(lockimg.Get(), !entry.unlock);
}

void ILPowerupView::SetShow(bool shown)
{
    MonoUtils::SetActive(viewgo.Get(), shown);
}

void ILPowerupView::SetSelect(bool selected)
{
    MonoUtils::SetActive(selectf.Get(), selected);
}

void ILPowerupView::OnClickSkill()
{
    // The cell lights itself, because Select only turns off the highlight of the previous cell.
    SetSelect(true);
    if (window_ != nullptr)
    {
        window_->ClickCell(_dataindex);
    }
    // The mark is hidden here because ClickCell does not refill the cells.
    MonoUtils::SetActive(point.Get(), false);
}

void ILPowerupView::Destroy()
{
    if (auto* go = viewgo.Get())
    {
        // The handler is bound to this view and can be removed only while viewgo is still known,
        // so this comes before the reset.
        ExtensionUtil::RemoveClickEvent(go, Click::Bind<&ILPowerupView::OnClickSkill>(this));
    }
    *this = ILPowerupView{};
}

void ILPowerupGroupView::Init(dm::engine::scene::GameObject& row, ILPowerupUI& window)
{
    go = &row;
    for (int i = 0; i < ICON_COUNT; ++i)
    {
        // Cells are found by child name, counting from cell0; a missing child leaves its view
        // without a bound object.
        if (auto* cell = row.GetTransform().Find("cell" + std::to_string(i)))
        {
            _iconviews[static_cast<std::size_t>(i)].Init(cell->GetGameObject(), window);
        }
    }
}

void ILPowerupGroupView::Destroy()
{
    for (auto& view : _iconviews)
    {
        view.Destroy();
    }
    go = {};
}

void ILPowerupUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILPowerupUINodes>(win, *this);
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    if (auto* selected = t.Find("sinfo/selskill"))
    {
        selSkillView.Init(*selected);
    }
}

void ILPowerupUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILPowerupUI::ClickClose>(this)},
                {unlockbtn.Get(), Click::Bind<&ILPowerupUI::ClickUnlock>(this)}},
               on);
}

void ILPowerupUI::Enter()
{
    ILHookedWindow::Enter();
    // Hiding leaves the index at -1, so it is set before Fill to open on the first entry.
    _curSelIndex = 0;
    Fill();
}

void ILPowerupUI::Refresh()
{
    ILHookedWindow::Refresh();
    // The selected position is kept, so the detail is redrawn for whichever entry now stands
    // there.
    Fill();
}

void ILPowerupUI::Fill()
{
    const auto& offered = ILPowerupSystem::Instance()->GetAllSelectionPowerupList();
    pdatalist.assign(offered.begin(), offered.end());
    // Unlocked entries come first, then lower ids: unlocked 7, locked 1 and unlocked 3 become 3,
    // 7, 1. Every entry needs a cfg, which is read here without a check.
    std::sort(pdatalist.begin(), pdatalist.end(),
              [](const ILPowerupData* a, const ILPowerupData* b)
              { return a->unlock != b->unlock ? a->unlock : a->cfg->ID < b->cfg->ID; });
    const int count = static_cast<int>(pdatalist.size());
    // Rounds up so that a partly filled row counts. At four icons a row, nine entries would take 2
    // + 1 = 3 rows, and the last would show only its first cell, k = 8.
    loopItemCount =
        count / ILPowerupGroupView::ICON_COUNT + (count % ILPowerupGroupView::ICON_COUNT != 0 ? 1 : 0);
    for (int r = 0; r < loopItemCount; ++r)
    {
        if (r >= static_cast<int>(characterviews.size()))
        {
            auto* made = HeroText::Instantiate(ROW_TEMPLATE, rowsParent.Get());
            if (made == nullptr)
            {
                break;
            }
            made->SetName("item_" + std::to_string(r));
            // Held by pointer so that the views stay at the same address when the list of rows
            // grows; their click handlers are bound to that address.
            auto view = std::make_unique<ILPowerupGroupView>();
            view->Init(*made, *this);
            characterviews.push_back(std::move(view));
        }
        auto& row = *characterviews[static_cast<std::size_t>(r)];
        MonoUtils::SetActive(row.go.Get(), true);
        for (int i = 0; i < ILPowerupGroupView::ICON_COUNT; ++i)
        {
            const int k = r * ILPowerupGroupView::ICON_COUNT + i;
            auto& cell = row._iconviews[static_cast<std::size_t>(i)];
            cell.SetShow(k < count);
            if (k < count)
            {
                cell.SetData(*pdatalist[static_cast<std::size_t>(k)], k, k == _curSelIndex);
            }
        }
    }
    // Rows left over from a longer list are hidden, not destroyed, and a later Fill can show them
    // again.
    for (std::size_t r = static_cast<std::size_t>(loopItemCount); r < characterviews.size(); ++r)
    {
        MonoUtils::SetActive(characterviews[r]->go.Get(), false);
    }
    Quillmere::Core::EventsManager::Publish("GUIDE_CHANGED_TARGET_EVNET");
    // Forced because the index equals _curSelIndex already, and Select would otherwise return
    // without drawing the detail.
    Select(_curSelIndex, true);
}

ILPowerupView* ILPowerupUI::CellOf(int index)
{
    const int row = index / ILPowerupGroupView::ICON_COUNT;
    // The sign is tested on its own because -1 divided by a row size above one truncates to row 0
    // and would pass the row check.
    if (index < 0 || row >= static_cast<int>(characterviews.size()))
    {
        return nullptr;
    }
    return &characterviews[static_cast<std::size_t>(row)]
                ->_iconviews[static_cast<std::size_t>(index % ILPowerupGroupView::ICON_COUNT)];
}

void ILPowerupUI::ClickCell(int index)
{
    if (index < 0 || index >= static_cast<int>(pdatalist.size()))
    {
        return;
    }
    ILPowerupData& entry = *pdatalist[static_cast<std::size_t>(index)];
    // An entry not marked new skips this block, so clicking it sends no read request. A series
    // with no linked item sends none either.
    if (entry.isNew)
    {
        ILPowerupSystem::ClearNew(entry);
        if (const ILSkillSeriesCfg* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(entry.cfg->ID))
        {
            if (const ILItemCfg* item = SeriesItem(series->ID))
            {
                Com::Quillmere::Drakmoor2::Protocol::Msg::GCxSetItemReadRequest request;
                request.ItemID().push_back(item->ID);
                Quillmere::Protocol::ILGameNetwork::SendMsg(
                    Quillmere::Protocol::ILMessageID::GCxSetItemReadRequest, request);
            }
        }
        else
        {
            BDebug::LogError("物品表找不到该技能-ID：" + std::to_string(entry.cfg->ID));
        }
    }
    Select(index, false);
}

void ILPowerupUI::Select(int index, bool force)
{
    if (index == _curSelIndex && !force)
    {
        return;
    }
    _curSelIndex = index;
    // -1 means that nothing was selected before. Only the old highlight is cleared here; the new
    // one comes from the clicked cell or from Fill.
    if (_lastSelIndex != -1 && _lastSelIndex != index)
    {
        if (ILPowerupView* last = CellOf(_lastSelIndex))
        {
            last->SetSelect(false);
        }
    }
    _lastSelIndex = index;
    // An empty catalogue shows an empty detail.
    const bool has = index >= 0 && index < static_cast<int>(pdatalist.size());
    // Hidden before the early returns below, so that an empty selection, an unlocked skill or a
    // missing condition leaves no unlock panel from the previous skill.
    MonoUtils::SetActive(unlock.Get(), false);
    if (!has)
    {
        HeroText::SetRaw(pname.Get(), "");
        HeroText::SetRaw(pdescribe.Get(), "");
        selSkillView.SetSkill(nullptr);
        return;
    }
    const ILPowerupData& entry = *pdatalist[static_cast<std::size_t>(index)];
    const ILSkillSeriesCfg* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(entry.cfg->ID);
    selSkillView.SetSkill(entry.cfg);
    HeroText::SetKey(pname.Get(), entry.cfg->nameKey);
    HeroText::SetRaw(pdescribe.Get(), ILPowerupSystem::PowerupDescribe(*entry.cfg));
    if (entry.unlock)
    {
        return;
    }
    // A locked skill is expected to have at least one condition; without one there is nothing to
    // explain, so the error is logged and the panel stays hidden.
    if (series == nullptr || !series->condition || series->condition->empty())
    {
        BDebug::LogError("技能Condition参数错误：无条件但未解锁");
        return;
    }
    std::string lines;
    for (const auto& condition : *series->condition)
    {
        // A condition without a tip adds no line, and each tip ends with its own line break.
        if (const auto tip = Quillmere::Core::ConditionMgr::Instance()->GetConditionSuccessTip(condition))
        {
            lines += *tip + "\n";
        }
    }
    HeroText::SetRaw(unlocktext.Get(), lines);
    MonoUtils::SetActive(unlock.Get(), true);
}

void ILPowerupUI::ClickUnlock()
{
    // The index can be -1 after Hiding, or 0 while the list is empty, so it is checked before use.
    if (_curSelIndex < 0 || _curSelIndex >= static_cast<int>(pdatalist.size()))
    {
        return;
    }
    const auto* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(
        pdatalist[static_cast<std::size_t>(_curSelIndex)]->cfg->ID);
    // A skill without an unlock target makes the button do nothing.
    if (series != nullptr && series->goToUnlock && !series->goToUnlock->empty())
    {
        GotoMgr::Instance()->Goto(*series->goToUnlock);
    }
}

void ILPowerupUI::ClickClose()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILPowerupUI::Hiding()
{
    // The entries belong to the powerup system, so the pointers are dropped while the window is
    // hidden; Enter fetches them again. The rows stay for reuse.
    pdatalist.clear();
    _curSelIndex = -1;
    _lastSelIndex = -1;
    ILHookedWindow::Hiding();
}

void ILPowerupUI::Destroy()
{
    // Each row removes its click handlers first, because clearing the list frees the views they
    // are bound to.
    for (auto& row : characterviews)
    {
        row->Destroy();
    }
    characterviews.clear();
    selSkillView.Cleanup();
    pdatalist.clear();
    _curSelIndex = -1;
    _lastSelIndex = -1;
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
