/*
 * Fills, sizes and places the tip that explains a hero's skill and the levels of its series. Show
 * writes the texts and readies one row per level while the box is almost transparent, then
 * schedules ForcedToRefresh. That later call fits the heights, lets CalculatePosition place the
 * box beside the pressed target, and only then makes it opaque. Rows are kept in `rows_` and
 * reused between calls, with `shownRows_` marking how many belong to the current skill.
 */
#include "lobby/heroes/ui/ILActiveSkillTipsUI.h"

#include "engine/ui/LayoutGroup.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILCallLater.h"
#include "lobby/base/window/ILTipPlacement.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupData.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

namespace
{

// The height the text column's children take, as their layout left them.
float ColumnHeight(dm::engine::ui::RectTransform& column, float spacing)
{
    // Sums the active children and adds spacing between them only: heights 40, 60 and 20 with
    // spacing 8 give 120 + 16 = 136.
    float height = 0.0f;
    int shown = 0;
    auto& t = column.GetGameObject().GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
    {
        auto& child = t.GetChild(i)->GetGameObject();
        if (!child.ActiveSelf())
        {
            // Rows kept for reuse stay in the column while inactive and must not add height.
            continue;
        }
        if (auto* rect = child.GetComponent<dm::engine::ui::RectTransform>())
        {
            height += rect->sizeDelta.y;
            ++shown;
        }
    }
    // Without the max, an empty column would come out one spacing below zero.
    return height + spacing * static_cast<float>(std::max(0, shown - 1));
}

// A node's height, for its parent's layout too.
void SetHeight(dm::engine::scene::GameObject& go, float height)
{
    if (auto* rect = go.GetComponent<dm::engine::ui::RectTransform>())
    {
        // Axis 1 is the vertical one. The preferred height is set as well, because a parent layout
        // group sizes its children from it and could otherwise undo this size.
        rect->SetSizeWithCurrentAnchors(1, height);
    }
    if (auto* element = go.GetComponent<dm::engine::ui::LayoutElement>())
    {
        element->preferredHeight = height;
    }
}

// A label sized to the lines its text takes, at least one.
void FitHeight(dm::engine::ui::Text* label)
{
    if (label != nullptr)
    {
        // The font size is the floor, so an empty text still takes about one line.
        const auto& layout = label->Generate();
        SetHeight(label->GetGameObject(),
                  std::max(layout.preferredSize.y, static_cast<float>(label->fontSize)));
    }
}

}  // namespace

void ILActiveSkillTipsUI::Init(BaseWindowPtr win)
{
    InitBound<ILActiveSkillTipsUINodes>(win, *this);
}

void ILActiveSkillTipsUI::Enter()
{
    ILDialog::Enter();
    if (auto* group = tbggroup.Get())
    {
        group->alpha = 0.01f;
    }
}

ILActiveSkillTipsUI::Row& ILActiveSkillTipsUI::RowAt(std::size_t index)
{
    // A row is added even when its template could not be made, so the index still matches the
    // level and the loop ends; callers check `go` before using it.
    while (rows_.size() <= index)
    {
        Row row;
        auto* column = txtc.Get();
        auto* made =
            HeroText::Instantiate(ROW_TEMPLATE, column != nullptr ? &column->GetGameObject() : nullptr);
        row.go = made;
        row.BindLayout(made);
        rows_.push_back(row);
    }
    return rows_[index];
}

void ILActiveSkillTipsUI::Show(dm::engine::ui::RectTransform* target, const ILCharacterData& hero,
                               const ILPowerupData& skill)
{
    // Kept for CalculatePosition, which runs in the delayed call and looks the target up again
    // there.
    _target = target;
    if (auto* group = tbggroup.Get())
    {
        group->alpha = 0.01f;
    }
    if (skill.cfg == nullptr)
    {
        return;
    }
    const auto powerups = ILPowerupSystem::Instance();
    const ILSkillSeriesCfg* series = powerups->GetSkillSeriesCfg(skill.cfg->ID);
    if (series != nullptr && sicon.Get() != nullptr)
    {
        KernoExt::SetSprite(*sicon, series->icon);
    }
    HeroText::SetKey(sname.Get(), skill.cfg->nameKey);
    // Only a series with `usingType` 1 counts as active. A skill without a series is shown as
    // passive, with no level label.
    const bool active = series != nullptr && series->usingType == 1;
    if (auto* label = slv.Get())
    {
        label->GetGameObject().SetActive(active);
    }
    HeroText::SetKey(stype.Get(), active ? "ROLE_SKILL_INITIATIVE" : "ROLE_SKILL_PASSIVE");
    if (active)
    {
        HeroText::SetRaw(slv.Get(), "LV." + std::to_string(skill.level));
    }
    HeroText::SetRaw(sdesp.Get(), ILPowerupSystem::PowerupDescribe(*skill.cfg));
    // Without a series there are no level rows, and the loop further down hides any left from an
    // earlier skill.
    const std::size_t count = series != nullptr && series->skillIDs ? series->skillIDs->size() : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const ILPowerupCfg* level = ILCfgMgr::GetILPowerupCfg((*series->skillIDs)[i]);
        Row& row = RowAt(i);
        if (level == nullptr || row.go.Get() == nullptr)
        {
            continue;
        }
        // Both conditions are needed: a hero whose id is not positive sees every level greyed,
        // whatever its level says.
        const bool unlocked = hero.id > 0 && hero.Level() >= hero.GetSkillUnlockLevel(level->ID);
        std::string text = unlocked ? std::string() : std::string(TIPS_TEXT_GREY_COLOR);
        text += "LV" + std::to_string(i + 1) + "." + ILPowerupSystem::PowerupDescribe(*level);
        if (!unlocked)
        {
            // Closes the colour tag opened above, so it must depend on the same condition; an
            // unlocked level carries no tag at all.
            text += "</color>";
        }
        row.go->SetActive(true);
        HeroText::SetRaw(row.sunlock.Get(), text);
        // A level the hero's own skills do not list is never reached by stars: no hint then.
        const std::int32_t star = ILCharacterSystem::GetPowerupActiveLevel(hero, level->ID);
        const bool reachable = star != ILCharacterData::kNoSkill;
        if (auto* hint = row.sunlocktip.Get())
        {
            // Set in both directions, because a reused row may still show the hint of another
            // skill.
            hint->GetGameObject().SetActive(!unlocked && reachable);
            if (!unlocked && reachable)
            {
                HeroText::SetRaw(
                    hint, std::string(TIPS_TEXT_ORANGE_COLOR) +
                              Util::FormatLocalizationWord("UNLOCK_LEVEL_HINT", std::to_string(star)) +
                              std::string(TIPS_TEXT_STAR_ICON) + Util::FormatLocalizationWord("ROLE_UI_4") +
                              "</color>");
            }
        }
        if (auto* line = row.slines.Get())
        {
            // Separators stand between rows, so the last one has none: three levels show two
            // lines.
            line->SetActive(i + 1 < count);
        }
    }
    // Hides rows left over from a longer series: after five levels, a skill with three hides
    // indices 3 and 4.
    for (std::size_t i = count; i < rows_.size(); ++i)
    {
        if (auto* go = rows_[i].go.Get())
        {
            go->SetActive(false);
        }
    }
    // The delayed refresh and ShownRows both stop at this count, so hidden rows are neither
    // measured nor reported.
    shownRows_ = count;
    // Laid out on the next frame; placed and shown after it.
    CallLater<&ILActiveSkillTipsUI::ForcedToRefresh>(*this, 0.01f);
}

void ILActiveSkillTipsUI::ForcedToRefresh()
{
    // Comes before CalculatePosition, which reads the fitted description height for its
    // background.
    FitHeight(sdesp.Get());
    for (std::size_t i = 0; i < shownRows_ && i < rows_.size(); ++i)
    {
        Row& row = rows_[i];
        FitHeight(row.sunlock.Get());
        if (row.sunlocktip.Get() != nullptr && row.sunlocktip->GetGameObject().ActiveSelf())
        {
            FitHeight(row.sunlocktip.Get());
        }
        // The hint under the level's text, the separator at the row's foot.
        const auto heightOf = [](dm::engine::ui::Text* label)
        {
            auto* rect = label != nullptr
                             ? label->GetGameObject().GetComponent<dm::engine::ui::RectTransform>()
                             : nullptr;
            // A hidden hint counts as 0, so its row closes up instead of keeping a gap.
            return rect != nullptr && label->GetGameObject().ActiveSelf() ? rect->sizeDelta.y : 0.0f;
        };
        const float text = heightOf(row.sunlock.Get());
        const float hint = heightOf(row.sunlocktip.Get());
        if (auto* tip = row.sunlocktip.Get())
        {
            if (auto* rect = tip->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
            {
                // Negative moves down: the hint starts where the level's text ends.
                rect->anchoredPosition.y = -text;
            }
        }
        if (auto* go = row.go.Get())
        {
            // A text of 40 with a hint of 24 gives a row of 80; without the hint it is 56.
            SetHeight(*go, text + hint + 16.0f);
        }
    }
    // Must follow the row loop, since the box height is the sum of the row heights just set.
    CalculatePosition();
    if (auto* group = tbggroup.Get())
    {
        // Revealed last, so the player never sees the box at its old size or place.
        group->alpha = 1.0f;
    }
}

void ILActiveSkillTipsUI::CalculatePosition()
{
    auto* box = tbg.Get();
    auto* canvas = windowTransform.Get();
    auto* column = txtc.Get();
    if (box == nullptr || canvas == nullptr || column == nullptr)
    {
        return;
    }
    // The pressed cell stands in its own window's canvas, which covers the same screen as this one: the
    // point and the canvas size are taken there.
    auto canvasRect = canvas->GetRect();
    // Coordinates run from the canvas centre, y upwards. If the target is gone, the box is placed
    // as if the centre had been pressed.
    float x = 0.0f;
    float y = 0.0f;
    if (auto* target = _target.Get())
    {
        const auto at = TipPlacement::CentreOnScreen(*target);
        x = at.x;
        y = at.y;
        canvasRect = TipPlacement::TopCanvas(*target).GetRect();
    }
    const float h = ColumnHeight(*column, 8.0f) + END_H;
    box->SetSizeWithCurrentAnchors(1, h);
    if (auto* bg = despbg.Get(); bg != nullptr && sdesp.Get() != nullptr)
    {
        bg->SetSizeWithCurrentAnchors(
            1, sdesp->GetGameObject().GetComponent<dm::engine::ui::RectTransform>()->sizeDelta.y +
                   BG_DESP_OFFSET_H);
    }
    // The box's near edge 120 from the pressed point, above it in the lower half, below in the upper; kept
    // inside the canvas, across as well as up and down.
    const float half = canvasRect.height / 2.0f;
    // `top` is the box's upper edge. With a height of 400, a press at y = -300 gives -300 + 120 +
    // 400 = 220, so the lower edge is at -180, 120 above the press. A press at y = 200 gives a top
    // of 80.
    float top = y < 0.0f ? y + ARROW_OFFSET_H + h : y - ARROW_OFFSET_H;
    top = std::min(top, half);
    // The lower edge is `top - h`, so `h - half` is the lowest top that keeps it inside: with half
    // 640 and height 400, top stays between -240 and 640. This limit is applied last, so a box
    // taller than the canvas keeps its foot visible and overflows at the top.
    top = std::max(top, h - half);
    const float offset = BG_W / 2.0f + ARROW_W;
    // A press left of centre puts the box to its right, otherwise to its left. The offset is
    // measured to the middle of the box, hence half its width plus the arrow.
    const float across =
        TipPlacement::KeepInside(x < 0.0f ? x + offset : x - offset, BG_W, canvasRect.width / 2.0f);
    // The position set is the box's middle, so half the height comes off the top edge.
    box->anchoredPosition = {across, top - h / 2.0f};
}

void ILActiveSkillTipsUI::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    WindowManager::CloseTopDialogByName(std::string(UINAME));
}

// Gives each shown row's level text and hint as written, colour tags included. A hidden hint is
// returned as an empty string, whatever text its label still holds.
std::vector<std::pair<std::string, std::string>> ILActiveSkillTipsUI::ShownRows() const
{
    std::vector<std::pair<std::string, std::string>> shown;
    for (std::size_t i = 0; i < shownRows_ && i < rows_.size(); ++i)
    {
        const Row& row = rows_[i];
        const bool hint = row.sunlocktip.Get() != nullptr && row.sunlocktip->GetGameObject().ActiveSelf();
        shown.emplace_back(row.sunlock.Get() != nullptr ? row.sunlock->text : std::string(),
                           hint ? row.sunlocktip->text : std::string());
    }
    return shown;
}

dm::engine::scene::Vector2 ILActiveSkillTipsUI::BoxPosition() const
{
    return tbg.Get() != nullptr ? tbg->anchoredPosition : dm::engine::scene::Vector2{};
}

// About 0.01 while the tip waits for its layout, 1 once placed, and 0 when no group is bound.
float ILActiveSkillTipsUI::BoxAlpha() const
{
    return tbggroup.Get() != nullptr ? tbggroup->alpha : 0.0f;
}

}  // namespace Quillmere::UI
