/*
 * Shows where an item can be obtained, as a list of rows that each lead to another place in the
 * game. SetUI stores the jump parameters and fills one row per hint, giving the row its position;
 * a click hands that position back to the dialog, which uses it to pick the parameters for
 * GotoMgr. Rows are kept and reused between calls, so hints and jumps must stay in the same order.
 */
#include "lobby/shop/ui/ILObtainResourceUI.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/shop/inventory/ILItemSystem.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kRowPanel = "Common/ILObtainResourceView";

}  // namespace

void ILObtainResourceView::Init(dm::engine::scene::GameObject& row, std::function<void(int)> clickHandler)
{
    // The handler and root are stored before the click is hooked, so a click finds the row
    // complete.
    _root = &row;
    _clickHandler = std::move(clickHandler);
    BindLayout(&row);
    ExtensionUtil::AddClickEvent(tobtn.Get(), Click::Bind<&ILObtainResourceView::ClickToBtnHandler>(this));
}

void ILObtainResourceView::SetData(std::string_view text, int index)
{
    _index = index;
    WindowText::SetRaw(desp.Get(), Util::FormatLocalizationWord(text));
}

void ILObtainResourceView::SetShow(bool show)
{
    if (auto* row = _root.Get())
    {
        row->SetActive(show);
    }
}

void ILObtainResourceView::ClickToBtnHandler()
{
    if (_clickHandler)
    {
        _clickHandler(_index);
    }
}

void ILObtainResourceView::Destroy()
{
    // Dropping the handler first means a late click does nothing. The click is removed with the
    // same method and object that Init bound, so the row must still be alive here.
    _clickHandler = nullptr;
    ExtensionUtil::RemoveClickEvent(tobtn.Get(), Click::Bind<&ILObtainResourceView::ClickToBtnHandler>(this));
    _root = nullptr;
}

void ILObtainResourceUI::Init(BaseWindowPtr win)
{
    InitBound<ILObtainResourceUINodes>(win, *this);
    if (itemCell)
    {
        itemview.Init(*itemCell);
    }
}

void ILObtainResourceUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILObtainResourceUI::ClickExitBtnHandler>(this)}}, on);
}

void ILObtainResourceUI::SetUI(std::int32_t itemId, std::vector<std::vector<int>> jumps,
                               const std::vector<std::string>& hints)
{
    _junmp = std::move(jumps);
    itemview.ShowItem(itemId, 0, static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress),
                      true);
    WindowText::SetRaw(name.Get(), ILItemSystem::ItemName(itemId));
    WindowText::SetRaw(hasnum.Get(),
                       Util::FormatLocalizationWord(
                           "ACCESS_TEXT_02", Util::GetTextNumberLongKMBT(
                                                 ILItemSystem::Instance()->GetItemCountByItemID(itemId))));
    // Counts the rows filled by this call. With 3 rows from an earlier call and 2 hints, rows 0
    // and 1 are refilled and row 2 is hidden; with 5 hints, two more are created.
    std::size_t used = 0;
    for (const std::string& hint : hints)
    {
        if (used == junmpViewList.size())
        {
            dm::engine::scene::GameObject* made = WindowText::Instantiate(kRowPanel, itemgo.Get());
            if (made == nullptr)
            {
                // If no row can be created, the remaining hints are left out and the rows filled
                // so far stay visible.
                break;
            }
            // Each row lives in its own allocation because its button is bound to the row's
            // address, which must not change when the list grows.
            auto row = std::make_unique<ILObtainResourceView>();
            row->Init(*made, [this](int index) { ClickToBtnHandler(index); });
            junmpViewList.push_back(std::move(row));
        }
        junmpViewList[used]->SetData(hint, static_cast<int>(used));
        junmpViewList[used]->SetShow(true);
        ++used;
    }
    for (std::size_t i = used; i < junmpViewList.size(); ++i)
    {
        junmpViewList[i]->SetShow(false);
    }
}

void ILObtainResourceUI::ClickToBtnHandler(int index)
{
    // A row without its go-to parameters goes nowhere.
    if (index < 0 || static_cast<std::size_t>(index) >= _junmp.size() ||
        _junmp[static_cast<std::size_t>(index)].empty())
    {
        return;
    }
    GotoMgr::Instance()->Goto(_junmp[static_cast<std::size_t>(index)]);
}

void ILObtainResourceUI::ClickExitBtnHandler()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

void ILObtainResourceUI::Destroy()
{
    // Every row unhooks its button before it is freed, since the click binding holds a plain
    // pointer to it.
    while (!junmpViewList.empty())
    {
        junmpViewList.back()->Destroy();
        junmpViewList.pop_back();
    }
    itemview.Cleanup();
    _junmp.clear();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
