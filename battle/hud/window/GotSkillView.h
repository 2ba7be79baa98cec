#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutGroup.h"

#include "core/pools/IPoolObject.h"

#include "battle/hud/window/SkillCircleItemView.h"
#include "ui/widgets/ButtonRe.h"

#include <memory>
#include <vector>

namespace Quillmere::UI
{

/// The strip of the local hero's gained powerups: one badge each, shrunk (and closer together) when
/// there are more than ten; a tap opens the powerup detail dialog. Pooled.
class GotSkillView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr int MAX_SKILL_COUNT = 10;
    static constexpr float SLIILL_CELL_SPACING = 18.0f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> windowroot;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> skill_group;
    dm::engine::scene::Ref<dm::engine::ui::ContentSizeFitter> skill_groupt_fitter;
    dm::engine::scene::Ref<dm::engine::ui::HorizontalLayoutGroup> skill_groupt_layout;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> skill_temp;
    dm::engine::scene::Ref<ButtonRe> btn_click;
    std::vector<std::shared_ptr<SkillCircleItemView>> skill_views;

    /// The badges' scale for that many powerups.
    static float BadgeScale(int count);

    void Init(dm::engine::scene::Transform& transf, dm::engine::scene::GameObject* windowRoot,
              bool canShowDetail);
    void SetContent();
    void OnClickShowDetail();
    void CloseDetail();
    void Freeze();
    void UnFreeze();
    void Cleanup() override;
};

}  // namespace Quillmere::UI
