#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILTreasureChooseUINodes.h"

#include <cstdint>
#include <vector>

namespace Quillmere::UI
{

struct ILTreasureCacheData;

/// The choose dialog of a plan slot, "Treasure/ILTreasureChooseUI": the owned treasures of the slot's
/// kind that are not worn (see `ComesFirst`), the picked one's skill, and wearing it into the slot of
/// the plan in use (281, Amend); with none, the ways to get treasures (the raid, the lotto). Main thread.
class ILTreasureChooseUI : public ILHookedWindow<ILDialog>, public ILTreasureChooseUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    void InitParam(std::int32_t slot);
    void SelectOnClick(std::int32_t modelId);
    void WearOnClick();
    void CloseOnClick();
    void RaidOnClick();
    void LottoOnClick();

    static std::vector<ILTreasureCacheData*> Candidates(std::int32_t slot);
    /// The list order: owned, then more held pieces, higher tier, higher top star, higher model id.
    static bool ComesFirst(const ILTreasureCacheData& a, const ILTreasureCacheData& b);
    std::int32_t SelectedModel() const { return selected_; }

private:
    void Fill();
    void OnSubscribe(bool on) override;

    EquipCells::Cells cells_;
    std::vector<ILTreasureCacheData*> list_;
    std::int32_t slot_ = 0;
    std::int32_t selected_ = 0;
};

}  // namespace Quillmere::UI
