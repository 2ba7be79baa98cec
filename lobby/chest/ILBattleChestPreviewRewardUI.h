#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/tables/LootPreview.h"
#include "lobby/base/widgets/ILCompoundItemGroupView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILBattleChestPreviewRewardUINodes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

struct ILBattleChestCfg;

namespace Quillmere::UI
{

/// "BattleChest/ILBattleChestPreviewRewardUI": what a battle chest may hold at the player's campaign
/// progress, item by item with the sum of its largest counts, four to a row. Chances are not shown.
/// Main thread.
class ILBattleChestPreviewRewardUI : public ILHookedWindow<ILDialog>, public ILBattleChestPreviewRewardUINodes
{
public:
    static constexpr int GROUPCELLCOUNT = 4;
    using Row = std::vector<dm::lobby::tables::ItemCount>;

    /// The player's highest breakthrough progress index, set by the start; unset: 0, the first row.
    static inline std::function<std::int32_t()> progressIndex;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;

    void ShowRewards(const ILBattleChestCfg& cfg);
    void OnClickClose();

    const std::vector<Row>& Groups() const { return groups; }

private:
    void OnSubscribe(bool on) override;
    void OnGetItemByIndex(dm::engine::scene::GameObject& line, int index);

    std::vector<Row> groups;
    std::unique_ptr<dm::lobby::tables::LootPreview> tableLootItems;
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILCompoundItemGroupView>> rewardGroupViews;
    bool initLoopListView = false;
};

}  // namespace Quillmere::UI
