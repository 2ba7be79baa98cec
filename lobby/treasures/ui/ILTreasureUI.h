#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/ILActivity.h"

#include "generated/lobby/layout/ILTreasureUINodes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quillmere::UI
{

struct ILTreasureCacheData;
struct ILTreasurePlan;

/// The treasure screen, "Treasure/ILTreasureUI": the plan tabs (switch, unlock, rename the one in use),
/// the five slots of the plan in use (a locked slot says why, an empty one opens the choose dialog),
/// the skills the worn treasures bring, and the main and assist treasures with their owned counts. Plan
/// names are the player's words and show as plain text; a default name shows translated. Main thread.
class ILTreasureUI : public ILHeroScreen, public ILTreasureUINodes
{
public:
    static constexpr std::string_view CELL_TEMPLATE = "Treasure/ILTreasureCell";
    static constexpr std::string_view CHOOSE_UINAME = "Treasure/ILTreasureChooseUI";
    static constexpr std::string_view RENAME_UINAME = "Treasure/ILTreasurePlanReNameUI";
    /// One tab per plan position, `maxTreasurePlanNum` of them.
    static constexpr std::string_view PLAN_CELL = "Treasure/ILTreasurePlanCell";
    static constexpr std::int32_t SLOTS = 5;
    /// The links to the treasure raid (location 35) and the draw lotto (location 6), each behind its
    /// module's unlock.
    static constexpr std::int32_t RAID_MODULE = 35;
    static constexpr std::int32_t DRAWLOTTO_MODULE = 6;
    /// Published by the detail dialog with {true, model id}: choose the assist slot it replaces.
    static constexpr std::string_view REPLACE_STATE = "TreasurReplaceState";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void PlanOnClick(std::int32_t position);
    void ReNameOnClick();
    void TreasureSlotOnClick(std::int32_t slot);
    /// Puts the treasure the replace state names (its payload, never another one) into the slot.
    void TreasureSlotReplaceOnClick(std::int32_t slot);
    /// The treasure the replace state waits to put in (0: not in it).
    std::int32_t ReplaceModel() const { return replaceModel_; }
    /// Whether a slot shows its replace button.
    bool ReplaceShown(std::int32_t slot) const;
    void MenuOnClick();
    void OnClickTreasureZone();
    void OnClickDrawlotto();
    /// The plan position whose tab is drawn as selected (0: none).
    std::int32_t SelectedTab() const { return selectedTab_; }
    void InitData();

    /// The shown name of a plan: its own, else the default name with its position.
    static std::string PlanName(const ILTreasurePlan* plan, std::int32_t position);
    /// Treasures of a kind in the window's order (see `ComesFirst`).
    static std::vector<ILTreasureCacheData*> SortData(std::int32_t kind);
    /// The grid order: synthesisable first (owned or not), then owned; owned ones by affordable next star,
    /// higher tier, higher star, higher model id; the others by higher tier, more pieces, higher model id.
    static bool ComesFirst(const ILTreasureCacheData& a, const ILTreasureCacheData& b);

private:
    void ShowAllPlanInfo();
    void ShowWearTreasure();
    void SetGrids();
    void OnSubscribe(bool on) override;
    void Clicks(bool on);
    void OnChange(Quillmere::Core::EventData& data);
    void OnReplaceState(Quillmere::Core::EventData& data);
    void ShowReplaceButtons(bool on);
    dm::engine::scene::GameObject* PlanView(std::int32_t position) const;
    void OnSelect(std::int32_t position);
    void OnDeselect(std::int32_t position);
    void ShowTabLook(std::int32_t position, bool selected);

    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, SLOTS> slotViews;
    EquipCells::Cells planCells_;
    /// The model id in the first slot of each tab's plan (0: empty), for the tab's icon.
    std::vector<std::int32_t> planHeads_;
    std::int32_t selectedTab_ = 0;
    EquipCells::Cells mainCells, viceCells;
    std::int32_t replaceModel_ = 0;
};

}  // namespace Quillmere::UI
