#include "lobby/chest/ILBattleChestPreviewRewardUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/breakthrough/ILBreakthroughSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Click = ExtensionUtil::ClickCallback;

namespace
{

constexpr std::int32_t kViewKind = 1;

}  // namespace

void ILBattleChestPreviewRewardUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        group_layout = ExtensionUtil::FindComponent<dm::engine::ui::RecyclingListView>(t, "ScrollView");
        btn_close = ExtensionUtil::GetButton(t, "clost_btn");
    }
    tableLootItems = std::make_unique<dm::lobby::tables::LootPreview>();
}

void ILBattleChestPreviewRewardUI::OnSubscribe(bool on)
{
    HookClicks({{btn_close.Get(), Click::Bind<&ILBattleChestPreviewRewardUI::OnClickClose>(this)}}, on);
}

void ILBattleChestPreviewRewardUI::Enter()
{
    ILDialog::Enter();
    Subscribe(true);
}

void ILBattleChestPreviewRewardUI::ShowRewards(const ILBattleChestCfg& cfg)
{
    groups.clear();
    const std::int32_t progress =
        progressIndex ? progressIndex() : ILBreakthroughSystem::Instance()->maxProgressIndex();
    const std::int32_t lootId = dm::lobby::tables::LootPreview::ChestLootId(cfg, progress);
    for (const auto& entry : tableLootItems ? tableLootItems->ChestPreview(lootId) : Row{})
    {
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
    int entries = 0;
    for (const Row& row : groups)
    {
        entries += static_cast<int>(row.size());
    }
    if (!initLoopListView)
    {
        list->columns = GROUPCELLCOUNT;
        list->updateContent = [this](dm::engine::scene::GameObject& cell, int index)
        { OnGetItemByIndex(cell, index); };
        initLoopListView = true;
    }
    list->SetItemCount(entries);
    list->RefreshAll();
    list->JumpTo(0);
}

void ILBattleChestPreviewRewardUI::OnGetItemByIndex(dm::engine::scene::GameObject& cell, int index)
{
    auto& view = rewardGroupViews[&cell];
    if (!view)
    {
        view = std::make_unique<ILCompoundItemView>();
        view->Init(cell);
    }
    const auto row = static_cast<std::size_t>(index / GROUPCELLCOUNT);
    const auto at = static_cast<std::size_t>(index % GROUPCELLCOUNT);
    if (index < 0 || row >= groups.size() || at >= groups[row].size())
    {
        view->SetShow(false);
        return;
    }
    view->SetShow(true);
    view->ShowItem(groups[row][at].itemId, groups[row][at].count, kViewKind, true);
}

void ILBattleChestPreviewRewardUI::OnClickClose()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILBattleChestPreviewRewardUI::Hiding()
{
    groups.clear();
    Subscribe(false);
    ILDialog::Hiding();
}

void ILBattleChestPreviewRewardUI::Destroy()
{
    Subscribe(false);
    groups.clear();
    for (auto& [cell, view] : rewardGroupViews)
    {
        view->Cleanup();
    }
    rewardGroupViews.clear();
    tableLootItems.reset();
    group_layout = {};
    btn_close = {};
    ILDialog::Destroy();
}

void ILBattleChestPreviewRewardUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILBattleChestPreviewRewardUI>(std::string(kClassName),
                                                     domain.FindClass(ILDialog::kClassName));
}

}  // namespace Quillmere::UI
