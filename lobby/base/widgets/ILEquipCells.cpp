/*
 * Fills lobby equipment cells and rows from config rows and the current hero's state, and builds
 * the texts they show. The functions keep no state of their own: a caller owns the `Cells` list
 * that `Grid` grows and reuses, and passes in the cell or row to fill. Children are found by name
 * on each call, through small helpers that set a text, a key, a colour or a visibility, and the
 * larger fills are built from these. Since cells are reused, a fill also has to undo what an
 * earlier fill left behind. Levels, worn counts and held amounts come from the hero, part and item
 * readers at the time of the call, so a shown cell changes only when it is filled again.
 */
#include "lobby/base/widgets/ILEquipCells.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILItemCostView.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace Quillmere::UI::EquipCells
{

using dm::engine::scene::GameObject;

namespace
{

// The same green as the "#30EC49" written in `PowerGainSuffix`: 0x30 / 255 is 0.188, 0xEC / 255 is
// 0.925 and 0x49 / 255 is 0.286. Change both together to keep gains one colour.
constexpr dm::engine::scene::Color kGain{0.1882353f, 0.9254902f, 0.2862745f, 1.0f};
constexpr dm::engine::scene::Color kLoss{1.0f, 0.40392157f, 0.24313726f, 1.0f};
constexpr dm::engine::scene::Color kInactive{0.5f, 0.5f, 0.5f, 1.0f};

// The result can be null, so callers that write to the label directly test it first.
dm::engine::ui::Text* Label(GameObject& cell, std::string_view child)
{
    return ExtensionUtil::GetText(cell.GetTransform(), child);
}

}  // namespace

// `made` belongs to the caller and only grows, so the same list must come back with the same
// parent on the next call. With 5 cells made and a `count` of 3, the first three are shown and
// returned while the other two are hidden and kept for later. The result can be shorter than
// `count`, so callers should loop over its size.
std::vector<GameObject*> Grid(GameObject* parent, std::string_view panel, std::size_t count, Cells& made)
{
    std::vector<GameObject*> cells;
    while (made.size() < count)
    {
        GameObject* cell = WindowText::Instantiate(panel, parent);
        if (cell == nullptr)
        {
            // Without a new cell `made` would not grow and the loop would never end.
            break;
        }
        made.emplace_back(cell);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        GameObject* cell = made[i].Get();
        if (cell == nullptr)
        {
            continue;
        }
        // Only visibility changes here; a reused cell keeps its old texts and click until the
        // caller fills it again.
        cell->SetActive(i < count);
        if (i < count)
        {
            cells.push_back(cell);
        }
    }
    return cells;
}

void ShowChild(GameObject& cell, std::string_view child, bool shown)
{
    MonoUtils::SetActive(ExtensionUtil::FindGo(cell.GetTransform(), child), shown);
}

// For text that is ready to show, such as numbers; a localization key goes through `SetTerm`
// instead.
void SetLabel(GameObject& cell, std::string_view child, std::string_view text)
{
    WindowText::SetRaw(Label(cell, child), text);
}

void Tint(GameObject& cell, std::string_view child, dm::engine::scene::Color color)
{
    if (auto* label = Label(cell, child))
    {
        label->color = color;
    }
}

void SetTerm(GameObject& cell, std::string_view child, std::string_view key)
{
    WindowText::SetKey(Label(cell, child), key);
}

// Sets the visibility of the same five children that `ShowEmptySeat` hides, so one cell can switch
// between a worn part and an empty seat in either direction. A child added to one of the two
// functions needs handling in the other.
void ShowPart(GameObject& cell, const ILPartCfg& cfg, std::int32_t slotLevel, bool redPoint)
{
    if (auto* quality = ExtensionUtil::GetComponent<dm::engine::ui::Image>(cell.GetTransform(), "quality"))
    {
        KernoExt::SetSprite(*quality, "quality" + std::to_string(cfg.tier));
    }
    SetTerm(cell, "name", cfg.partName);
    SetLabel(cell, "partLvText", "LV" + std::to_string(cfg.level));
    ShowChild(cell, "partLvText", true);
    ShowChild(cell, "selectFrame", false);
    ShowChild(cell, "redPoint", redPoint);
    const bool slot = slotLevel > 0;
    ShowChild(cell, "levelIcon", slot);
    ShowChild(cell, "slotLvText", slot);
    if (slot)
    {
        SetLabel(cell, "slotLvText", "+" + std::to_string(slotLevel));
    }
}

void ShowEmptySeat(GameObject& cell, std::int32_t seat)
{
    if (auto* quality = ExtensionUtil::GetComponent<dm::engine::ui::Image>(cell.GetTransform(), "quality"))
    {
        KernoExt::SetSprite(*quality, "slotQualityDefault");
    }
    const auto& silhouettes = ILConstCfg::partSlotSilhouettePic();
    // Seats count from 1 and the list from 0: seat 3 reads entry 2. Seat 0 or below falls back to
    // the first entry, which also keeps the subtraction from wrapping to a huge index.
    const std::size_t index = seat > 0 ? static_cast<std::size_t>(seat - 1) : 0;
    SetTerm(cell, "name",
            silhouettes && index < silhouettes->size() ? std::string_view((*silhouettes)[index])
                                                       : std::string_view("PART_EMPTY_SEAT"));
    for (std::string_view child : {"partLvText", "slotLvText", "levelIcon", "selectFrame", "redPoint"})
    {
        ShowChild(cell, child, false);
    }
}

// "quality" is tried before "bg", and only the first button found gets the click. When the cell
// has neither, `click` is dropped.
void OnClick(GameObject& cell, std::function<void()> click)
{
    for (std::string_view child : {"quality", "bg"})
    {
        if (auto* button = ExtensionUtil::GetButton(cell.GetTransform(), child))
        {
            // Cells are reused, so without this each refill would add one more action to the same
            // press.
            button->onClick.RemoveAllListeners();
            // Moving inside the loop is sound because the return follows at once; continuing to
            // "bg" would hand over an emptied function.
            button->onClick.AddListener(std::move(click));
            return;
        }
    }
}

std::vector<dm::engine::ui::Image*> ShowStarIcons(GameObject& group, const std::vector<std::string>& sprites,
                                                  std::string_view starPanel)
{
    auto& parent = group.GetTransform();
    // Collects the direct children that carry an image, in child order; other children are passed
    // over and do not count as stars.
    const auto images = [&parent]
    {
        std::vector<dm::engine::ui::Image*> found;
        for (auto* child : parent.Children())
        {
            if (auto* image = child->GetGameObject().GetComponent<dm::engine::ui::Image>())
            {
                found.push_back(image);
            }
        }
        return found;
    };
    std::vector<dm::engine::ui::Image*> icons = images();
    while (icons.size() < sprites.size())
    {
        GameObject* made = WindowText::Instantiate(starPanel, &group);
        auto* image = made != nullptr ? made->GetComponent<dm::engine::ui::Image>() : nullptr;
        if (image == nullptr)
        {
            break;  // no template to copy: as many stars as there are icons
        }
        // Read again from the group rather than appended, so the list stays in child order and
        // holds just the images that are really under it.
        icons = images();
    }
    for (std::size_t j = 0; j < icons.size(); ++j)
    {
        icons[j]->GetGameObject().SetActive(j < sprites.size());
        if (j < sprites.size())
        {
            KernoExt::SetSprite(*icons[j], sprites[j]);
        }
    }
    // The row lays its icons out from its left edge: as wide as the icons shown, it stands centred.
    auto* rect = group.GetComponent<dm::engine::ui::RectTransform>();
    auto* row = group.GetComponent<dm::engine::ui::HorizontalLayoutGroup>();
    if (rect != nullptr && row != nullptr && !sprites.empty() && !icons.empty())
    {
        // The first icon's width stands for all of them. Three icons 40 wide with a spacing of 5
        // and no padding give 3 * 40 + 2 * 5 = 130. The `min` covers the case where fewer icons
        // could be made than there are sprites.
        const float icon = icons.front()->GetRectTransform().sizeDelta.x;
        const auto shown = static_cast<float>(std::min(sprites.size(), icons.size()));
        rect->sizeDelta.x =
            row->paddingLeft + row->paddingRight + shown * icon + (shown - 1.0F) * row->spacing;
    }
    group.SetActive(!sprites.empty());
    return icons;
}

std::string PropertyName(std::int32_t propertyId)
{
    const ILPropertiesCfg* row = ILCfgMgr::GetILPropertiesCfg(propertyId);
    return row != nullptr ? row->nameText : std::to_string(propertyId);
}

std::string PropertyValue(std::int32_t type, std::int32_t value)
{
    // One form for every window: percentages keep their hundredths (1250: "12.5%").
    return Quillmere::Tool::ILUtil::ParsePropertyValueShow(type, value);
}

void ShowPropertyRow(GameObject& row, std::int32_t propertyId, std::int32_t type, std::int32_t value,
                     std::int32_t change, bool arrow)
{
    SetTerm(row, "name", PropertyName(propertyId));
    SetLabel(row, "num", PropertyValue(type, value));
    auto* label = Label(row, "change");
    if (change == 0)
    {
        // Clears the change left by an earlier fill of the same row.
        WindowText::SetRaw(label, "");
        return;
    }
    // Formatted without its sign, because the sign and the arrow are put in front separately: a
    // change of -5 becomes "-" and the text for 5.
    const std::string amount = PropertyValue(type, change < 0 ? -change : change);
    // The arrow stands before the signed amount: "▲ +10", "▼ -5".
    WindowText::SetRaw(
        label, std::string(arrow ? (change > 0 ? "▲ " : "▼ ") : "") + (change > 0 ? "+" : "-") + amount);
    if (label != nullptr)
    {
        label->color = change > 0 ? kGain : kLoss;
    }
}

std::int32_t Held(std::int32_t itemId)
{
    return ILHeroReads::Get().HeldItem(itemId);
}

std::string ItemName(std::int32_t itemId)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    return cfg == nullptr ? std::string() : ILItemReads::Get().ItemName(*cfg);
}

void ShowTier(GameObject& parent, std::string_view child, std::int32_t tier)
{
    const auto& names = ILConstCfg::tierName();
    const auto index = static_cast<std::size_t>(tier);
    // Tiers count from 1, so tier 1 reads entry 0. The `tier >= 1` test also rejects negative
    // tiers, which the cast turns into very large indexes. A tier outside the list sets an empty
    // key, yet the label is still tinted.
    SetTerm(parent, child,
            names && tier >= 1 && index <= names->size() ? std::string_view((*names)[index - 1])
                                                         : std::string_view());
    Tint(parent, child, Quillmere::Define::GlobleDefine::QualityColor(tier));
}

std::string PowerGainSuffix(std::int32_t gain)
{
    // The counter fills in only the number it counts; the gain is written here.
    return "<color=#30EC49>  +" + std::to_string(gain) + "</color>";
}

std::int32_t HeroPower()
{
    const ILHeroReads& heroes = ILHeroReads::Get();
    ILHeroFacts hero;
    return heroes.Find(heroes.CurrentHeroId(), hero) ? hero.power : 0;
}

// `before` has to be read with `HeroPower` ahead of the change being measured. From 100 to 160 the
// alert counts between those two and ends in "+60"; an equal or lower power shows nothing.
void ShowPowerGain(std::int32_t before)
{
    const std::int32_t now = HeroPower();
    if (now > before)
    {
        Util::ShowNumberAlert(before, now, Util::FormatLocalizationWord("PART_POWER_PROMPT"),
                              PowerGainSuffix(now - before));
    }
}

bool ShowCost(GameObject& cell, std::int32_t itemId, std::int32_t needed)
{
    // The view lives only for this call: it is bound to the cell, fills it once and is cleaned up,
    // so the cost does not follow later changes in what is held.
    ILItemCostView cost;
    cost.Init(cell);
    const bool enough = cost.ShowCost(itemId, needed);
    cost.Cleanup();
    return enough;
}

// The pointers refer to the config table's own rows, not to copies.
std::vector<const ILPartSetCfg*> SuitRows(std::int32_t setId)
{
    std::vector<const ILPartSetCfg*> suits;
    if (setId <= 0)
    {
        return suits;
    }
    for (const ILPartSetCfg* row : ILCfgMgr::GetILPartSetCfgList())
    {
        if (row != nullptr && row->setID == setId)
        {
            suits.push_back(row);
        }
    }
    return suits;
}

std::int32_t WornOfSet(std::int32_t setId)
{
    return ILPartReads::Get().WornOfSet(setId);
}

// `entryType` decides what `relatedID` means: for 1 it is a skill series, otherwise a property. An
// unknown series gives an empty text.
std::string SuitEffect(const ILPartSetCfg& row)
{
    if (row.entryType == 1)
    {
        const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(row.relatedID);
        return series != nullptr ? ILHeroReads::Get().Describe(*series, 1) : std::string();
    }
    return Util::FormatLocalizationWord(PropertyName(row.relatedID)) +
           PropertyValue(row.propertyCalculateType, row.value);
}

void ShowSuitRow(GameObject& row, const ILPartSetCfg& set, std::int32_t worn)
{
    SetLabel(row, "name",
             Util::FormatLocalizationWord("PART_SUIT_QUANTITY", std::to_string(set.activationCondition)));
    SetLabel(row, "num", SuitEffect(set));
    // Property rows are shared with `ShowPropertyRow`, which may have left a change here.
    SetLabel(row, "change", "");
    // Reaching the number is enough: with 4 needed, 3 worn is grey and 4 is active.
    const dm::engine::scene::Color color = worn < set.activationCondition ? kInactive : kSuitActive;
    Tint(row, "name", color);
    Tint(row, "num", color);
}

std::string RandomPropertyText(const ILPartRandomPropertyCfg& cfg)
{
    if (cfg.entryType == 1)
    {
        const ILPowerupCfg* powerup = ILCfgMgr::GetILPowerupCfg(cfg.relatedID);
        return powerup != nullptr ? ILHeroReads::Get().Describe(*powerup) : std::string();
    }
    // Values are in hundredths of a percent, and the stream drops trailing zeros: 1250 gives
    // "12.5%" and 1200 gives "12%".
    const auto share = [](std::int32_t value)
    {
        std::ostringstream text;
        text << static_cast<float>(value) / 100.0f << "%";
        return text.str();
    };
    std::string value;
    const ILPropertiesCfg* property = ILCfgMgr::GetILPropertiesCfg(cfg.relatedID);
    // The property's own `calculateType` is asked first and wins over the row's
    // `propertyCalculateType`, so such a property reads as a percentage even where the row says
    // absolute. If no branch matches, `value` stays empty and the line is formatted without a
    // number.
    if (property != nullptr && property->calculateType == 1)
    {
        value = share(cfg.value);
    }
    else if (cfg.propertyCalculateType == ILConstCfg::property_cal_abs())
    {
        value = std::to_string(cfg.value);
    }
    else if (cfg.propertyCalculateType == ILConstCfg::property_cal_ini_percent() ||
             cfg.propertyCalculateType == ILConstCfg::property_cal_final_percent())
    {
        value = share(cfg.value);
    }
    return Util::FormatLocalizationWord(cfg.des, std::map<std::string, std::string>{{"0", value}});
}

}  // namespace Quillmere::UI::EquipCells
