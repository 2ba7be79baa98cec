#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/ILBoundDialog.h"

#include "generated/lobby/layout/ILTreasureDetailUINodes.h"
#include "generated/lobby/layout/ILTreasureMenuUINodes.h"
#include "generated/lobby/layout/ILTreasureWearDetailUINodes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

struct ILTreasureCacheData;

/// One treasure, "Treasure/ILTreasureDetailUI": its cell, tier, star (or that it is not owned), base
/// properties (every reached star row counted) with what the next star adds, its skill and PvE lines, the
/// next step's cost with the intensify button (synthesis while not owned, 275), and wearing it into the
/// plan in use (281, Amend): into an empty slot of its kind, over the main treasure, or, for an assist
/// treasure with its slots full, into the slot the treasure window then lets the player pick. Opened
/// from the collection it only shows. Main thread.
class ILTreasureDetailUI : public ILBoundDialog<ILTreasureDetailUINodes>
{
public:
    static constexpr std::string_view UINAME = "Treasure/ILTreasureDetailUI";

    void Hiding() override;
    void Destroy() override;

    /// What wearing the treasure does with the plan in use.
    enum class Wear
    {
        IntoFreeSlot,  ///< an unlocked, empty slot of its kind takes it
        ReplaceMain,   ///< a main treasure replaces the worn one
        ChooseAssist,  ///< the treasure window's replace state lets the player pick an assist slot
        NoSlot,        ///< no slot of its kind is unlocked: "TREASURE_UI_30"
    };

    void InitParam(std::int32_t modelId, std::int32_t slot, bool isMenu);
    bool PanelIsOpen() const { return panelIsOpen; }
    void IntensifyOnClick();
    void WearOnClick();
    void TakeOffOnClick();
    void CloseOnClick();

    /// The slot of the plan in use holding the model (0: none).
    static std::int32_t SlotOf(std::int32_t modelId);
    /// The first open, empty slot of the plan in use for the model's kind (0: none).
    static std::int32_t FreeSlotFor(std::int32_t modelId);
    static Wear WearAction(std::int32_t modelId);
    /// The alert key refusing a star-up or synthesis ("" when it may be sent): the highest star, a star-up
    /// cost not held, a synthesis cost not held.
    static std::string_view IntensifyRefusal(std::int32_t modelId);

private:
    void Fill();
    void ShowProperties(const ILTreasureCacheData& record);
    void OnSubscribe(bool on) override;
    void OnChange(Quillmere::Core::EventData& data);

    EquipCells::Cells rowCells, costCells;
    std::int32_t modelId_ = 0;
    bool isMenu_ = false;
    bool panelIsOpen = false;
};

/// What was just put on, "Treasure/ILTreasureWearDetailUI": the treasure's cell, name, quality and
/// skill. Main thread.
class ILTreasureWearDetailUI : public ILBoundDialog<ILTreasureWearDetailUINodes, ILDialog>
{
public:
    static constexpr std::string_view UINAME = "Treasure/ILTreasureWearDetailUI";

    void Enter() override;
    void Hiding() override;
    void InitParam(std::int32_t modelId);
    void OkOnClick();
};

/// The collection, "Treasure/ILTreasureMenuUI": the summed base properties of every owned treasure
/// (three lines at most, treasure 1's names at zero while none is owned), then every treasure of the main
/// kind and of the assist kind, each under a title "{0}({1}/{2})" with the owned count, in rows of five
/// closed by a line. A treasure opens its detail in menu mode. Main thread.
class ILTreasureMenuUI : public ILDialog, public ILTreasureMenuUINodes
{
public:
    static constexpr std::size_t LINES = 3;
    /// Treasures per row.
    static constexpr std::size_t LINE_COUNT = 5;
    /// The text of a collected property: its name and its value.
    static std::string PropertyLine(std::int32_t propertyId, std::int32_t type, float value);

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;
    void CloseOnClick();

private:
    /// Lays one kind's title, rows and line out from `top` down; returns the next top.
    float ShowSection(std::int32_t kind, bool main, float top);
    void ShowProperties();

    std::array<dm::engine::scene::Ref<dm::engine::ui::Text>, LINES> lines;
    EquipCells::Cells mainCells_, viceCells_;
};

}  // namespace Quillmere::UI
