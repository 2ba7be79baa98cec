/*
 * Lays a star-up record out as old values against new ones, plus the skill block when the record
 * holds a skill. Init caches the star objects, the property rows and the two places of the
 * property block, and Show depends on all of them. Show keeps a bare pointer to the record for
 * later clicks and schedules AdapterSkillIcon, which needs laid-out text. Hiding clears the record
 * and drops the pointer, while Destroy only drops it.
 */
#include "lobby/heroes/ui/ILCharacterStarupUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/window/ILCallLater.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterStarupData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupData.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILCharacterUI.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <string>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

// The new value is written only on a rise, and its label and the arrow are hidden otherwise, so a
// stale number is never seen. 120 to 135 shows both numbers; an equal or lower new value leaves
// the old one alone.
void ILCharacterStarupPropertyView::SetData(std::int32_t oldValue, std::int32_t newValue)
{
    HeroText::SetRaw(pvalue.Get(), StringExt::ToCacheString(oldValue));
    const bool rose = oldValue < newValue;
    if (rose)
    {
        HeroText::SetRaw(ptov.Get(), StringExt::ToCacheString(newValue));
    }
    if (auto* go = arrow.Get())
    {
        go->SetActive(rose);
    }
    if (auto* label = ptov.Get())
    {
        label->GetGameObject().SetActive(rose);
    }
}

void ILCharacterStarupUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILCharacterStarupUINodes>(win, *this);
    showAnimation = false;
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    maskCanvas_ = ILWindowEffects::MaskCanvas(windowRoot.Get());
    if (auto* stars = t.Find("RewardContent/starc"))
    {
        for (std::size_t i = 0; i < stars->ChildCount(); ++i)
        {
            starlist.emplace_back(&stars->GetChild(i)->GetGameObject());
        }
    }
    for (std::size_t i = 0; i < propertylist.size(); ++i)
    {
        propertylist[i].BindLayout(ExtensionUtil::FindGo(t, "RewardContent/propc/p" + std::to_string(i)));
    }
    MonoUtils::SetActive(lvbg.Get(), false);
    MonoUtils::SetActive(lockimg.Get(), false);
    if (auto* rect = propc.Get())
    {
        // The layout's own place is read once, and Show assigns one of these two absolute
        // positions, so repeated shows never drift. With y at 100, the place without a skill is
        // 40.
        pviewpos = rect->anchoredPosition;
        pcviewpos = {pviewpos.x, pviewpos.y - kNoSkillDrop};
    }
    HookClicks({{skillframe.Get(), Click::Bind<&ILCharacterStarupUI::ClickSkillHandler>(this)}}, true);
}

void ILCharacterStarupUI::Show(ILCharacterStarupData& record)
{
    if (record.roledata == nullptr)
    {
        Close();
        return;
    }
    // The record is kept by address, so it has to outlive the time the dialog is shown.
    _cdata = &record;
    ILCharacterData& hero = *record.roledata;
    for (std::size_t i = 0; i < starlist.size(); ++i)
    {
        if (auto* star = starlist[i].Get())
        {
            // At level 3 the stars at indices 0, 1 and 2 are on.
            star->SetActive(static_cast<int>(i) < hero.Level());
        }
    }
    const auto heroes = ILCharacterSystem::Instance();
    // Calculated before the map is read, so `now` holds the new level's values; the old ones come
    // from the record.
    heroes->CalculateCharacterPvpProperties(hero);
    const ILPropertyMap& now = heroes->GetCharacterPvpProperties(hero);
    for (std::size_t i = 0; i < propertylist.size(); ++i)
    {
        const std::int32_t k = ILCharacterUI::PROPERTY_DIC[i];
        propertylist[i].SetData(HeroText::Shown(k, record.lastvaluedic.Find(k)),
                                HeroText::Shown(k, now.Find(k)));
    }
    const ILPowerupData* skill = record.skilldata;
    if (auto* block = skillc.Get())
    {
        block->SetActive(skill != nullptr && skill->cfg != nullptr);
    }
    auto* rect = propc.Get();
    // Without a skill the block takes the lower place and there is no text to measure, so the
    // method ends before scheduling AdapterSkillIcon.
    if (skill == nullptr || skill->cfg == nullptr)
    {
        if (rect != nullptr)
        {
            rect->anchoredPosition = pcviewpos;
        }
        return;
    }
    const ILSkillSeriesCfg* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(skill->cfg->ID);
    // A series with usingType 1 at level 2 or more counts as upgraded; its level 1, and any other
    // series, counts as obtained.
    const bool upgraded = series != nullptr && series->usingType == 1 && skill->level > 1;
    HeroText::SetKey(obtaintip.Get(), upgraded ? "ROLE_UI_3" : "ROLE_UI_2");
    HeroText::SetKey(sname.Get(), skill->cfg->nameKey);
    HeroText::SetRaw(sdesp.Get(), series != nullptr ? ILPowerupSystem::PowerupDescribe(*series, skill->level)
                                                    : ILPowerupSystem::PowerupDescribe(*skill->cfg));
    if (series != nullptr && skillicon.Get() != nullptr)
    {
        KernoExt::SetSprite(*skillicon, series->icon);
    }
    const bool active = series != nullptr && series->usingType == 1;
    if (auto* lv = lvbg.Get())
    {
        lv->SetActive(active);
    }
    if (active)
    {
        HeroText::SetRaw(skilllv.Get(), "LV" + std::to_string(skill->level));
    }
    if (rect != nullptr)
    {
        rect->anchoredPosition = pviewpos;
    }
    // The text has only just been set; the delay lets it be laid out before its characters are
    // measured.
    CallLater<&ILCharacterStarupUI::AdapterSkillIcon>(*this, 0.05f);
}

void ILCharacterStarupUI::AdapterSkillIcon()
{
    auto* desc = sdesp.Get();
    if (desc == nullptr)
    {
        return;
    }
    float a = 280.0f;
    const auto& layout = desc->Layout();
    if (!layout.characters.empty() && layout.lines.size() == 1)
    {
        const auto& last = layout.characters.back();
        // Half the right edge of the last character: with the cursor at 200 and a width of 20, a
        // is 110, so both labels go to x = 65 - 110 = -45 and the icon to -110. Any other line
        // count keeps 280.
        a = (last.cursorPos.x + last.charWidth) / 2.0f;
    }
    const auto place = [](dm::engine::ui::RectTransform* rect, float x)
    {
        if (rect != nullptr)
        {
            rect->anchoredPosition.x = x;
        }
    };
    place(desc->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), SKILL0_W / 2.0f - a);
    if (auto* name = sname.Get())
    {
        place(name->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), SKILL0_W / 2.0f - a);
    }
    place(skillRoot.Get(), -a);
}

void ILCharacterStarupUI::ClickSkillHandler()
{
    if (_cdata != nullptr && _cdata->roledata != nullptr && _cdata->skilldata != nullptr)
    {
        HeroText::OpenSkillTip(skillRoot.Get(), *_cdata->roledata, *_cdata->skilldata);
    }
}

void ILCharacterStarupUI::Close()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

void ILCharacterStarupUI::Enter()
{
    ILDialog::Enter();
    ILWindowEffects::UnderContent(bgeff.Get(), maskCanvas_.Get(), windowRoot.Get());
}

void ILCharacterStarupUI::Hiding()
{
    ILWindowEffects::Stop(bgeff.Get());
    if (_cdata != nullptr)
    {
        _cdata->Clear();
        _cdata = nullptr;
    }
    ILDialog::Hiding();
}

void ILCharacterStarupUI::Destroy()
{
    HookClicks({{skillframe.Get(), Click::Bind<&ILCharacterStarupUI::ClickSkillHandler>(this)}}, false);
    // Init appends to this list, so it has to be empty before another Init.
    starlist.clear();
    _cdata = nullptr;
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
