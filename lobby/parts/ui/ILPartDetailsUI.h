#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/parts/ILPartData.h"

#include "generated/lobby/layout/ILPartDetailsUINodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// A worn part's slot (open type 0: its properties with the slot bonus, the next level's gain, the
/// level-up cost and the intensify button) or an unworn part (open type 1: its properties against the
/// part worn in its seat, and the replace button), "Part/ILPartDetailsUI". After a level-up the dialog
/// refills with the seat's level as the part system holds it. Main thread.
class ILPartDetailsUI : public ILHookedWindow<ILDialog>, public ILPartDetailsUINodes
{
public:
    static constexpr std::string_view ROW_TEMPLATE = "Part/ILPartPropertyRow";
    static constexpr std::string_view COST_TEMPLATE = "Part/ILPartCostItem";
    static constexpr std::int32_t OPEN_SLOT = 0;
    static constexpr std::int32_t OPEN_PART = 1;
    static constexpr int INTENSIFY_SOUND = 53;
    /// Gold's item: short of gold alone opens the gold purchase instead of refusing.
    static constexpr std::int32_t GOLD_ITEM = 85;
    static constexpr std::string_view EXCHANGE_RESOURCE_UINAME = "Common/ILExchangeResourceUI";
    /// The exchange dialog's gold page (its "SetUI" by name).
    static constexpr std::int32_t EXCHANGE_GOLD = 1;
    /// The shop's drawing exchange, filled by its "Show" (the drawing and the count needed) by name.
    static constexpr std::string_view EXCHANGE_DRAWING_UINAME = "Common/ILExchangemDrawingUI";

    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    void InitParam(std::int32_t openType, std::int64_t partId, std::int32_t slotLevel, std::int32_t power);
    void IntensifyOnClick();
    /// The slot's drawing material through the piece exchange.
    void ExchangeOnClick();
    void ReplaceOnClick();
    /// The drawing material among a level's costs, the last first (0 when none), and its count.
    static std::int32_t DrawingItemOf(const std::vector<IntIntKeyValue>& costs, std::int32_t& needed);
    void CloseOnClick();

    /// For tests: each shown property row as name key, value and change.
    struct Row
    {
        std::string name, value, change;
    };
    std::vector<Row> Rows() const;
    std::int32_t ShownSlotLevel() const { return slotLevel_; }

private:
    void Fill();
    void OnSubscribe(bool on) override;
    void OnPowerChange(Quillmere::Core::EventData& data);

    EquipCells::Cells rowCells, costCells;
    std::int32_t openType_ = OPEN_SLOT;
    std::int64_t partId_ = 0;
    std::int32_t slotLevel_ = 0;
    std::int32_t showPower_ = 0;
};

}  // namespace Quillmere::UI
