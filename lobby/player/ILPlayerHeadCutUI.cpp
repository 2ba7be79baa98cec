/*
 * Shows the player system's head catalogue as rows of icons and asks the server for the one
 * picked. Enter sorts the catalogue and copies its ids into headIds_; from then on a position in
 * that list is the index that rows, selection and clicks share. CatalogueHead turns an id back
 * into the present entry at each use. A click passes through BtnOnClick to ChangeLanguage, which
 * only moves the selection, and nothing is sent until the confirm button.
 */
#include "lobby/player/ILPlayerHeadCutUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/player/ILPlayerInfoReddot.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/player/ILViewPool.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace
{

constexpr std::int32_t kHeadChange = 2;
/// The height of a row and the gap below it.
constexpr float kRowStep = 170.0f;

void Show(dm::engine::scene::GameObject* obj, bool show)
{
    MonoUtils::SetActive(obj, show);
}

template <class T>
void Show(const dm::engine::scene::Ref<T>& part, bool show)
{
    if (auto* c = part.Get())
    {
        MonoUtils::SetActive(&c->GetGameObject(), show);
    }
}

/// The head of that id in the player system's catalogue now, or null.
const ILHeadData* CatalogueHead(std::int32_t id)
{
    // Scans the whole list by id. The raw pointer is good only while the catalogue keeps the
    // entry, so callers use it at once and look the id up again next time.
    for (const auto& head : ILPlayerSystem::Instance()->GetHeadDataList())
    {
        if (head->id == id)
        {
            return head.get();
        }
    }
    return nullptr;
}

}  // namespace

void ILHeadIconView::Init(dm::engine::scene::GameObject& cell, Click click)
{
    Bind(cell, "sel", "iconmask", std::move(click));
    auto& t = cell.GetTransform();
    lockimg = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "lockimg");
    icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "iconmask/icon");
    redPoint = ExtensionUtil::FindGo(t, "RedPoint");
}

void ILHeadIconView::SetData(std::int32_t id, int catalogueIndex)
{
    headId = id;
    index = catalogueIndex;
    // A pooled cell may still carry the frame of the head it showed before, so the frame goes
    // first, even when the id is not found.
    SetSelectShow(false);
    const ILHeadData* data = CatalogueHead(id);
    if (data == nullptr)
    {
        return;
    }
    if (auto* image = icon.Get())
    {
        // A sprite that does not load keeps the previous one.
        KernoExt::SetSprite(*image, data->iconName);
    }
    Show(lockimg, data->isLock);
    isnew = ILPlayerInfoReddot::IsNewHead(data->id);
    Show(redPoint.Get(), isnew && !data->isLock);
}

void ILHeadIconView::ClickHandle()
{
    const ILHeadData* data = CatalogueHead(headId);
    // Only unlocked heads may enter the seen list, because the badge compares the number of seen
    // heads with the number of unlocked ones.
    if (data != nullptr && isnew && !data->isLock)
    {
        isnew = false;
        Show(redPoint.Get(), false);
        ILPlayerInfoReddot::CancelNewHead(data->id);
    }
    ILPickCell::ClickHandle();
}

void ILHeadIconView::Cleanup()
{
    lockimg = nullptr;
    icon = nullptr;
    redPoint = nullptr;
    headId = 0;
    isnew = false;
    ILPickCell::Cleanup();
}

void ILPlayerHeadCutUI::Init(BaseWindowPtr win)
{
    InitBound<ILPlayerHeadCutUINodes>(win, *this);
}

void ILPlayerHeadCutUI::Enter()
{
    ILHookedWindow::Enter();
    auto player = ILPlayerSystem::Instance();
    // A reference into the player system: the sort reorders the shared catalogue itself, not a
    // copy.
    auto& heads = player->HeadDataList();
    // Unlocked heads first by id; the locked ones keep their order after them.
    std::stable_sort(heads.begin(), heads.end(),
                     [](const std::shared_ptr<ILHeadData>& a, const std::shared_ptr<ILHeadData>& b)
                     {
                         // Two locked heads compare as equal both ways, which lets the stable sort
                         // keep their order. For 9 locked, 3 open, 5 locked, 1 open the result is
                         // 1, 3, 9, 5.
                         if (a->isLock != b->isLock)
                         {
                             return !a->isLock;
                         }
                         return !a->isLock && a->id < b->id;
                     });
    headIds_.clear();
    for (const auto& head : heads)
    {
        // Ids are kept instead of entries, so a position still names the same head if the
        // catalogue is rebuilt while the dialog is open.
        headIds_.push_back(head->id);
    }
    nowId = player->GetPlayerInfo().headIconId;
    const auto now = std::find(headIds_.begin(), headIds_.end(), nowId);
    // -1 means the worn head is not in the list; HeadAt then answers null and the confirm button
    // does nothing until a head is picked.
    _curSelIndex = now != headIds_.end() ? static_cast<int>(now - headIds_.begin()) : -1;
    _lastSelIndex = _curSelIndex;
    SetLanguageScroll();
    SetSelectByIndex(_curSelIndex, true);
}

void ILPlayerHeadCutUI::Refresh()
{
    ILDialog::Refresh();
    // Filling a cell clears its selection frame, so the selection has to be drawn after the rows.
    SetLanguageScroll();
    SetSelectByIndex(_curSelIndex, true);
}

void ILPlayerHeadCutUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{exitBtn.Get(), C::Bind<&ILPlayerHeadCutUI::ExitOnClick>(this)},
                {sureBtn.Get(), C::Bind<&ILPlayerHeadCutUI::ChangeHeadIconOnClick>(this)}},
               on);
    const auto changed =
        Quillmere::Core::EventsManager::EventHandler::Bind<&ILPlayerHeadCutUI::RenameResponseSuccess>(this);
    HookEvents({Quillmere::Define::ILEventDefine::ROLRINFO_CHANGE}, changed, on);
}

void ILPlayerHeadCutUI::SetLanguageScroll()
{
    const std::size_t heads = headIds_.size();
    // Rounds up to whole rows: with four icons a row, 9 heads give (9 + 3) / 4 = 3 rows, and a
    // content height of 3 * 170 + 10 = 520.
    const std::size_t rows = (heads + ILHeadIconListView::ICON_COUNT - 1) / ILHeadIconListView::ICON_COUNT;
    initLoopListView = true;
    for (std::size_t r = 0; r < rows; ++r)
    {
        OnGetItemByIndex(static_cast<int>(r));
    }
    headListView.HideFrom(rows);
    // The content is as tall as its rows, so the grid scrolls over all of them.
    if (auto* content = ListContent())
    {
        content->SetSizeWithCurrentAnchors(1, static_cast<float>(rows) * kRowStep + 10.0f);
    }
}

dm::engine::ui::RectTransform* ILPlayerHeadCutUI::ListContent() const
{
    auto* list = group_head.Get();
    auto* scroll = list != nullptr ? list->GetComponent<dm::engine::ui::ScrollRect>() : nullptr;
    return scroll != nullptr ? scroll->content.Get() : nullptr;
}

void ILPlayerHeadCutUI::OnGetItemByIndex(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(headIds_.size()))
    {
        return;
    }
    auto* content = ListContent();
    ILHeadIconListView* row = headListView.Ensure(static_cast<std::size_t>(rowIndex),
                                                  content != nullptr ? &content->GetGameObject() : nullptr,
                                                  ITEM, kRowStep, [this](int index) { BtnOnClick(index); });
    if (row != nullptr)
    {
        row->SetData(headIds_, rowIndex);
    }
}

const ILHeadData* ILPlayerHeadCutUI::HeadAt(int index) const
{
    // Null covers both an index outside the list, such as -1, and an id the catalogue no longer
    // holds.
    return index >= 0 && index < static_cast<int>(headIds_.size())
               ? CatalogueHead(headIds_[static_cast<std::size_t>(index)])
               : nullptr;
}

void ILPlayerHeadCutUI::BtnOnClick(int index)
{
    ChangeLanguage(index, index != _curSelIndex);
}

void ILPlayerHeadCutUI::ChangeLanguage(int selection, bool force)
{
    const ILHeadData* head = HeadAt(selection);
    if (head == nullptr || head->isLock)
    {
        return;
    }
    // A press on the selected head ends here, as BtnOnClick passes force as false for it.
    if (selection == _curSelIndex && !force)
    {
        return;
    }
    _curSelIndex = selection;
    headListView.MoveSelection(_lastSelIndex, _curSelIndex);
}

void ILPlayerHeadCutUI::SetSelectByIndex(int index, bool selected)
{
    headListView.SelectShow(index, selected);
}

void ILPlayerHeadCutUI::ChangeHeadIconOnClick()
{
    const ILHeadData* head = HeadAt(_curSelIndex);
    if (head == nullptr)
    {
        return;
    }
    if (head->id == nowId)
    {
        ExitOnClick();
        return;
    }
    // A catalogue rebuilt under the dialog is locked until its unlocks come.
    if (head->isLock)
    {
        return;
    }
    // The dialog stays open after sending; RenameResponseSuccess closes it when the role-info
    // event comes.
    ILPlayerMsg::SendChangeRoleBasicRequset(kHeadChange, std::string(), 0, head->id);
}

void ILPlayerHeadCutUI::RenameResponseSuccess(Quillmere::Core::EventData&)
{
    ExitOnClick();
}

void ILPlayerHeadCutUI::ExitOnClick()
{
    WindowManager::Back(std::string(UINAME), WindowType::Dialog);
}

void ILPlayerHeadCutUI::Destroy()
{
    // Without ids HeadAt answers null for every index, so a late press changes nothing.
    headIds_.clear();
    headListView.Release();
    initLoopListView = false;
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
