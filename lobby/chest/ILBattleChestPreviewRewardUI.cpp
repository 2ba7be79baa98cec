/*
 * Shows what a battle chest may hold as a scrolling list of item rows. ShowRewards turns the chest
 * and the player's progress into a loot row, cuts its items into groups and gives the list their
 * number; the list then calls OnGetItemByIndex to fill each line from those groups. The groups
 * therefore have to stay in place while the list is drawing.
 */
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILItemPairs.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

void ILBattleChestPreviewRewardUI::Init(BaseWindowPtr win)
{
    InitBound<ILBattleChestPreviewRewardUINodes>(win, *this);
    tableLootItems = std::make_unique<dm::lobby::tables::LootPreview>();
}

void ILBattleChestPreviewRewardUI::OnSubscribe(bool on)
{
    HookClicks({{btn_close.Get(), Click::Bind<&ILBattleChestPreviewRewardUI::OnClickClose>(this)}}, on);
}

void ILBattleChestPreviewRewardUI::ShowRewards(const ILBattleChestCfg& cfg)
{
    // An unset std::function throws when called, hence the test.
    groups.clear();
    // The chapters' progress picks the loot row; the start hands it over (the chest ranks below them).
    const std::int32_t progress = progressIndex ? progressIndex() : 0;
    const std::int32_t lootId = dm::lobby::tables::LootPreview::ChestLootId(cfg, progress);
    for (const auto& entry : tableLootItems ? tableLootItems->ChestPreview(lootId) : Row{})
    {
        // A new group starts when there is none or the last is full, so 10 items give groups of 4,
        // 4 and 2, and no group is ever empty.
        if (groups.empty() || groups.back().size() >= static_cast<std::size_t>(GROUPCELLCOUNT))
        {
            groups.emplace_back();
        }
        groups.back().push_back(entry);
    }
    auto* list = group_layout.Get();
    if (list == nullptr)
    {
        return;
    }
    if (!initLoopListView)
    {
        // One list entry is a whole line of up to GROUPCELLCOUNT items, so the list itself has a
        // single column.
        list->columns = 1;
        list->updateContent = [this](dm::engine::scene::GameObject& line, int index)
        { OnGetItemByIndex(line, index); };
        initLoopListView = true;
    }
    list->SetItemCount(static_cast<int>(groups.size()));
    list->RefreshAll();
    list->JumpTo(0);
}

void ILBattleChestPreviewRewardUI::OnGetItemByIndex(dm::engine::scene::GameObject& line, int index)
{
    // Lines are recycled for other indexes, so the view belongs to the line object and is built
    // only the first time that line appears.
    auto& view = rewardGroupViews[&line];
    if (!view)
    {
        view = std::make_unique<ILCompoundItemGroupView>();
        view->Init(line);
    }
    const bool shown = index >= 0 && static_cast<std::size_t>(index) < groups.size();
    // Set on every call, because a line hidden for an index out of range may come back for a valid
    // one.
    line.SetActive(shown);
    if (!shown)
    {
        return;
    }
    std::vector<IntIntKeyValue> pairs;
    for (const auto& entry : groups[static_cast<std::size_t>(index)])
    {
        pairs.push_back({entry.itemId, entry.count});
    }
    view->SetReward(pairs);
}

void ILBattleChestPreviewRewardUI::OnClickClose()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILBattleChestPreviewRewardUI::Hiding()
{
    groups.clear();
    ILHookedWindow::Hiding();
}

void ILBattleChestPreviewRewardUI::Destroy()
{
    groups.clear();
    for (auto& [cell, view] : rewardGroupViews)
    {
        // The views are cleaned up while the map still owns them, and before the base class is
        // destroyed.
        view->Cleanup();
    }
    rewardGroupViews.clear();
    tableLootItems.reset();
    group_layout = {};
    btn_close = {};
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
