#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/parts/ui/ILEquipCells.h"
#include "lobby/base/window/ILDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// One treasure, "Treasure/ILTreasureDetailUI": its cell, star (or that it is not owned), properties
/// (every reached star row counted), the next step's cost with the intensify button (synthesis while
/// not owned, 275), and wearing it into a slot of the plan in use or taking it off (281, Amend). Opened
/// from the collection it only shows. Main thread.
class ILTreasureDetailUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILTreasureDetailUI";
    static constexpr std::string_view UINAME = "Treasure/ILTreasureDetailUI";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void InitParam(std::int32_t modelId, std::int32_t slot, bool isMenu);
    void IntensifyOnClick();
    void WearOnClick();
    void TakeOffOnClick();
    void CloseOnClick();

    /// The slot of the plan in use holding the model (0: none).
    static std::int32_t SlotOf(std::int32_t modelId);
    /// The first open, empty slot of the plan in use for the model's kind (0: none).
    static std::int32_t FreeSlotFor(std::int32_t modelId);

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void Fill();
    void Clicks(bool on);
    void OnChange(Quillmere::Core::EventData& data);

    dm::engine::scene::Ref<dm::engine::ui::Text> title, stateText, skillText, costTitle;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> cell, propertys, costs, tipsBg;
    dm::engine::scene::Ref<dm::engine::ui::Button> closeBtn, intensifyBtn, wearBtn, takeOffBtn;
    EquipCells::Cells rowCells, costCells;
    std::int32_t modelId_ = 0;
    bool isMenu_ = false;
    bool subscribed_ = false;
};

/// What was just put on, "Treasure/ILTreasureWearDetailUI": the treasure's cell, name, quality and
/// skill. Main thread.
class ILTreasureWearDetailUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILTreasureWearDetailUI";
    static constexpr std::string_view UINAME = "Treasure/ILTreasureWearDetailUI";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void InitParam(std::int32_t modelId);
    void OkOnClick();

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> body;
    dm::engine::scene::Ref<dm::engine::ui::Button> okBtn;
};

/// The collection, "Treasure/ILTreasureMenuUI": how many of each kind are owned, the summed base
/// properties of every owned treasure (three lines at most) and every treasure in a grid. Main thread.
class ILTreasureMenuUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILTreasureMenuUI";
    static constexpr std::string_view UINAME = "Treasure/ILTreasureMenuUI";
    static constexpr std::size_t LINES = 3;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;
    void CloseOnClick();

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    dm::engine::scene::Ref<dm::engine::ui::Text> counts;
    std::array<dm::engine::scene::Ref<dm::engine::ui::Text>, LINES> lines;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> grid;
    dm::engine::scene::Ref<dm::engine::ui::Button> closeBtn;
    EquipCells::Cells cells_;
};

}  // namespace Quillmere::UI
