#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/render/PanelAnimation.h"

struct ILTrophyRewardCfg;

namespace Quillmere::UI
{

class ILLeagueSystem;

/// The compact league progress widget: the trophy count, a bar towards the next reward of the trophy
/// road and that reward's icon, with a badge while it can be claimed. Main thread.
class ILLeagueRankView
{
public:
    /// Where the bar stands with and without a reward beside it.
    static constexpr dm::engine::scene::Vector2 postion_has_reward{-24.0f, -6.5f};
    static constexpr dm::engine::scene::Vector2 postion_no_reward{5.0f, -6.5f};

    /// The reward the bar runs to (none once every reward is claimed or past the last one), the fill
    /// towards it and whether it can be claimed now.
    struct Progress
    {
        const ILTrophyRewardCfg* target = nullptr;
        float fill = 1.0f;
        bool claimable = false;
    };
    static Progress Of(const ILLeagueSystem& league);

    void Init(dm::engine::scene::GameObject& root);
    void SetContent();
    void Cleanup();

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> rank_parent;
    dm::engine::scene::Ref<dm::engine::ui::Image> total_league_progress;
    dm::engine::scene::Ref<dm::engine::ui::Text> total_league_coun;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> reward_parent;
    dm::engine::scene::Ref<dm::engine::ui::Image> total_league_reward;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> total_league_point;
    dm::engine::scene::Ref<PanelAnimation> total_league_reward_anim;
};

}  // namespace Quillmere::UI
