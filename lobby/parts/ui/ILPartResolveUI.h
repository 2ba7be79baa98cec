#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/parts/ILPartData.h"

#include "generated/lobby/layout/ILPartResolveUINodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

/// The resolve dialog, "Part/ILPartResolveUI": the unworn parts (newest first) to pick by hand or by
/// quality 1 to 4, the summed yield of the picked ones, and the resolve request (261). Hiding clears the
/// selection; it never closes the dialog a second time. Main thread.
class ILPartResolveUI : public ILDialog, public ILPartResolveUINodes
{
public:
    static constexpr std::string_view CELL_TEMPLATE = "Part/ILPartResolveCell";
    /// A row of four material cells.
    static constexpr std::string_view ITEM_ROW = "Part/ILPartItemRow";
    static constexpr std::int32_t QUALITIES = 4;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void SelectByQua(std::int32_t quality);
    void OnPartClick(std::int64_t partId);
    void ResolveClick();
    void CloseClick();

    const std::vector<std::int64_t>& Selected() const { return selectParts; }
    const std::vector<IntIntKeyValue>& Yield() const { return itemDatas; }

private:
    void SetGridsCell();
    void SetRewardCell();
    void Clicks(bool on);

    std::array<dm::engine::scene::Ref<dm::engine::ui::Button>, QUALITIES> selectBtns;
    EquipCells::Cells partCells, itemCells;
    std::vector<std::unique_ptr<ILItemListView>> itemlist;
    std::vector<ILPartData*> partDatas;
    std::vector<std::int64_t> selectParts;
    std::map<std::int32_t, bool> btns;
    std::vector<IntIntKeyValue> itemDatas;
    bool panelIsOpen = false;
};

}  // namespace Quillmere::UI
