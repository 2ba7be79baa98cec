#pragma once

#include "engine/ui/RectTransform.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILItemCells.h"
#include "lobby/base/window/ILTipDialog.h"

#include <any>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The chest tip, "Common/ILChestBoxTipsUI": a grid of the items a chest can give, three to a row, its
/// panel placed beside the pressed element towards the screen centre and kept on the screen. A tap
/// outside closes it. The cells stay between showings. Main thread.
class ILChestBoxTipsUI : public ILTipDialog
{
public:
    static constexpr std::string_view UINAME = "Common/ILChestBoxTipsUI";
    static constexpr int MAX_COLUMN = 3;
    static constexpr float PER_ICON_W = 180.0f;
    /// The cells' template: the shared item cell, copied under the panel as the list needs.
    static constexpr std::string_view kCellPanel = "Common/ILCompoundItemView";

    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    /// Item ids (count not shown) or (item id, count) pairs; an empty list leaves the tip as it was.
    void SetTip(dm::engine::ui::RectTransform* target, const std::vector<int>& itemIds);
    void SetTip(dm::engine::ui::RectTransform* target, const std::vector<std::pair<int, int>>& items);
    /// The lobby tools' registration calls this by name with either list.
    void SetTipAny(dm::engine::ui::RectTransform* target, std::any items);
    void CalculatePosition() override;

    dm::engine::scene::Vector2 PanelSize() const;
    int ItemCount() const { return itemCount; }
    /// Cell i, shown or not; null past the cells made.
    const ILCompoundItemView* Cell(std::size_t i) const;
    dm::engine::scene::Vector2 CellPosition(std::size_t i) const;

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void Fill(dm::engine::ui::RectTransform* target, const std::vector<std::pair<int, int>>& items);

    ILItemCells _itemviews{kCellPanel};
    int itemCount = 0;
};

}  // namespace Quillmere::UI
