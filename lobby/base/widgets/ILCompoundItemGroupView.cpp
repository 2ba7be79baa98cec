/*
 * Fills a row of item cells from pairs, item ids or drops. Init binds a cell to each child of the
 * row, in child order, and the later fills address cells by that index. The sliced overloads
 * differ only in how they draw an entry; Slice picks the entry for a cell and hides cells without
 * one. Cleanup releases the cells, after which fills have nothing to draw into until Init runs
 * again.
 */
#include "lobby/base/widgets/ILCompoundItemGroupView.h"

#include "engine/scene/Transform.h"

#include "lobby/base/define/ILItemPairs.h"

namespace Quillmere::UI
{

namespace
{

// Cast once here because the cells take the show type as a plain integer of flags.
constexpr auto kHideDebris = static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress);
constexpr auto kGeneral = static_cast<std::int32_t>(ILCompoundItemViewShowType::General);

}  // namespace

void ILCompoundItemGroupView::Init(dm::engine::scene::GameObject& row)
{
    group = &row;
    rewards.clear();
    rewards.reserve(4);
    for (auto* child : row.GetTransform().Children())
    {
        auto cell = std::make_unique<ILCompoundItemView>();
        cell->Init(child->GetGameObject());
        rewards.push_back(std::move(cell));
    }
}

void ILCompoundItemGroupView::ShowChild(std::size_t i, bool shown)
{
    if (i < rewards.size())
    {
        rewards[i]->SetShow(shown);
    }
}

void ILCompoundItemGroupView::SetReward(const std::vector<IntIntKeyValue>& pairs)
{
    for (std::size_t i = 0; i < rewards.size(); ++i)
    {
        // With three pairs and four children the fourth is hidden; pairs beyond the last child are
        // not shown.
        const bool shown = i < pairs.size();
        if (shown)
        {
            rewards[i]->ShowItem(pairs[i].key, 0, kHideDebris, true);
        }
        ShowChild(i, shown);
    }
}

// For row 2 of size 4 the cells map to entries 8 to 11; with 10 entries the first two are filled
// and the other two hidden. Children past rowSize are left as they are, and so is the whole row
// when rowSize is below 1.
template <class Fill>
void ILCompoundItemGroupView::Slice(std::size_t entries, std::int32_t rowIndex, std::int32_t rowSize,
                                    Fill fill)
{
    if (rowSize < 1)
    {
        return;
    }
    for (std::int32_t i = 0; i < rowSize; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        if (at >= rewards.size())
        {
            break;  // a row with fewer children than its size shows what fits
        }
        // Multiplied in 64 bits so a large row index can't overflow. A negative index gives a
        // negative entry, which hides the cell.
        const std::int64_t entry = static_cast<std::int64_t>(rowIndex) * rowSize + i;
        const bool shown = entry >= 0 && static_cast<std::uint64_t>(entry) < entries;
        if (shown)
        {
            fill(*rewards[at], static_cast<std::size_t>(entry));
        }
        ShowChild(at, shown);
    }
}

void ILCompoundItemGroupView::SetReward(const std::vector<IntIntKeyValue>& pairs, std::int32_t rowIndex,
                                        std::int32_t rowSize, bool showCount)
{
    Slice(pairs.size(), rowIndex, rowSize,
          [&](ILCompoundItemView& cell, std::size_t entry)
          { cell.ShowItem(pairs[entry].key, showCount ? pairs[entry].value : 0, kHideDebris, true); });
}

void ILCompoundItemGroupView::SetReward(const std::vector<std::int32_t>& itemIds, std::int32_t rowIndex,
                                        std::int32_t rowSize)
{
    Slice(itemIds.size(), rowIndex, rowSize,
          [&](ILCompoundItemView& cell, std::size_t entry)
          { cell.ShowItem(itemIds[entry], 0, kHideDebris, true); });
}

void ILCompoundItemGroupView::SetReward(const std::vector<ILDropData>& drops, std::int32_t rowIndex,
                                        std::int32_t rowSize)
{
    Slice(drops.size(), rowIndex, rowSize,
          [&](ILCompoundItemView& cell, std::size_t entry)
          {
              const ILDropData& drop = drops[entry];
              // A drop carries its own type, so the cell is told the type directly instead of
              // finding it from an item row.
              cell.ShowDropItem(drop.dropType, drop.itemId, drop.itemNum, kGeneral, true, false);
          });
}

void ILCompoundItemGroupView::Cleanup()
{
    for (auto it = rewards.rbegin(); it != rewards.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    rewards.clear();
    group = {};
}

std::size_t ILCompoundItemGroupView::ShownCells() const
{
    std::size_t shown = 0;
    for (const auto& cell : rewards)
    {
        // Looks at the cell's own active flag, so a hidden parent doesn't change the count.
        const auto* go = cell->GetTransform();
        shown += go != nullptr && go->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

}  // namespace Quillmere::UI
