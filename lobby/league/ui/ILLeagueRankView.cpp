/*
 * Works out how far the player is towards one reward of the trophy road and draws it in a small
 * widget. Of is a pure calculation over the league system's values; SetContent calls it and writes
 * the result to the scene. Init looks the nodes up by path and has to run before SetContent can
 * show anything, and Cleanup lets go of them again.
 */
#include "lobby/league/ui/ILLeagueRankView.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/league/ILLeagueSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <string>

namespace Quillmere::UI
{

ILLeagueRankView::Progress ILLeagueRankView::Of(const ILLeagueSystem& league)
{
    const auto& road = league.rlist;
    const ILTrophyRewardCfg* target = nullptr;
    // The target is the first claimable reward; with nothing claimed yet, the first row; otherwise
    // the row after the last one reached. On a road of 100, 200 and 300 with 250 trophies and the
    // first two claimed, that is 300.
    if (league.fires_can_get_reward_index >= 0 &&
        static_cast<std::size_t>(league.fires_can_get_reward_index) < road.size())
    {
        target = road[static_cast<std::size_t>(league.fires_can_get_reward_index)];
    }
    else if (league.gotrewards.empty())
    {
        target = road.empty() ? nullptr : road.front();
    }
    else if (!league.GotAllRewards())
    {
        const auto next = static_cast<std::size_t>(std::max(league.last_reward_index + 1, 0));
        target = next < road.size() ? road[next] : nullptr;
    }
    Progress out;
    if (target == nullptr)
    {
        // Without a target the defaults stand: a full bar and nothing to claim.
        return out;
    }
    out.target = target;
    const ILTrophyRewardCfg* pre = league.GetPreTrophyRewardCfg(target->ID);
    // The bar measures from the previous threshold: between 200 and 300, 250 trophies fill it to
    // 0.5. The first row measures from 0.
    const std::int32_t base = pre != nullptr ? pre->trophy : 0;
    const std::int32_t span = target->trophy - base;
    // A road whose rows share a value is reached as soon as it is reached at all.
    out.fill =
        span > 0 ? std::clamp(static_cast<float>(league.trophy - base) / static_cast<float>(span), 0.0f, 1.0f)
                 : (league.trophy >= target->trophy ? 1.0f : 0.0f);
    out.claimable = league.CanGetTrophyReward(*target);
    return out;
}

void ILLeagueRankView::Init(dm::engine::scene::GameObject& go)
{
    root = &go;
    auto& t = go.GetTransform();
    rank_parent = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(t, "pro_bg");
    total_league_progress = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "pro_bg/progress_bar");
    total_league_coun = ExtensionUtil::GetText(t, "pro_bg/tnum");
    reward_parent = ExtensionUtil::FindGo(t, "reward_parent");
    total_league_reward = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "reward_parent/reward");
    total_league_point = ExtensionUtil::FindGo(t, "reward_parent/point");
    total_league_reward_anim = ExtensionUtil::FindComponent<PanelAnimation>(t, "reward_parent/reward");
}

void ILLeagueRankView::SetContent()
{
    const ILLeagueSystem& league = *ILLeagueSystem::Instance();
    WindowText::SetRaw(total_league_coun.Get(), std::to_string(league.trophy));
    const Progress progress = Of(league);
    if (auto* bar = total_league_progress.Get())
    {
        bar->fillAmount = progress.fill;
        bar->SetVerticesDirty();
    }
    // Only the first item of the reward gives the icon; if the table has no such item, the sprite
    // stays as it was.
    const ILItemCfg* item = nullptr;
    if (progress.target != nullptr && progress.target->rewardItem && !progress.target->rewardItem->empty())
    {
        item = ILCfgMgr::GetILItemCfg(progress.target->rewardItem->front());
    }
    const bool hasReward = progress.target != nullptr;
    if (auto* parent = reward_parent.Get())
    {
        parent->SetActive(hasReward);
    }
    if (auto* bar = rank_parent.Get())
    {
        bar->anchoredPosition = hasReward ? postion_has_reward : postion_no_reward;
    }
    if (!hasReward)
    {
        if (auto* anim = total_league_reward_anim.Get())
        {
            // The early return skips the restart below, so the animation has to be stopped here.
            anim->Stop();
        }
        return;
    }
    if (auto* icon = total_league_reward.Get(); icon != nullptr && item != nullptr)
    {
        KernoExt::SetSprite(*icon, item->icon);
    }
    if (auto* point = total_league_point.Get())
    {
        point->SetActive(progress.claimable);
    }
    // Restarted while the reward waits for its claim, rewound otherwise.
    if (auto* anim = total_league_reward_anim.Get())
    {
        anim->Stop();
        if (progress.claimable)
        {
            anim->Play();
        }
    }
}

void ILLeagueRankView::Cleanup()
{
    if (auto* anim = total_league_reward_anim.Get())
    {
        // Stopped while the reference still holds; the lines after it clear it with the others.
        anim->Stop();
    }
    total_league_reward_anim = nullptr;
    root = nullptr;
    rank_parent = nullptr;
    total_league_progress = nullptr;
    total_league_coun = nullptr;
    reward_parent = nullptr;
    total_league_reward = nullptr;
    total_league_point = nullptr;
}

}  // namespace Quillmere::UI
