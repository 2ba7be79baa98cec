/*
 * Fills plain item cells one by one, or four to a row for long lists. Rows makes as many row views
 * as the entry count needs; the caller then runs SetData on each with its row index, which Slice
 * turns into a range of entries. A press goes from the quality button to OnClickQuality and on to
 * the caller's action. Rows hold their cells by pointer, since a button's listener captures its
 * view's address.
 */
#include "lobby/base/widgets/ILItemView.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "lobby/base/define/ILItemPairs.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using ShopUiParts::Show;

void ILItemView::Init(dm::engine::scene::GameObject& cell, ClickHandle click)
{
    auto& t = cell.GetTransform();
    view = &cell;
    quality = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "quality");
    icon = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "icon");
    numtxt = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "numtxt");
    _clickHandle = std::move(click);
    if (_clickHandle)
    {
        if (auto* button = ExtensionUtil::GetButton(t, "quality"))
        {
            // Earlier listeners go first, so a second Init on the same cell does not make one
            // press call the action twice.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] { OnClickQuality(); });
        }
    }
}

void ILItemView::SetData(std::int32_t id, std::int32_t amount)
{
    // Stored even when the id has no config row: the click and the amount follow the new id while
    // frame and icon stay as they were.
    itemId = id;
    if (const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(id))
    {
        if (quality)
        {
            KernoExt::SetSprite(*quality, "quality" + std::to_string(cfg->tier));
            Quillmere::Tool::ILUtil::RegisterTips(quality->GetGameObject(), cfg->ID);
        }
        if (icon)
        {
            KernoExt::SetSprite(*icon, cfg->icon);
        }
    }
    SetNum(amount);
}

void ILItemView::SetNum(std::int32_t amount)
{
    WindowText::SetRaw(numtxt.Get(), "X" + Util::GetTextNumberLongKMBT(amount));
}

void ILItemView::SetNumTextEmpty()
{
    WindowText::SetRaw(numtxt.Get(), "");
}

void ILItemView::SetShow(bool show)
{
    Show(view, show);
}

void ILItemView::OnClickQuality()
{
    if (_clickHandle)
    {
        // Reads `itemId` at the press, so a refilled cell reports its current item.
        _clickHandle(itemId);
    }
}

void ILItemView::Cleanup()
{
    // Must come before the reset below, which clears both `quality` and the action tested here.
    // Without an action Init added no listener, so none are removed.
    if (_clickHandle && quality)
    {
        if (auto* button = quality->GetGameObject().GetComponent<dm::engine::ui::Button>())
        {
            button->onClick.RemoveAllListeners();
        }
    }
    *this = ILItemView{};
}

std::string ILItemView::Amount() const
{
    return numtxt ? numtxt->text : std::string();
}

std::string ILItemView::IconName() const
{
    return icon && icon->sprite ? icon->sprite->name : std::string();
}

std::string ILItemView::QualityName() const
{
    return quality && quality->sprite ? quality->sprite->name : std::string();
}

bool ILItemView::Shown() const
{
    return ShopUiParts::IsShown(view);
}

void ILItemListView::Init(dm::engine::scene::GameObject& row, ILItemView::ClickHandle click)
{
    itemListView.clear();
    for (auto* child : row.GetTransform().Children())
    {
        if (itemListView.size() == static_cast<std::size_t>(ICON_COUNT))
        {
            break;
        }
        auto cell = std::make_unique<ILItemView>();
        cell->Init(child->GetGameObject(), click);
        itemListView.push_back(std::move(cell));
    }
}

// Row r starts at entry r × 4: with 10 entries, row 2 covers 8 to 11, so cells 0 and 1 are filled
// and 2 and 3 hidden. The step stays four even if the row has fewer cells.
template <class Fill>
void ILItemListView::Slice(std::size_t entries, std::int32_t rowIndex, Fill fill)
{
    for (std::size_t i = 0; i < itemListView.size(); ++i)
    {
        // Widened to 64 bits before multiplying, so a large row index cannot overflow; a negative
        // one hides the whole row.
        const std::int64_t entry =
            static_cast<std::int64_t>(rowIndex) * ICON_COUNT + static_cast<std::int64_t>(i);
        const bool shown = entry >= 0 && static_cast<std::uint64_t>(entry) < entries;
        itemListView[i]->SetShow(shown);
        if (shown)
        {
            fill(*itemListView[i], static_cast<std::size_t>(entry));
        }
    }
}

void ILItemListView::SetData(const std::vector<const ILItemCfg*>& items, std::int32_t rowIndex)
{
    Slice(items.size(), rowIndex,
          [&](ILItemView& cell, std::size_t entry)
          {
              // A null entry keeps its place in the row and is filled as id 0.
              const std::int32_t id = items[entry] != nullptr ? items[entry]->ID : 0;
              cell.SetData(id, ILItemReads::Get().ItemCount(id));
          });
}

void ILItemListView::SetData(const std::vector<IntIntKeyValue>& pairs, std::int32_t rowIndex)
{
    Slice(pairs.size(), rowIndex,
          [&](ILItemView& cell, std::size_t entry) { cell.SetData(pairs[entry].key, pairs[entry].value); });
}

void ILItemListView::Cleanup()
{
    for (auto it = itemListView.rbegin(); it != itemListView.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    itemListView.clear();
}

std::vector<ILItemListView*> ILItemListView::Rows(dm::engine::scene::GameObject* parent,
                                                  std::string_view panel, std::size_t entries,
                                                  EquipCells::Cells& made,
                                                  std::vector<std::unique_ptr<ILItemListView>>& views)
{
    // Rounds up: 9 entries give 3 rows, 8 give 2 and none give 0.
    const std::size_t rows = (entries + ICON_COUNT - 1) / ICON_COUNT;
    std::vector<ILItemListView*> shown;
    const auto cells = EquipCells::Grid(parent, panel, rows, made);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        // `views` runs parallel to the grid's cells and row i is bound once, so the same `made`
        // and `views` pair must be passed on every call.
        if (views.size() <= i)
        {
            views.push_back(std::make_unique<ILItemListView>());
            views.back()->Init(*cells[i]);
        }
        shown.push_back(views[i].get());
    }
    return shown;
}

void ILItemListView::Release(std::vector<std::unique_ptr<ILItemListView>>& views)
{
    while (!views.empty())
    {
        views.back()->Cleanup();
        views.pop_back();
    }
}

}  // namespace Quillmere::UI
