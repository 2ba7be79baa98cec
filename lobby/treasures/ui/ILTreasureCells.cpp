/*
 * Turns treasure records into what cells and titles display, and answers which slots are unlocked.
 * Star levels become sprite names in StarSprites, which feed both the icon row and the text form;
 * Show builds a whole grid cell on top of ShowTreasureInfo and ShowProgress. The cell functions
 * keep no state of their own and write to children found by name under the cell they get. Shown
 * and Ordered drop records without a table row, which lets comparators read treasureCfg unchecked.
 * ILTreasureTitleView instead keeps references, taken in Init and dropped in Cleanup.
 */
#include "lobby/treasures/ui/ILTreasureCells.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <utility>

namespace Quillmere::UI::TreasureCells
{

using dm::engine::scene::GameObject;

namespace
{

constexpr dm::engine::scene::Color kOwned{1.0f, 1.0f, 1.0f, 1.0f};
constexpr dm::engine::scene::Color kNotOwned{0.5f, 0.5f, 0.5f, 1.0f};

dm::engine::ui::Image* ImageOf(GameObject& cell, std::string_view child)
{
    return child.empty() ? cell.GetComponent<dm::engine::ui::Image>()
                         : ExtensionUtil::GetComponent<dm::engine::ui::Image>(cell.GetTransform(), child);
}

}  // namespace

// Spreads the stars over d icons in rounds. With 5 icons, an initial star of 1 and a maximum of
// 10, star 3 gives three "stars02" and two "stars01"; star 7 is one full round and 2 over, so two
// "stars03" and three "stars02".
std::vector<std::string> StarSprites(std::int32_t star, std::int32_t maxLevel, std::int32_t shown,
                                     std::int32_t initialStar)
{
    std::vector<std::string> sprites;
    if (star < initialStar || star <= 0)
    {
        return sprites;
    }
    // A row's count of icons is content; a screenful is plenty.
    const std::int32_t d = std::clamp(shown, 1, 20);
    // The lower clamp bound keeps d at 1 or more, so a row that asks for 0 icons can't cause a
    // division by zero.
    const std::int32_t rounds = star / d;
    const std::int32_t rest = star % d;
    for (std::int32_t j = 0; j < d; ++j)
    {
        // The maximum is tested first because a full last round leaves rest at 0: star 10 of 10 on
        // 5 icons has 2 rounds and rest 0, which the branches below would draw as five "stars02"
        // instead of "stars03".
        if (star == maxLevel)
        {
            sprites.emplace_back(star > d ? "stars03" : "stars02");
        }
        else if (j < rest)
        {
            sprites.emplace_back(rounds > 0 ? "stars03" : "stars02");
        }
        else
        {
            sprites.emplace_back(rounds > 0 ? "stars02" : "stars01");
        }
    }
    return sprites;
}

std::string StarsText(const std::vector<std::string>& sprites)
{
    std::string text;
    for (const std::string& sprite : sprites)
    {
        text += sprite == "stars03"   ? "<color=#FF6A4D>★</color>"
                : sprite == "stars02" ? "★"
                                      : "<color=#8A8B87>☆</color>";
    }
    return text;
}

std::vector<std::string> StarIcons(const ILTreasureCacheData& record)
{
    // Both halves are needed: the star level comes from the player's data, the limits from the
    // table row.
    if (record.treasureData == nullptr || record.treasureCfg == nullptr)
    {
        return {};
    }
    const ILTreasureCfg& cfg = *record.treasureCfg;
    return StarSprites(record.treasureData->treasureStarLevel, cfg.maxLevel, cfg.maxStartDisp,
                       cfg.initialStar);
}

std::string Stars(const ILTreasureCacheData& record)
{
    return StarsText(StarIcons(record));
}

std::string PieceProgress(const ILTreasureCacheData& record)
{
    if (record.treasureCfg == nullptr || ArraySize(record.treasureCfg->synthesisItemID) == 0)
    {
        return {};
    }
    const std::int32_t item = ArrayAt(record.treasureCfg->synthesisItemID, 0);
    return std::to_string(EquipCells::Held(item)) + "/" +
           std::to_string(ArrayAt(record.treasureCfg->synthesisItemValue, 0));
}

float PieceFill(std::int32_t held, std::int32_t needed)
{
    if (held <= 0)
    {
        return 0.0f;
    }
    // A need of 0 or less counts as met once anything is held, which also avoids dividing by zero;
    // 3 held of 10 gives 0.3 and 12 of 10 gives 1.2.
    return needed > 0 ? static_cast<float>(held) / static_cast<float>(needed) : 1.0f;
}

std::string SkillText(const ILTreasureCfg& cfg)
{
    // A skillID of 0 skips the lookup, and an id without a series row ends in the same empty text.
    const ILSkillSeriesCfg* series = cfg.skillID != 0 ? ILCfgMgr::GetILSkillSeriesCfg(cfg.skillID) : nullptr;
    return series != nullptr ? ILPowerupSystem::PowerupDescribe(*series, cfg.initialStar) : std::string();
}

void ShowFrameAndIcon(GameObject& cell, std::int32_t tier, std::string_view icon, bool owned)
{
    if (auto* quality = ImageOf(cell, "quality"))
    {
        KernoExt::SetSprite(*quality, "quality" + std::to_string(tier));
    }
    if (auto* image = ImageOf(cell, "icon"))
    {
        KernoExt::SetSprite(*image, icon);
        // The tint is set in both cases, so a cell used again for an owned treasure loses its
        // earlier grey.
        image->color = owned ? kOwned : kNotOwned;
        image->SetVerticesDirty();
    }
}

void ShowProgress(GameObject& cell, std::int32_t held, std::int32_t needed)
{
    EquipCells::ShowChild(cell, "progress_bar_bg", true);
    auto* back =
        ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(cell.GetTransform(), "progress_bar_bg");
    if (auto* bar = ImageOf(cell, "progress_bar_bg/progress_bar"); bar != nullptr && back != nullptr)
    {
        // The bar grows from the left edge of its back; past the need it is simply full.
        bar->fillAmount = std::clamp(PieceFill(held, needed), 0.0f, 1.0f);
        // Fill and width both follow the clamped share: 3 of 10 on a back 200 wide gives a fill of
        // 0.3 and a width of 60. The label below keeps the raw counts, so 12 of 10 reads "12/10"
        // on a full bar.
        bar->GetRectTransform().SetSizeWithCurrentAnchors(0, back->GetRect().width * bar->fillAmount);
        bar->GetGameObject().SetActive(bar->fillAmount > 0.0f);
        bar->SetVerticesDirty();
    }
    EquipCells::SetLabel(cell, "progress_bar_bg/Text", std::to_string(held) + "/" + std::to_string(needed));
}

void ShowTreasureInfo(GameObject& cell, const ILTreasureCacheData& record)
{
    if (record.treasureCfg == nullptr)
    {
        return;
    }
    const bool owned = record.IsTreasure() && record.treasureData != nullptr;
    ShowFrameAndIcon(cell, record.treasureCfg->tier, record.treasureCfg->treasureIcon, owned);
    if (auto* group = ExtensionUtil::FindGo(cell.GetTransform(), "star_parent"))
    {
        EquipCells::ShowStarIcons(*group, StarIcons(record), STAR_PANEL);
    }
}

void Show(GameObject& cell, const ILTreasureCacheData& record, bool redPoint)
{
    if (record.treasureCfg == nullptr)
    {
        return;
    }
    ShowTreasureInfo(cell, record);
    // Both frames start hidden, so a window that marks a selection must turn "selectFrame" on
    // after this call, not before.
    EquipCells::ShowChild(cell, "selectFrame", false);
    EquipCells::ShowChild(cell, "frame", false);
    EquipCells::SetTerm(cell, "name", record.treasureCfg->treasureName);
    const bool owned = record.IsTreasure() && record.treasureData != nullptr;
    const ILTreasureCfg& cfg = *record.treasureCfg;
    // Without synthesis items there is nothing to count towards, so the bar is hidden as for an
    // owned treasure; this also keeps the read of synthesisItemID below off an empty array.
    if (owned || ArraySize(cfg.synthesisItemID) == 0)
    {
        EquipCells::ShowChild(cell, "progress_bar_bg", false);
    }
    else
    {
        ShowProgress(cell, EquipCells::Held(ArrayAt(cfg.synthesisItemID, 0)),
                     ArrayAt(cfg.synthesisItemValue, 0));
    }
    EquipCells::ShowChild(cell, "worn", record.IsWear());
    EquipCells::ShowChild(cell, "redPoint", redPoint && record.IsCanlvUp());
}

GameObject* Embedded(GameObject* holder)
{
    if (holder == nullptr)
    {
        return nullptr;
    }
    // The lookup name is what follows the last slash of the template path, "ILTreasureCell"; a
    // child already bearing it is returned instead of making another cell.
    const std::string name(CELL_TEMPLATE.substr(CELL_TEMPLATE.rfind('/') + 1));
    if (auto* cell = ExtensionUtil::FindGo(holder->GetTransform(), name))
    {
        return cell;
    }
    return WindowText::Instantiate(CELL_TEMPLATE, holder);
}

std::int32_t KindOfSlot(std::int32_t slot)
{
    return slot == ILConstCfg::mainTreasureType() ? ILConstCfg::mainTreasureType()
                                                  : ILConstCfg::viceTreasureType();
}

bool SlotUnlocked(std::int32_t slot, std::string* why)
{
    auto conditions = Quillmere::Core::ConditionMgr::Instance();
    // Stays empty unless a condition fails, so an assist slot past the end of the condition list,
    // or with no list at all, counts as unlocked.
    std::optional<std::string> failed;
    if (slot == ILConstCfg::mainTreasureType())
    {
        failed = conditions->ParseSingleConditions(ILConstCfg::mainTreasurePositionsUnlockCondition());
    }
    else
    {
        const auto& vice = ILConstCfg::viceTreasurePositionsUnlockCondition();
        // The assist conditions start at slot 2: slot 2 reads entry 0 and slot 5 entry 3. Lower
        // numbers also read entry 0, which keeps the unsigned index from wrapping.
        const std::size_t index = slot >= 2 ? static_cast<std::size_t>(slot - 2) : 0;
        if (vice && index < vice->size())
        {
            failed = conditions->ParseSingleConditions((*vice)[index]);
        }
    }
    // The text is written only on failure; the caller's string stays untouched when the slot is
    // unlocked.
    if (failed && why != nullptr)
    {
        *why = *failed;
    }
    return !failed.has_value();
}

bool KindUnlocked(std::int32_t kind)
{
    // The assist slots are tried from the last one, as their conditions grow.
    for (std::int32_t slot = 5; slot >= 1; --slot)
    {
        if (KindOfSlot(slot) == kind && SlotUnlocked(slot))
        {
            return true;
        }
    }
    return false;
}

std::vector<ILTreasureCacheData*> Shown(std::vector<ILTreasureCacheData*> records)
{
    std::erase_if(records, [](const ILTreasureCacheData* record)
                  { return record == nullptr || record->treasureCfg == nullptr; });
    return records;
}

std::vector<ILTreasureCacheData*> Ordered(std::vector<ILTreasureCacheData*> records,
                                          bool (*first)(const ILTreasureCacheData&,
                                                        const ILTreasureCacheData&))
{
    // Filtering has to come before sorting, since the comparator gets references and may read
    // treasureCfg without a check. Records that compare equal keep their incoming order.
    auto shown = Shown(std::move(records));
    std::stable_sort(shown.begin(), shown.end(),
                     [first](const ILTreasureCacheData* a, const ILTreasureCacheData* b)
                     { return first(*a, *b); });
    return shown;
}

}  // namespace Quillmere::UI::TreasureCells

namespace Quillmere::UI
{

void ILTreasureTitleView::Init(dm::engine::scene::GameObject& root)
{
    view = &root;
    bg = root.GetComponent<dm::engine::ui::Image>();
    title = ExtensionUtil::GetText(root.GetTransform(), "titleText");
    titleOut = ExtensionUtil::GetComponent<TextOutline>(root.GetTransform(), "titleText");
}

std::string_view ILTreasureTitleView::Band(std::int32_t type)
{
    return type == ILConstCfg::mainTreasureType() ? "tre_2_b" : "tre_10_b";
}

std::string ILTreasureTitleView::Title(std::int32_t type, std::int32_t hasNum, std::int32_t allNum)
{
    // With 3 owned of 12, the localized name of the kind is followed by "(3/12)".
    const bool main = type == ILConstCfg::mainTreasureType();
    return Util::FormatLocalizationWord(main ? "TREASURE_UI_4" : "TREASURE_UI_5") + "(" +
           std::to_string(hasNum) + "/" + std::to_string(allNum) + ")";
}

void ILTreasureTitleView::SetData(std::int32_t type, std::int32_t hasNum, std::int32_t allNum)
{
    // Any type other than the main one gets the assist colours, in step with Band and Title.
    const bool main = type == ILConstCfg::mainTreasureType();
    if (auto* band = bg.Get())
    {
        KernoExt::SetSprite(*band, Band(type));
    }
    WindowText::SetRaw(title.Get(), Title(type, hasNum, allNum));
    if (auto* label = title.Get())
    {
        label->color = main ? yellow : blue;
        label->SetVerticesDirty();
    }
    if (auto* outline = titleOut.Get())
    {
        const dm::engine::scene::Color out = main ? yellowOut : blueOut;
        outline->SetOutlineColor({out.r, out.g, out.b, out.a});
    }
}

// Drops the references only and leaves the scene objects as they are; Init has to run again before
// the view can show data.
void ILTreasureTitleView::Cleanup()
{
    view = {};
    bg = {};
    title = {};
    titleOut = {};
}

}  // namespace Quillmere::UI
