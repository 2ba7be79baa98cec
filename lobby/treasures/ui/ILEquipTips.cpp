/*
 * Fills and places three tips: for a part, for a treasure and for a treasure's piece. SetTip
 * resolves the item id to a table row, writes the texts and rows under the box, and hands PlaceFor
 * a cell count from which the tip's height is estimated. Nothing moves at that point: PlaceFor
 * only arms two layout passes, and Tick spends one at a time on PlaceBox, which each tip answers
 * with its own row group. The estimate decides where the box's top goes, while its real height is
 * measured from the parts shown. A SetTip that finds no row or no box returns before PlaceFor,
 * leaving the tip as it was.
 */
#include "lobby/treasures/ui/ILEquipTips.h"

#include "engine/module/ModuleDomain.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILTreasureCells.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace Quillmere::UI
{

using dm::engine::scene::Vector2;

namespace
{

constexpr std::string_view kRow = "Part/ILPartPropertyRow";
constexpr std::string_view kItemCell = "Common/ILCompoundItemView";

// An index without an entry counts as 0, so a property the seat gives no bonus to shows its plain
// value and no change.
std::int32_t At(const std::map<std::int32_t, ILPropertyTypeValue>& values, std::int32_t index)
{
    const auto found = values.find(index);
    return found != values.end() ? found->second.value : 0;
}

/// Padding under the lowest part of a tip box.
constexpr float kBoxPadBottom = 24.0f;
/// Space between the row group and the text that follows it.
constexpr float kFollowGap = 8.0f;

/// The height a tip box needs for what it shows: its parts stand from its top, the row group as tall as
/// its rows (the estimate only places the box), and `after`, when shown, right under the group.
float FitBox(dm::engine::ui::RectTransform& box, dm::engine::scene::GameObject* group,
             dm::engine::ui::RectTransform* after)
{
    float bottom = 0.0f;
    float groupBottom = 0.0f;
    // Positions grow upwards, so a part's lower edge lies at -y + height * pivot.y below the box's
    // top. A group at y -120 with pivot 1 and rows 200 tall ends at 320.
    auto* groupRect = group != nullptr ? group->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    if (groupRect != nullptr)
    {
        const float rows = dm::engine::ui::LayoutGroup::PreferredSizeOf(*group).y;
        // The group has to be resized before the loop over the children below, which reads the
        // height from its rect.
        groupRect->SetSizeWithCurrentAnchors(1, rows);
        groupBottom = -groupRect->anchoredPosition.y + rows * groupRect->pivot.y;
    }
    if (after != nullptr && after->GetGameObject().ActiveSelf())
    {
        const float h = after->GetRect().height;
        // The upper part of the text's height, 1 - pivot.y, is added so that its top edge lands on
        // the gap. With the group ending at 320, a text 60 tall and pivot 0.5 goes to y -358 and
        // its top stands at 328.
        after->anchoredPosition.y = -(groupBottom + kFollowGap + h * (1.0f - after->pivot.y));
    }
    for (auto* child : box.GetGameObject().GetTransform().Children())
    {
        auto* rect = child->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        if (rect == nullptr || !child->GetGameObject().ActiveSelf())
        {
            // Hidden parts must not stretch the box. Since bottom starts at 0, a box showing
            // nothing comes out just as tall as its padding.
            continue;
        }
        bottom = std::max(bottom, -rect->anchoredPosition.y + rect->GetRect().height * rect->pivot.y);
    }
    return bottom + kBoxPadBottom;
}

/// How far the arrow stands off the target's centre, towards the box.
constexpr float kArrowOffset = 90.0f;

/// Anchors the box beside the target inside the tip's canvas, and the arrow "tarrow" at the target,
/// mirrored on the left half so that it points from the box to the target.
void PlaceBoxIn(dm::engine::ui::RectTransform* box, dm::engine::ui::RectTransform* canvas,
                dm::engine::ui::RectTransform* target, float height, float width,
                dm::engine::scene::GameObject* group, dm::engine::ui::RectTransform* after = nullptr)
{
    if (box == nullptr || canvas == nullptr)
    {
        return;
    }
    // Without a target the box is placed as if for the default point, and the arrow is hidden
    // further down.
    const Vector2 point = target != nullptr ? TipPlacement::CentreOnScreen(*target) : Vector2{};
    // The estimate places the box's top; the box itself is as tall as what it shows.
    const float fitted = FitBox(*box, group, after);
    box->SetSizeWithCurrentAnchors(1, fitted);
    const Vector2 top = TipPlacement::Place(point.x, point.y, height, canvas->GetRect().height / 2.0f, width);
    // Place gives the top edge but the position set is the box's middle, hence the half height. A
    // top at 300 with a fitted height of 412 puts the box at y 94.
    box->anchoredPosition = {top.x, top.y - fitted / 2.0f};
    if (auto* arrow = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(
            canvas->GetGameObject().GetTransform(), "tarrow"))
    {
        // The arrow sprite points down: turned towards the target, it stands just off the target on
        // the box's side.
        const bool left = point.x < 0.0f;
        arrow->GetGameObject().SetActive(target != nullptr);
        // The offset leads towards the middle of the screen: a target at x -200 has the arrow at
        // -110, one at 200 has it at 110. A target at exactly 0 counts as right.
        arrow->anchoredPosition = {point.x + (left ? kArrowOffset : -kArrowOffset), point.y};
        auto& transform = arrow->GetGameObject().GetTransform();
        auto scale = transform.LocalScale();
        // The sign is set outright rather than flipped, because the passes repeat: a second flip
        // would undo the first.
        scale.x = left ? -1.0f : 1.0f;
        transform.SetLocalScale(scale);
        transform.SetLocalRotation(dm::engine::scene::Quaternion::Euler(0.0f, 0.0f, left ? -90.0f : 90.0f));
    }
}

void CloseTip(const BaseWindow* window)
{
    if (window != nullptr)
    {
        WindowManager::CloseTopDialogByName(window->name);
    }
}

// Set both ways on each fill: the row list outlives one SetTip, and the same position may hold a
// base row for one treasure and a PvE row for the next.
void WrapName(dm::engine::scene::GameObject& row, bool wrap)
{
    if (auto* name = ExtensionUtil::GetText(row.GetTransform(), "name"))
    {
        name->wrap = wrap;
    }
}

constexpr dm::engine::scene::Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};

// Called after the row is filled, so this colour wins over any the filling gave to "name" and
// "num"; "change" is left alone.
void ShowTinted(dm::engine::scene::GameObject& row, dm::engine::scene::Color color)
{
    EquipCells::Tint(row, "name", color);
    EquipCells::Tint(row, "num", color);
}

}  // namespace

// The most rolls the part's random group can give: the largest x of its pairs, in whatever order
// they stand. Pairs with x 1, 3 and 2 give 3. A missing group or an empty list gives 0, and a
// fraction is cut off.
std::size_t ILPartTipsUI::RandomRows(const ILPartCfg& part)
{
    const ILPartRandomGroupCfg* group = ILCfgMgr::GetILPartRandomGroupCfg(part.randomGroupID);
    std::size_t count = 0;
    if (group != nullptr && group->randomFrequency)
    {
        for (const auto& pair : *group->randomFrequency)
        {
            if (pair.x > static_cast<float>(count))
            {
                count = static_cast<std::size_t>(pair.x);
            }
        }
    }
    return count;
}

void ILEquipTip::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    // The base Init has to come first, as the root is read here. Without a "box" child the handle
    // stays empty and each SetTip returns early.
    if (auto* body = root.Get())
    {
        box = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(body->GetTransform(), "box");
    }
}

// Keeps the target and the estimated height for the coming ticks. Call it after the contents are
// filled; another call arms both passes again, so a tip filled anew is also placed anew.
void ILEquipTip::PlaceFor(dm::engine::ui::RectTransform* target, std::int32_t cells)
{
    cellCount = cells;
    target_ = target;
    height_ = TipPlacement::Height(cells);
    // Two passes, so that the second measures again and picks up sizes that changed after the
    // first.
    layoutPasses_ = 2;
}

void ILEquipTip::Tick()
{
    ILDialog::Tick();
    if (layoutPasses_ > 0)
    {
        // Counted down before placing, so a pass is spent even when the root is gone and PlaceBox
        // gets null, which PlaceBoxIn ignores.
        --layoutPasses_;
        PlaceBox(root.Get() != nullptr ? root->GetComponent<dm::engine::ui::RectTransform>() : nullptr);
    }
}

Vector2 ILEquipTip::BoxPosition() const
{
    const auto* b = box.Get();
    return b != nullptr ? b->anchoredPosition : Vector2{};
}

void ILEquipTip::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    CloseTip(window);
}

void ILPartTipsUI::Init(BaseWindowPtr win)
{
    ILEquipTip::Init(win);
    BindLayout(RootObject());
}

// Shows the part as it would stand in the player's own seat: the table's values plus the bonus of
// that seat's level, and the change against the part worn there.
void ILPartTipsUI::SetTip(dm::engine::ui::RectTransform* target, int itemId)
{
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
    const ILPartCfg* part = item != nullptr ? ILCfgMgr::GetILPartCfg(item->linkId) : nullptr;
    auto* b = box.Get();
    if (part == nullptr || b == nullptr)
    {
        return;
    }
    auto& head = b->GetGameObject();
    if (auto* cell = ExtensionUtil::FindGo(head.GetTransform(), "partView"))
    {
        auto* view = ExtensionUtil::FindGo(cell->GetTransform(), "ILPartView");
        // An existing view is looked for first, so that filling the tip again does not add a
        // second one to the cell.
        view = view != nullptr ? view : WindowText::Instantiate("Part/ILPartView", cell);
        if (view != nullptr)
        {
            EquipCells::ShowPart(*view, *part, 0, false);
        }
    }
    EquipCells::SetTerm(head, "name", part->partName);
    EquipCells::ShowTier(head, "tier", part->tier);
    auto parts = ILPartSystem::Instance();
    const ILSlotData* slot = parts->GetSlotDataBySeatId(part->position);
    // A seat without data counts as level 0; a partId of 0 means that nothing is worn in it.
    const std::int32_t level = slot != nullptr ? slot->slotLevel : 0;
    const ILPartData* worn =
        slot != nullptr && slot->partId != 0 ? parts->GetPartInfo(slot->partId) : nullptr;
    const ILSlotBonus bonus = parts->GetSlotPropertyBySeatNew(level, *part);
    // An empty seat shows no change.
    const ILSlotBonus diff =
        worn != nullptr ? parts->GetSlotPropertDif(worn->modelID, part->ID, level) : ILSlotBonus{};
    const std::size_t n = ArraySize(part->baseicPropertyID);
    const std::size_t random = RandomRows(*part);
    const std::vector<const ILPartSetCfg*> suits = EquipCells::SuitRows(part->partSetID);
    const auto shown = EquipCells::Grid(baseProperts_obj.Get(), kRow, n, baseCells_);
    for (std::size_t k = 0; k < shown.size(); ++k)
    {
        const auto index = static_cast<std::int32_t>(k);
        // The three table arrays and both bonus maps share the index k. A table value of 100 with
        // a bonus of 20 at that index shows 120; without an entry it stays 100.
        EquipCells::ShowPropertyRow(
            *shown[k], ArrayAt(part->baseicPropertyID, k), ArrayAt(part->propertyCalculateType, k),
            ArrayAt(part->propertyValue, k) + At(bonus, index), At(diff, index), true);
        ShowTinted(*shown[k], kPlain);
    }
    // What the server rolls is unknown until the part is owned: one placeholder per roll.
    for (auto* row : EquipCells::Grid(randomProperts_obj.Get(), kRow, random, randomCells_))
    {
        EquipCells::SetTerm(*row, "name", "PART_TIP_RANDOM_PROPERTY");
        EquipCells::SetLabel(*row, "num", "?");
        EquipCells::SetLabel(*row, "change", "");
        ShowTinted(*row, kPlain);
    }
    if (auto* suit = suitProperts_obj.Get())
    {
        // Set on every fill, not just hidden, so the block returns when a part with a set follows
        // one without.
        suit->SetActive(part->partSetID != 0);
    }
    const std::int32_t ofSet = EquipCells::WornOfSet(part->partSetID);
    const auto suitRows = EquipCells::Grid(suitProperts_obj.Get(), kRow, suits.size(), suitCells_);
    for (std::size_t j = 0; j < suitRows.size(); ++j)
    {
        EquipCells::ShowSuitRow(*suitRows[j], *suits[j], ofSet);
    }
    // Each group counts its rows and one cell more. Two base properties, three rolls and two set
    // rows make 3 + 4 + 3 = 10 cells; without a set it is 7.
    std::int32_t cells = static_cast<std::int32_t>(n) + 1;
    // A group without rolls still takes one cell.
    cells += static_cast<std::int32_t>(random) + 1;
    if (part->partSetID != 0)
    {
        cells += static_cast<std::int32_t>(suits.size()) + 1;
    }
    PlaceFor(target, cells);
}

void ILPartTipsUI::PlaceBox(dm::engine::ui::RectTransform* canvas)
{
    PlaceBoxIn(box.Get(), canvas, target_.Get(), height_, BG_W, groupProperts.Get());
}

// The row lists are emptied first, so none of them still holds rows of this window once
// ILDialog::Destroy has run.
void ILPartTipsUI::Destroy()
{
    baseCells_.clear();
    randomCells_.clear();
    suitCells_.clear();
    ILDialog::Destroy();
}

void ILPartTipsUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILPartTipsUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetTip", &ILPartTipsUI::SetTip);
}

void ILTreasureTipsUI::Init(BaseWindowPtr win)
{
    ILEquipTip::Init(win);
    ILTreasureTipsUINodes::BindLayout(RootObject());
}

// Shared by the treasure tip and the piece tip: writes the skill text and one list of rows, base
// properties first, then PvE ones, and returns the cell count for PlaceFor.
std::int32_t ILTreasureTipsUI::FillProperties(dm::engine::scene::GameObject& head,
                                              dm::engine::scene::GameObject* rows,
                                              EquipCells::Cells& rowCells, const ILTreasureCfg& cfg)
{
    EquipCells::SetLabel(head, "skill", TreasureCells::SkillText(cfg));
    // A tip tells what the treasure is, not how far the player took it: the row's own values.
    const ILTreasureProperty base = ILTreasureSystem::GetBaseProperty(cfg);
    const ILTreasureProperty pve = ILTreasureSystem::GetPVEProperty(cfg);
    const auto shown = EquipCells::Grid(rows, kRow, base.size() + pve.size(), rowCells);
    // One counter runs through both loops, so the PvE rows go on where the base rows end. The maps
    // are ordered by index, which keeps the table's order within each kind.
    std::size_t k = 0;
    for (const auto& [index, value] : base)
    {
        WrapName(*shown[k], true);
        EquipCells::ShowPropertyRow(*shown[k++],
                                    ArrayAt(cfg.baseicPropertyID, static_cast<std::size_t>(index)),
                                    value.type, value.value, 0, false);
    }
    for (const auto& [index, value] : pve)
    {
        // A PvE row is one line: "TREASURE_UI_29" over the property's name and value, running on over
        // the empty value column.
        auto& row = *shown[k++];
        WrapName(row, false);
        // The map's key is the position in the table's arrays, not the property's id, so the id is
        // read from the array at that position.
        const std::int32_t id = ArrayAt(cfg.pvebasicPropertyID, static_cast<std::size_t>(index));
        EquipCells::SetLabel(
            row, "name",
            Util::FormatLocalizationWord("TREASURE_UI_29",
                                         PveParam(Util::FormatLocalizationWord(EquipCells::PropertyName(id)),
                                                  value.type, value.value)));
        EquipCells::SetLabel(row, "num", "");
        EquipCells::SetLabel(row, "change", "");
    }
    // The base rows and their head, the skill's two cells, then the PvE rows.
    return static_cast<std::int32_t>(base.size()) + 1 + 2 + static_cast<std::int32_t>(pve.size());
}

// An absolute value is shown as it is, 250 as "+250". Other types are hundredths of a percent, so
// 250 becomes "+2.5%" and 300 "+3%", without trailing zeros.
std::string ILTreasureTipsUI::PveValue(std::int32_t type, std::int32_t value)
{
    if (type == ILConstCfg::property_cal_abs())
    {
        return "+" + std::to_string(value);
    }
    // The general form of a float: 250 is "2.5", 1234 "12.34".
    std::ostringstream share;
    share << std::setprecision(7) << static_cast<float>(value) / 100.0f;
    return "+" + share.str() + "%";
}

// Joined without a space, since the value brings its own plus sign: "HP" with a share of 250 reads
// "HP+2.5%".
std::string ILTreasureTipsUI::PveParam(std::string_view name, std::int32_t type, std::int32_t value)
{
    return std::string(name) + PveValue(type, value);
}

void ILTreasureTipsUI::SetTip(dm::engine::ui::RectTransform* target, int itemId)
{
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
    const ILTreasureCfg* cfg = item != nullptr ? ILCfgMgr::GetILTreasureCfg(item->linkId) : nullptr;
    auto* b = box.Get();
    if (cfg == nullptr || b == nullptr)
    {
        return;
    }
    auto& head = b->GetGameObject();
    if (auto* cell = TreasureCells::Embedded(ExtensionUtil::FindGo(head.GetTransform(), "treasureView")))
    {
        // Frame and icon only: no stars, pieces, worn mark or red dot of the player's own treasure.
        TreasureCells::ShowFrameAndIcon(*cell, cfg->tier, cfg->treasureIcon, true);
        // The embedded cell has children for the player's progress, which this tip does not fill,
        // so they are switched off by name.
        for (std::string_view child :
             {"star_parent", "progress_bar_bg", "worn", "redPoint", "selectFrame", "frame", "name"})
        {
            EquipCells::ShowChild(*cell, child, false);
        }
    }
    EquipCells::ShowTier(head, "tier", cfg->tier);
    EquipCells::SetLabel(head, "name", ILItemSystem::ItemName(itemId));
    // The rows are filled while the arguments are evaluated, so they are in place before the
    // layout passes are armed.
    PlaceFor(target, FillProperties(head, rows.Get(), rowCells, *cfg));
}

void ILTreasureTipsUI::PlaceBox(dm::engine::ui::RectTransform* canvas)
{
    // The skill text is passed as the part that follows the rows, so it moves down as they grow in
    // number.
    PlaceBoxIn(box.Get(), canvas, target_.Get(), height_, BG_W, rows.Get(), skill.Get());
}

void ILTreasureTipsUI::Destroy()
{
    rowCells.clear();
    ILDialog::Destroy();
}

void ILTreasureTipsUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILTreasureTipsUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetTip", &ILTreasureTipsUI::SetTip);
}

void ILTreasureDebrisTipsUI::Init(BaseWindowPtr win)
{
    // The parent binds its own nodes first, then this tip's are bound; itemSlot is read only after
    // both. If the slot or the cell cannot be had, item_ stays null and the tip works without the
    // picture.
    ILTreasureTipsUI::Init(win);
    ILTreasureDebrisTipsUINodes::BindLayout(RootObject());
    if (auto* made = itemSlot ? WindowText::Instantiate(kItemCell, itemSlot.Get()) : nullptr)
    {
        item_ = std::make_unique<ILCompoundItemView>();
        item_->Init(*made);
    }
}

void ILTreasureDebrisTipsUI::SetTip(dm::engine::ui::RectTransform* target, int itemId)
{
    // A piece no treasure lists leaves the tip as it was.
    const std::int32_t treasureId = ILTreasureSystem::Instance()->GetTreasureModelIdByDebris(itemId);
    const ILTreasureCfg* cfg = treasureId != 0 ? ILCfgMgr::GetILTreasureCfg(treasureId) : nullptr;
    auto* b = box.Get();
    if (cfg == nullptr || b == nullptr)
    {
        return;
    }
    auto& head = b->GetGameObject();
    if (item_)
    {
        // The piece itself, without its own tip: the tip is already open.
        item_->ShowItem(itemId, 0, static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress),
                        false);
        item_->SetShow(true);
    }
    EquipCells::SetLabel(head, "name", ILItemSystem::ItemName(itemId));
    EquipCells::SetTerm(head, "tip", "TREASURE_UI_28");
    PlaceFor(target, ILTreasureTipsUI::FillProperties(head, rows.Get(), rowCells, *cfg));
}

void ILTreasureDebrisTipsUI::Destroy()
{
    if (item_)
    {
        // The item view sits on an object inside this window, so it is cleaned up and dropped
        // before the parent tears the window down.
        item_->Cleanup();
        item_.reset();
    }
    ILTreasureTipsUI::Destroy();
}

void ILTreasureDebrisTipsUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain
        .DefineClass<ILTreasureDebrisTipsUI>(WindowClassName(UINAME),
                                             domain.FindClass(WindowClassName(ILTreasureTipsUI::UINAME)))
        .Method("SetTip", &ILTreasureDebrisTipsUI::SetTip);
}

}  // namespace Quillmere::UI
