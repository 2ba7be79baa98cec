/*
 * Draws one powerup as an icon on a ring: Init finds the two images in a cell, and SetSkill asks
 * the hero reads for the powerup's skill series, which gives both the icon and the ring's colour.
 * Init must come first, since a missing image is passed over without a message.
 */
#include "lobby/base/views/ILSkillView.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"

#include "lobby/base/views/ILModelReads.h"

#include "generated/lobby/tables/ILRecords.h"

#include <set>
#include <string>

namespace Quillmere::UI
{

namespace
{

void Clear(dm::engine::ui::Image* image)
{
    if (image != nullptr)
    {
        KernoExt::SetSprite(*image, "");
        image->GetGameObject().SetActive(false);
    }
}

}  // namespace

std::string_view ILSkillView::RingOf(int skillColor)
{
    return Quillmere::Define::GlobleDefine::GetSkillBG(skillColor);
}

void ILSkillView::Init(dm::engine::scene::Transform& cell)
{
    iconf = ExtensionUtil::FindComponent<dm::engine::ui::Image>(cell, "iconf");
    icon = ExtensionUtil::FindComponent<dm::engine::ui::Image>(cell, "iconmask/icon");
}

void ILSkillView::SetSkill(const ILPowerupCfg* powerup)
{
    const ILSkillSeriesCfg* series =
        powerup != nullptr ? ILHeroReads::Get().SkillSeries(powerup->ID) : nullptr;
    if (series == nullptr)
    {
        // The last skill's icon in its place would name the wrong skill.
        static std::set<int> said;
        // A null powerup just empties the cell. The set is static, so an id is logged once for all
        // cells together.
        if (powerup != nullptr && said.insert(powerup->ID).second)
        {
            BDebug::LogWarning("ILSkillView: powerup " + std::to_string(powerup->ID) +
                               " is in no skill series");
        }
        Clear(icon.Get());
        Clear(iconf.Get());
        return;
    }
    if (auto* image = icon.Get())
    {
        KernoExt::SetSprite(*image, series->icon);
    }
    if (auto* image = iconf.Get())
    {
        KernoExt::SetSprite(*image, RingOf(series->skillColor));
    }
}

void ILSkillView::Cleanup()
{
    // Only the references are dropped, the images keep their last sprites; the view needs Init
    // again before it can draw.
    icon = nullptr;
    iconf = nullptr;
    ILObject::Cleanup();
}

}  // namespace Quillmere::UI
