/*
 * Turns a list of items into a grid of cells under a tip panel and sizes the panel to match that
 * grid. The typed setters and the std::any entry all end in Fill, which shows the cells, positions
 * them by index and then hands the target to PlaceBeside. Fill also stores itemCount, and
 * CalculatePosition derives the panel's size from that count rather than from the cells.
 */
#include "lobby/shop/ui/ILChestBoxTipsUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"

#include "lobby/base/window/ILTipPlacement.h"

#include <algorithm>

namespace Quillmere::UI
{

void ILChestBoxTipsUI::Init(BaseWindowPtr win)
{
    InitTip(win);
}

void ILChestBoxTipsUI::SetTip(dm::engine::ui::RectTransform* target, const std::vector<int>& itemIds)
{
    // A bare id becomes a pair with count 0, so both overloads share Fill: ids 5 and 9 become (5,
    // 0) and (9, 0).
    std::vector<std::pair<int, int>> items;
    items.reserve(itemIds.size());
    for (const int id : itemIds)
    {
        items.emplace_back(id, 0);
    }
    Fill(target, items);
}

void ILChestBoxTipsUI::SetTip(dm::engine::ui::RectTransform* target,
                              const std::vector<std::pair<int, int>>& items)
{
    Fill(target, items);
}

void ILChestBoxTipsUI::SetTipAny(dm::engine::ui::RectTransform* target, std::any items)
{
    // The pointer form of any_cast returns null on a mismatch instead of throwing. The held type
    // must match exactly, so an empty any or a vector of another integer type ends in the error
    // branch.
    if (const auto* ids = std::any_cast<std::vector<int>>(&items))
    {
        SetTip(target, *ids);
    }
    else if (const auto* pairs = std::any_cast<std::vector<std::pair<int, int>>>(&items))
    {
        SetTip(target, *pairs);
    }
    else
    {
        BDebug::LogError("ILChestBoxTipsUI: SetTip: neither item ids nor item counts");
    }
}

void ILChestBoxTipsUI::Fill(dm::engine::ui::RectTransform* target,
                            const std::vector<std::pair<int, int>>& items)
{
    // Leaving before itemCount is written keeps the count in step with the cells already laid out;
    // the new target is ignored too.
    if (items.empty())
    {
        return;  // nothing to show: the tip keeps what it showed
    }
    itemCount = static_cast<int>(items.size());
    // The loop runs to the number Show returns, while itemCount keeps the full list length for
    // sizing the panel.
    const std::size_t shown = _itemviews.Show(panel_ ? &panel_->GetGameObject() : nullptr, items.size());
    for (std::size_t used = 0; used < shown; ++used)
    {
        ILCompoundItemView& cell = _itemviews[used];
        cell.ShowItem(items[used].first, items[used].second,
                      static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress), true);
        if (auto* go = cell.GetTransform())
        {
            if (auto* rect = go->GetComponent<dm::engine::ui::RectTransform>())
            {
                // Cells hang from the panel's top left, three to a row.
                rect->anchorMin = {0.0f, 1.0f};
                rect->anchorMax = {0.0f, 1.0f};
                rect->pivot = {0.0f, 1.0f};
                // Column is the remainder and row the quotient: index 4 gives column 1, row 1, so
                // the cell sits at (180, -180). Y is negative because rows grow downwards from the
                // top anchor.
                const int i = static_cast<int>(used);
                rect->anchoredPosition = {PER_ICON_W * static_cast<float>(i % MAX_COLUMN),
                                          -PER_ICON_W * static_cast<float>(i / MAX_COLUMN)};
            }
        }
    }
    PlaceBeside(target);
}

void ILChestBoxTipsUI::CalculatePosition()
{
    auto* panel = panel_.Get();
    auto* canvas = canvas_.Get();
    // Without the count test, a tip that was never filled would work out as zero wide and one row
    // high.
    if (panel == nullptr || canvas == nullptr || itemCount <= 0)
    {
        return;
    }
    dm::engine::scene::Vector2 at{0.0f, 0.0f};
    if (auto* target = target_.Get())
    {
        at = TipPlacement::InCanvas(*canvas, *target, {0.5f, 0.5f});
    }
    // Width stops growing at three columns and height rounds up to whole rows: 3 items give 540 by
    // 180, 4 items give 540 by 360.
    const float w = PER_ICON_W * static_cast<float>(std::min(itemCount, MAX_COLUMN));
    const float h = PER_ICON_W * static_cast<float>((itemCount - 1) / MAX_COLUMN + 1);
    panel->sizeDelta = {w, h};
    panel->anchoredPosition = TipPlacement::Place(at.x, at.y, h, canvas->GetRect().height / 2.0f, w);
}

void ILChestBoxTipsUI::Destroy()
{
    _itemviews.Cleanup();
    ILTipDialog::Destroy();
}

dm::engine::scene::Vector2 ILChestBoxTipsUI::PanelSize() const
{
    return panel_ ? panel_->sizeDelta : dm::engine::scene::Vector2{};
}

const ILCompoundItemView* ILChestBoxTipsUI::Cell(std::size_t i) const
{
    return i < _itemviews.Views().size() ? _itemviews.Views()[i].get() : nullptr;
}

// A missing cell, transform or rect yields a zero vector, which is also the true position of cell
// 0, so zero alone does not prove that a cell exists.
dm::engine::scene::Vector2 ILChestBoxTipsUI::CellPosition(std::size_t i) const
{
    const auto* cell = Cell(i);
    const auto* go = cell != nullptr ? cell->GetTransform() : nullptr;
    const auto* rect = go != nullptr ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    return rect != nullptr ? rect->anchoredPosition : dm::engine::scene::Vector2{};
}

void ILChestBoxTipsUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // The public name SetTip is bound to the std::any version, so one registered method accepts
    // both list types.
    domain.DefineClass<ILChestBoxTipsUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetTip", &ILChestBoxTipsUI::SetTipAny);
}

}  // namespace Quillmere::UI
