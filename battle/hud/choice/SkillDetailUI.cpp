/*
 * Fills the dialog that lists the local hero's shown skills, one row per skill. Enter binds the
 * close button and calls SetUI, which reads the hero and hands its skills to the overload that
 * builds the rows. Rows are copies of a hidden template and stay in `views`, so a later fill
 * reuses them and copies only what is lacking. Init must have found the template and its group
 * first, and Destroy empties the pool again.
 */
#include "battle/hud/choice/SkillDetailUI.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudTemplate.h"

namespace Quillmere::UI
{

using Click = ExtensionUtil::ClickCallback;

void SkillDetailItemView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    background = ExtensionUtil::FindComponent<ImageRe>(transf, "background");
    skillIcon = ExtensionUtil::FindComponent<ImageRe>(transf, "icon");
    txt_describe = ExtensionUtil::FindComponent<TextRe>(transf, "Text");
    txt_level = ExtensionUtil::FindComponent<TextRe>(transf, "level");
}

std::string SkillDetailItemView::LevelText(const GamePlay::Skill& skill)
{
    return skill.isMax() ? std::string("max") : "Lv." + std::to_string(skill.level);
}

void SkillDetailItemView::SetContent(const GamePlay::Skill& skill)
{
    // Without a series the frame, icon and description keep what they had, while the level is
    // still written.
    if (const SkillSeriesCfg* series = skill.skillSeriesCfg)
    {
        if (ImageRe* frame = background.Get())
        {
            KernoExt::SetSprite(*frame, Quillmere::Define::GlobleDefine::GetSkillBG(series->skillColor));
        }
        if (ImageRe* icon = skillIcon.Get())
        {
            KernoExt::SetSprite(*icon, series->icon);
        }
        if (TextRe* text = txt_describe.Get())
        {
            text->SetTextNoLocalization(GamePlay::BattleExtension::PowerupDesc(series, skill.level));
        }
    }
    if (TextRe* text = txt_level.Get())
    {
        text->SetTextNoLocalization(LevelText(skill));
    }
    // A reused row may have been hidden by a shorter list, so filling it also shows it.
    SetActive(true);
}

void SkillDetailItemView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
}

void SkillDetailUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    showAnimation = false;
    scroll = Part<dm::engine::ui::ScrollRect>("ScrollView");
    group = PartObject("ScrollView/Viewport/group");
    temp = PartObject("ScrollView/Viewport/group/item");
    btn_close = Part<ButtonRe>("btn_close");
    // The template stays hidden, as its copies are what the player sees.
    MonoUtils::SetActive(temp.Get(), false);
}

void SkillDetailUI::Enter()
{
    HudDialog::Enter();
    ExtensionUtil::AddClickEvent(btn_close.Get(), Click::Bind<&SkillDetailUI::OnClickClose>(this));
    SetUI();
}

void SkillDetailUI::SetUI()
{
    // With no local hero the list passed on is empty, which hides any rows left from before.
    GamePlay::Actor* hero = HudReads::LocalPlayer();
    SetUI(hero != nullptr ? GamePlay::BattleExtension::GetShowSkills(*hero)
                          : std::vector<GamePlay::Skill*>{});
}

void SkillDetailUI::SetUI(const std::vector<GamePlay::Skill*>& skills)
{
    // Counts the rows filled so far and is also the index of the next one. With five pooled rows
    // and three skills, rows 0 to 2 are refilled and rows 3 and 4 hidden below.
    std::size_t shown = 0;
    for (const GamePlay::Skill* skill : skills)
    {
        if (skill == nullptr)
        {
            // A null skill uses up no row, so the list has no gap.
            continue;
        }
        if (views.size() <= shown)
        {
            dm::engine::scene::GameObject* made =
                temp && group ? HudTemplate::Copy(*temp, group->GetTransform()) : nullptr;
            if (made == nullptr)
            {
                // No template, no group or a failed copy ends the fill here. The rows already made
                // stay usable, as a view is pooled only once it has its object.
                break;
            }
            auto view = std::make_unique<SkillDetailItemView>();
            view->Init(made->GetTransform());
            views.push_back(std::move(view));
        }
        views[shown++]->SetContent(*skill);
    }
    for (std::size_t i = shown; i < views.size(); ++i)
    {
        views[i]->SetActive(false);
    }
    if (dm::engine::ui::ScrollRect* s = scroll.Get())
    {
        // MAX_SKILL_COUNT is where scrolling begins, not a cap: ten skills still give ten rows.
        s->SetEnabled(shown >= static_cast<std::size_t>(MAX_SKILL_COUNT));
    }
    if (auto* rect = group ? group->GetComponent<dm::engine::ui::RectTransform>() : nullptr)
    {
        // The group keeps the offset of the last scrolling, so each fill puts it back to its
        // start.
        rect->anchoredPosition = {0.0f, 0.0f};
    }
}

bool SkillDetailUI::Scrolls() const
{
    return scroll && scroll->Enabled();
}

std::size_t SkillDetailUI::ShownEntries() const
{
    std::size_t n = 0;
    for (const auto& view : views)
    {
        n += view->root && view->root->ActiveSelf() ? 1 : 0;
    }
    return n;
}

void SkillDetailUI::OnClickClose()
{
    CloseByName(UINAME);
}

void SkillDetailUI::Hiding()
{
    // Undoes the binding made in Enter with the same method and object, so that reopening does not
    // leave two handlers on the button.
    ExtensionUtil::RemoveClickEvent(btn_close.Get(), Click::Bind<&SkillDetailUI::OnClickClose>(this));
    HudDialog::Hiding();
}

void SkillDetailUI::Destroy()
{
    // An empty pool makes the next fill copy new rows instead of writing to those of this window.
    views.clear();
    group = {};
    temp = {};
    btn_close = {};
    HudDialog::Destroy();
}

}  // namespace Quillmere::UI
