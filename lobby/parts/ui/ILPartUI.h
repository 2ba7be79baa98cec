#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILItemView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/parts/ILPartMsg.h"

#include "generated/lobby/layout/ILPartUINodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

class ILPartData;

/// The equipment screen, "Part/ILPartUI": the six seats with their worn parts and slot levels, the
/// hero's power, and the unworn parts (highest level, quality, seat and model first) or the part
/// materials. A seat opens its slot's details, an unworn part its own; one-key change wears the
/// strongest part of every seat (a part only replaces the worn one when it is strictly stronger).
/// Main thread.
class ILPartUI : public ILHeroScreen, public ILPartUINodes
{
public:
    static constexpr std::string_view CELL_TEMPLATE = "Part/ILPartView";
    /// A row of four material cells.
    static constexpr std::string_view ITEM_ROW = "Part/ILPartItemRow";
    static constexpr std::string_view DETAILS_UINAME = "Part/ILPartDetailsUI";
    static constexpr std::string_view RESOLVE_UINAME = "Part/ILPartResolveUI";
    static constexpr std::string_view POWER_UINAME = "Part/ILPowerDetailsUI";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Destroy() override;

    void AllPartShowOnClick();
    void AllMaterialShowOnClick();
    void AkeyChangeOnClick();
    void ResolveOnClick();
    void PowerOnClick();
    void GetPartsOnClick();
    void SlotOnClick(std::int32_t seat);
    void PartOnClick(std::int64_t partId);

    /// What one-key change would send: per seat the strongest part, when it beats the worn one.
    static std::vector<ILPartMsg::Target> AkeyTargets();
    /// The unworn parts in the window's order.
    static std::vector<ILPartData*> SortedNoWearParts();
    /// The held materials in the window's order.
    static std::vector<const ILItemCfg*> Materials();

    /// For tests: the shown part list and whether the parts tab is selected.
    const std::vector<ILPartData*>& ShownParts() const { return partDatas; }
    bool PartsTabSelected() const { return partsTab_; }

private:
    void ShowAllSlot();
    void SetPartGridsCell();
    void SetMaterialGridsCell();
    void SelectTab(bool parts);
    void OnSubscribe(bool on) override;
    void Clicks(bool on);
    void OnSlotDataChange(Quillmere::Core::EventData& data);
    void OnWearChange(Quillmere::Core::EventData& data);
    void OnPartAdd(Quillmere::Core::EventData& data);
    void OnItemChange(Quillmere::Core::EventData& data);

    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, 6> slotview;
    EquipCells::Cells partCells, itemCells;
    std::vector<std::unique_ptr<ILItemListView>> itemlist;
    std::vector<ILPartData*> partDatas;
    std::int32_t showPower = 0;
    bool partsTab_ = true;
};

}  // namespace Quillmere::UI
