/*
 * Shows the local player's powerups as a row of pooled badges. Init finds the group, its template
 * and the button, and SetContent can then run again whenever the list changes: it reuses the
 * badges it has, copies the template for more, hides the surplus and rescales the row. Badges stay
 * in skill_views until Cleanup recycles them, and position i holds skill i.
 */
#include "battle/hud/window/GotSkillView.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleExtension.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/core/HudTemplate.h"
#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

using Badges = Quillmere::Resource::ObjectPool<SkillCircleItemView>;

float GotSkillView::BadgeScale(int count)
{
    // Above the limit, count times scale stays at ten: 16 badges get 0.625, 20 get 0.5.
    return count <= MAX_SKILL_COUNT ? 1.0f : static_cast<float>(MAX_SKILL_COUNT) / static_cast<float>(count);
}

void GotSkillView::Init(dm::engine::scene::Transform& transf, dm::engine::scene::GameObject* windowRoot,
                        bool canShowDetail)
{
    root = &transf.GetGameObject();
    windowroot = windowRoot;
    if (auto* group = transf.Find("group"))
    {
        skill_group = &group->GetGameObject();
        skill_groupt_fitter = group->GetGameObject().GetComponent<dm::engine::ui::ContentSizeFitter>();
        skill_groupt_layout = group->GetGameObject().GetComponent<dm::engine::ui::HorizontalLayoutGroup>();
    }
    skill_temp = ExtensionUtil::FindGo(transf, "group/template_skill");
    btn_click = transf.GetGameObject().GetComponent<ButtonRe>();
    if (canShowDetail)
    {
        // The callback is bound to this object, so Cleanup has to unhook it before the view is
        // reused.
        ExtensionUtil::AddClickEvent(
            btn_click.Get(), ExtensionUtil::ClickCallback::Bind<&GotSkillView::OnClickShowDetail>(this));
    }
}

void GotSkillView::SetContent()
{
    GamePlay::Actor* hero = HudReads::LocalPlayer();
    const std::vector<GamePlay::Skill*> skills =
        hero != nullptr ? GamePlay::BattleExtension::GetShowSkills(*hero) : std::vector<GamePlay::Skill*>{};
    const int n = static_cast<int>(skills.size());
    dm::engine::scene::GameObject* group = skill_group.Get();
    for (int i = 0; i < n; ++i)
    {
        if (static_cast<int>(skill_views.size()) <= i)
        {
            dm::engine::scene::GameObject* made = skill_temp && group != nullptr
                                                      ? HudTemplate::Copy(*skill_temp, group->GetTransform())
                                                      : nullptr;
            if (made == nullptr)
            {
                // Without a template or group the later badges could not be made either, so the
                // loop ends with those that exist.
                break;
            }
            auto badge = Badges::GetObj();
            badge->Init(made->GetTransform());
            skill_views.push_back(std::move(badge));
        }
        skill_views[static_cast<std::size_t>(i)]->SetContent(*skills[static_cast<std::size_t>(i)]);
    }
    // After a drop from eight skills to five, badges 5 to 7 are hidden here and kept for later.
    for (std::size_t i = static_cast<std::size_t>(n); i < skill_views.size(); ++i)
    {
        skill_views[i]->SetActive(false);
    }
    if (n > 0 && group != nullptr)
    {
        const float s = BadgeScale(n);
        auto& t = group->GetTransform();
        // The group opens with the template and its head icon; the badges follow.
        for (std::size_t c = 2; c < t.ChildCount(); ++c)
        {
            // Set at scale 1 too, so badges shrunk earlier grow back when the list gets shorter.
            t.GetChild(c)->SetLocalScale({s, s, s});
        }
        if (auto* fitter = skill_groupt_fitter.Get())
        {
            fitter->SetEnabled(n <= MAX_SKILL_COUNT);
        }
        if (auto* layout = skill_groupt_layout.Get())
        {
            // The gaps shrink with the badges: 20 skills give 18 * 0.5 = 9.
            layout->spacing = SLIILL_CELL_SPACING * s;
        }
    }
    MonoUtils::SetActive(group, n > 0);
}

void GotSkillView::OnClickShowDetail()
{
    WindowManager::OpenDialog(std::string(HudNames::SkillDetailUI), {}, false, false, true);
}

void GotSkillView::CloseDetail()
{
    WindowManager::CloseDialog(std::string(HudNames::SkillDetailUI), false);
}

void GotSkillView::Freeze()
{
    MonoUtils::SetActive(root.Get(), false);
}

void GotSkillView::UnFreeze()
{
    MonoUtils::SetActive(root.Get(), true);
}

void GotSkillView::Cleanup()
{
    for (auto& badge : skill_views)
    {
        // The pointer itself is handed over, so the entries must not be used afterwards and the
        // list is cleared.
        Badges::Recycle(std::move(badge));
    }
    skill_views.clear();
    // Needs btn_click still set, and the same method and object as in Init to name the callback to
    // remove.
    ExtensionUtil::RemoveClickEvent(
        btn_click.Get(), ExtensionUtil::ClickCallback::Bind<&GotSkillView::OnClickShowDetail>(this));
    root = {};
    windowroot = {};
    skill_group = {};
    skill_groupt_fitter = {};
    skill_groupt_layout = {};
    skill_temp = {};
    btn_click = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
