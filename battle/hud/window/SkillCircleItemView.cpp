/*
 * Fills one powerup badge from a skill: frame and icon come from its series row, the star text
 * from its level. Init binds the parts, after which SetContent may be called again for another
 * skill, as GotSkillView does when it reuses badges.
 */
#include "battle/hud/window/SkillCircleItemView.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"

#include "battle/entity/ISkillMgr.h"

namespace Quillmere::UI
{

void SkillCircleItemView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    background = ExtensionUtil::FindComponent<ImageRe>(transf, "background");
    icon = ExtensionUtil::FindComponent<ImageRe>(transf, "icon");
    level = ExtensionUtil::FindComponent<TextRe>(transf, "level");
}

void SkillCircleItemView::SetContent(const GamePlay::Skill& skill)
{
    const SkillSeriesCfg* series = skill.skillSeriesCfg;
    if (series != nullptr)
    {
        if (ImageRe* frame = background.Get())
        {
            KernoExt::SetSprite(*frame, Quillmere::Define::GlobleDefine::GetSkillBG(series->skillColor));
        }
        if (ImageRe* image = icon.Get())
        {
            KernoExt::SetSprite(*image, series->icon);
        }
    }
    if (TextRe* text = level.Get())
    {
        // A skill at level 3 reads "3"; at its maximum the word replaces the number.
        const std::string suffix = skill.isMax() ? std::string("max") : std::to_string(skill.level);
        text->SetTextNoLocalization(StringExt::GetQuadTag("battle_choose_star", 1.0f, "", suffix));
    }
    // GotSkillView hides spare badges, so filling one has to show it again.
    SetActive(true);
}

void SkillCircleItemView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
}

void SkillCircleItemView::Cleanup()
{
    // Init has to bind the view again before its next use.
    root = {};
    background = {};
    icon = {};
    level = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
