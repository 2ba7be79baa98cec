/*
 * Shows one page of a longer item list in a fixed row of cells. Init binds the cells to the row's
 * children, and SetData then works out which list entry falls on which cell. After Cleanup there
 * are no cells, so SetData does nothing until the next Init.
 */
#include "lobby/base/widgets/ILCompoundItemListView.h"

#include "engine/scene/Transform.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

void ILCompoundItemListView::Init(dm::engine::scene::GameObject& row,
                                  std::function<void(std::int32_t)> /*click*/)
{
    ILCompoundItemListViewList.clear();
    for (auto* child : row.GetTransform().Children())
    {
        // Children past ICON_COUNT get no cell and are never touched; a row with fewer children
        // simply has fewer cells.
        if (ILCompoundItemListViewList.size() == static_cast<std::size_t>(ICON_COUNT))
        {
            break;
        }
        auto cell = std::make_unique<ILCompoundItemView>();
        cell->Init(child->GetGameObject());
        ILCompoundItemListViewList.push_back(std::move(cell));
    }
}

void ILCompoundItemListView::SetData(const std::vector<const ILItemCfg*>& items, std::int32_t rowIndex)
{
    for (std::size_t i = 0; i < ILCompoundItemListViewList.size(); ++i)
    {
        auto& cell = *ILCompoundItemListViewList[i];
        // Row 1, cell 3 shows entry 11. The stride stays ICON_COUNT even when the row has fewer
        // cells, and the 64-bit product can't overflow.
        const std::int64_t entry =
            static_cast<std::int64_t>(rowIndex) * ICON_COUNT + static_cast<std::int64_t>(i);
        // A null entry inside the list hides its cell like one past the end, which also guards the
        // read of ID below.
        const bool shown = entry >= 0 && static_cast<std::uint64_t>(entry) < items.size() &&
                           items[static_cast<std::size_t>(entry)] != nullptr;
        cell.SetShow(shown);
        if (shown)
        {
            cell.ShowItem(items[static_cast<std::size_t>(entry)]->ID, 0,
                          static_cast<std::int32_t>(ILCompoundItemViewShowType::General), true);
        }
    }
}

void ILCompoundItemListView::Cleanup()
{
    for (auto& cell : ILCompoundItemListViewList)
    {
        cell->Cleanup();
    }
    ILCompoundItemListViewList.clear();
}

}  // namespace Quillmere::UI
