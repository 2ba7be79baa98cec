/*
 * Draws one item, part, treasure or hero piece into a cell and can grey it or play an effect
 * behind its content. Init looks up the widgets by path and keeps references that may be empty.
 * ShowItem turns an item id into a type and id for ShowDropItem, which resets the cell and picks
 * the drawing method for that kind. SetGrey changes the button that ShowDropItem also sets, so it
 * belongs after a fill. Cleanup returns the effect to its pool and clears the view, so Init is
 * needed before reuse.
 */
#include "lobby/base/widgets/ILCompoundItemView.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "ui/effects/EffectOrder.h"
#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/tool/ILGlobelPoolHolder.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

using ShopUiParts::Show;

namespace
{

template <class T>
T* Part(dm::engine::scene::Transform& t, std::string_view path)
{
    return ExtensionUtil::FindComponent<T>(t, path);
}

dm::engine::scene::GameObject* Go(dm::engine::scene::Transform& t, std::string_view path)
{
    auto* found = t.Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// A cell prefab may lack the image, in which case the sprite is skipped.
void Sprite(const dm::engine::scene::Ref<dm::engine::ui::Image>& image, std::string_view name)
{
    if (image)
    {
        KernoExt::SetSprite(*image, name);
    }
}

// Tier 3 gives the sprite name quality3.
std::string Quality(std::int32_t tier)
{
    return "quality" + std::to_string(tier);
}

}  // namespace

// Binds by fixed paths below the cell, so renaming or moving a node there breaks the link to it.
// The methods test the references, which lets simpler cells leave parts out.
void ILCompoundItemView::Init(dm::engine::scene::GameObject& cell)
{
    auto& t = cell.GetTransform();
    _transf = &cell;
    itemg = Go(t, "itemg");
    gp0 = Go(t, "itemg/gp0");
    quality = Part<dm::engine::ui::Image>(t, "itemg/quality");
    qualitybtn = Part<dm::engine::ui::Button>(t, "itemg/quality");
    icon = Part<dm::engine::ui::Image>(t, "itemg/gp0/icon");
    iconMaskObj = Go(t, "itemg/gp0/iconmask");
    iconMask = Part<dm::engine::ui::Image>(t, "itemg/gp0/iconmask/mask1/treasureIcon");
    numtxt = Part<dm::engine::ui::Text>(t, "itemg/gp0/numtxt");
    partLv = Part<dm::engine::ui::Text>(t, "itemg/gp0/partLv");
    name = Part<dm::engine::ui::Text>(t, "itemg/gp0/verticalShow/name");
    debris = Go(t, "itemg/gp0/verticalShow/debris");
    arrow = Go(t, "itemg/gp0/verticalShow/debris/arrow");
    pbar = Part<dm::engine::ui::RectTransform>(t, "itemg/gp0/verticalShow/debris/pbarbg/pbar");
    pnum = Part<dm::engine::ui::Text>(t, "itemg/gp0/verticalShow/debris/pnum");
    star_parent = Go(t, "itemg/gp0/star_parent");
    starPool.clear();
    if (auto* stars = star_parent.Get())
    {
        for (auto* child : stars->GetTransform().Children())
        {
            // Children without an image are skipped, so a pool index need not equal a child index.
            if (auto* image = child->GetGameObject().GetComponent<dm::engine::ui::Image>())
            {
                starPool.emplace_back(image);
            }
        }
    }
}

// Stars beyond one full round are shown by a higher sprite on the first places. With 5 slots, 3
// stars give three stars02 and two stars01; 7 stars give full 1 and rest 2, so two stars03 and
// three stars02.
std::vector<std::string> ILCompoundItemView::StarSprites(std::int32_t initialStar, std::int32_t slots)
{
    std::vector<std::string> sprites;
    if (slots < 1)
    {
        return sprites;  // a row without star places shows none
    }
    const std::int32_t full = initialStar / slots;
    const std::int32_t rest = initialStar - slots * full;
    for (std::int32_t j = 0; j < slots; ++j)
    {
        if (j < rest)
        {
            sprites.emplace_back(full < 1 ? "stars02" : "stars03");
        }
        else
        {
            sprites.emplace_back(full > 0 ? "stars02" : "stars01");
        }
    }
    return sprites;
}

void ILCompoundItemView::ShowItem(std::int32_t itemId, std::int32_t count, std::int32_t viewShowType,
                                  bool tips)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    if (cfg == nullptr)
    {
        // An unknown id is still passed on, with type 0, so that the cell gets reset instead of
        // keeping the previous item's parts.
        ShowDropItem(0, itemId, count, viewShowType, tips, false);
        return;
    }
    // The rule of drop rows: a linked kind (a resource, part, treasure or hero) is named by what it
    // stands for, so an item of it is shown by its link.
    const bool linked = ILItemReads::Get().IsLinkedDrop(cfg->type);
    ShowDropItem(cfg->type, linked ? cfg->linkId : itemId, count, viewShowType, tips, false);
}

// Cells are filled again and again, so the optional parts an earlier item may have switched on are
// hidden here, and each drawing method turns on only what it needs.
void ILCompoundItemView::Reset(bool showName)
{
    Show(itemg, true);
    Show(icon, true);
    Show(iconMaskObj, false);
    Show(debris, false);
    Show(star_parent, false);
    Show(partLv, false);
    Show(name, showName);
    if (qualitybtn)
    {
        // The button stays off until a tip is registered for the new item.
        qualitybtn->interactable = false;
    }
}

// The meaning of id depends on the type: for a linked type it is the id in that kind's own table,
// otherwise an item id. Each branch draws the content; name and tip follow at the end and need an
// item row.
void ILCompoundItemView::ShowDropItem(std::int32_t dropType, std::int32_t id, std::int64_t count,
                                      std::int32_t viewShowType, bool tips, bool showName)
{
    // Stored before drawing because ShowHeroPiece reads the show type from the member.
    _viewShowType = viewShowType;
    _itemType = dropType;
    Reset(showName);
    const ILItemCfg* cfg = nullptr;
    const ILItemReads& items = ILItemReads::Get();
    if (items.IsLinkedDrop(dropType))
    {
        // The item row only gives the name and the tip; parts and treasures draw from their own rows,
        // so one without an item row still shows.
        cfg = items.FindByTypeAndLink(dropType, id);
        if (dropType == ILConstCfg::partType())
        {
            if (const ILPartCfg* part = ILCfgMgr::GetILPartCfg(id))
            {
                ShowPart(*part);
            }
        }
        else if (dropType == ILConstCfg::treasureType())
        {
            if (const ILTreasureCfg* treasure = ILCfgMgr::GetILTreasureCfg(id))
            {
                ShowTreasure(*treasure);
            }
        }
        else if (cfg != nullptr)
        {
            ShowCfg(*cfg, count, true);
        }
    }
    else if ((cfg = ILCfgMgr::GetILItemCfg(id)) != nullptr)
    {
        if (cfg->type == ILConstCfg::treasurePiecesType())
        {
            // Drawn like a normal item first for the frame and amount, then the plain icon is
            // swapped for the masked one with the same sprite.
            ShowCfg(*cfg, count, true);
            Show(icon, false);
            Show(iconMaskObj, true);
            Sprite(iconMask, cfg->icon);
        }
        else
        {
            // Skill items never show an amount, whatever count was passed.
            ShowCfg(*cfg, count, cfg->type != ILConstCfg::skillType());
            if (cfg->type == ILConstCfg::characterPiecesType())
            {
                ShowHeroPiece(*cfg);
            }
        }
    }
    else
    {
        // Reset doesn't touch the amount, so an unknown item must hide the old number here.
        SetAmount(0);
    }
    if (showName && cfg != nullptr)
    {
        WindowText::SetRaw(name.Get(), items.ItemName(*cfg));
    }
    if (cfg != nullptr && tips && quality)
    {
        if (qualitybtn)
        {
            qualitybtn->interactable = true;
        }
        // The tip takes the item row's ID, not the id argument, which for a linked drop is a link
        // id. The tip hangs on the frame, so a cell without one gets none.
        Quillmere::Tool::ILUtil::RegisterTips(quality->GetGameObject(), cfg->ID);
    }
}

void ILCompoundItemView::ShowCfg(const ILItemCfg& cfg, std::int64_t count, bool amount)
{
    Sprite(quality, Quality(cfg.tier));
    Sprite(icon, cfg.icon);
    SetAmount(amount ? count : 0);
}

// Adds the upgrade arrow and the piece progress on top of an item already drawn by ShowCfg. When
// the hero isn't found the progress stays hidden, as Reset left it.
void ILCompoundItemView::ShowHeroPiece(const ILItemCfg& cfg)
{
    ILHeroFacts facts;
    if (!ILHeroReads::Get().FindModel(cfg.linkId, facts))
    {
        return;
    }
    const ILHeroFacts* hero = &facts;
    Show(arrow, hero->canUpgrade);
    // Tested as a bit, so the flag can be combined with others. The arrow set above lies under the
    // debris node and is not visible while that node is hidden.
    if ((_viewShowType & static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress)) != 0)
    {
        return;
    }
    if (const auto progress = PieceProgress(*hero, cfg.ID, BAR_W))
    {
        if (pbar)
        {
            pbar->sizeDelta.x = progress->width;
        }
        WindowText::SetRaw(pnum.Get(), progress->text);
        Show(debris, true);
    }
}

// Compares the pieces held with what the hero's level row asks for. With 20 needed, 5 held and a
// bar of 100, the width is 25 and the text 5/20; with 30 held the width stops at 100 but the text
// still says 30/20.
std::optional<ILCompoundItemView::Progress> ILCompoundItemView::PieceProgress(const ILHeroFacts& hero,
                                                                              std::int32_t itemId, float barW)
{
    std::int32_t needed = 0;
    if (hero.lvcfg != nullptr && hero.lvcfg->item && hero.lvcfg->itemNnumber)
    {
        const auto& items = *hero.lvcfg->item;
        const auto& numbers = *hero.lvcfg->itemNnumber;
        const auto at = std::find(items.begin(), items.end(), itemId);
        const auto index = static_cast<std::size_t>(at - items.begin());
        // The two lists are matched by index: the position of the item gives the position of its
        // number. The size check covers a shorter number list, which then counts as no demand.
        if (at != items.end() && index < numbers.size())
        {
            needed = numbers[index];
        }
    }
    // This also keeps the division below from dividing by zero.
    if (needed <= 0)
    {
        return std::nullopt;  // the top level, or a level that asks for none of these pieces
    }
    const std::int32_t held = ILItemReads::Get().ItemCount(itemId);
    return Progress{std::min(static_cast<float>(held) / static_cast<float>(needed) * barW, barW),
                    std::to_string(held) + "/" + std::to_string(needed)};
}

// A part has no amount; its level takes that role, so level 3 reads LV3.
void ILCompoundItemView::ShowPart(const ILPartCfg& cfg)
{
    Sprite(quality, Quality(cfg.tier));
    Sprite(icon, cfg.partIcon);
    SetAmount(0);
    Show(partLv, true);
    WindowText::SetRaw(partLv.Get(), "LV" + std::to_string(cfg.level));
}

void ILCompoundItemView::ShowTreasure(const ILTreasureCfg& cfg)
{
    Sprite(quality, Quality(cfg.tier));
    Sprite(icon, cfg.treasureIcon);
    SetAmount(0);
    ShowStars(cfg);
    Show(star_parent, true);
}

void ILCompoundItemView::ShowStars(const ILTreasureCfg& cfg)
{
    auto* group = star_parent.Get();
    if (group == nullptr)
    {
        return;
    }
    // The pool is replaced by the images now in use, so that SetGrey and ShownStars work on this
    // treasure's stars.
    starPool.clear();
    for (auto* image :
         EquipCells::ShowStarIcons(*group, StarSprites(cfg.initialStar, cfg.maxStartDisp), STAR_PANEL))
    {
        starPool.emplace_back(image);
    }
}

// The one place that decides whether the number is visible: anything below 1 hides it, and 1 is
// still written out. Callers pass 0 to hide it.
void ILCompoundItemView::SetAmount(std::int64_t count)
{
    if (!numtxt)
    {
        return;
    }
    if (count < 1)
    {
        Show(numtxt, false);
        return;
    }
    Show(numtxt, true);
    WindowText::SetRaw(numtxt.Get(), "x" + Util::GetTextNumberLongKMBT(count));
}

// Tints frame, icons, arrow and stars alike, with alpha kept at 1 so that grey doesn't turn into
// transparency. The button is set from clickable alone, even for an item without a tip.
void ILCompoundItemView::SetGrey(bool grey, bool clickable)
{
    const dm::engine::scene::Color tint = grey ? dm::engine::scene::Color{0.5f, 0.5f, 0.5f, 1.0f}
                                               : dm::engine::scene::Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<dm::engine::ui::Image*> images{quality.Get(), icon.Get(), iconMask.Get()};
    if (auto* up = arrow.Get())
    {
        images.push_back(up->GetComponent<dm::engine::ui::Image>());
    }
    for (const auto& star : starPool)
    {
        // References can be empty here, and the arrow may have no image, so null is sorted out in
        // the loop below.
        images.push_back(star.Get());
    }
    for (auto* image : images)
    {
        if (image != nullptr)
        {
            image->color = tint;
            // The colour is written directly, so the image has to be marked for redrawing.
            image->SetVerticesDirty();
        }
    }
    if (qualitybtn)
    {
        qualitybtn->interactable = clickable;
    }
}

void ILCompoundItemView::SetShow(bool show)
{
    Show(_transf, show);
}

void ILCompoundItemView::PlayItemEffectBG0(const dm::engine::ui::RectTransform* mask, std::int32_t batchID,
                                           std::int32_t baseOrder, float maskScale)
{
    auto* group = itemg.Get();
    // The effect is borrowed on the first play and kept until Cleanup; later plays use the same
    // one.
    if (!itemEffBG0 && group != nullptr)
    {
        if (auto* made = Quillmere::Tool::ILGlobelPoolHolder::GetItemEffectBG0(&group->GetTransform()))
        {
            Util::AddParent(*group, *made);
            itemEffBG0 = made;
        }
    }
    auto* data = ItemEffectBG0();
    // Covers a pool that gave nothing and an effect without the play component.
    if (data == nullptr)
    {
        return;
    }
    // Drawn by UI graphics, the effect lies between the frame and the content by its place among them.
    if (auto* content = gp0.Get())
    {
        data->GetTransform().SetSiblingIndex(content->GetTransform().SiblingIndex());
        Quillmere::Tool::EffectOrder::SortOrderBySandWich(*data, nullptr, mask, batchID, baseOrder,
                                                          maskScale);
    }
    data->Play(false);
}

// Only stops the effect; it stays with the cell for the next play.
void ILCompoundItemView::StopItemEffectBG0()
{
    if (auto* data = ItemEffectBG0())
    {
        data->Stop();
    }
}

Quillmere::Tool::ParticlePlayData* ILCompoundItemView::ItemEffectBG0() const
{
    auto* effect = itemEffBG0.Get();
    return effect != nullptr ? effect->GetComponent<Quillmere::Tool::ParticlePlayData>() : nullptr;
}

void ILCompoundItemView::Cleanup()
{
    // The order matters: the effect is stopped and returned while its reference still exists, and
    // the tint is reset while the images are still bound. The scene nodes outlive these references
    // and would otherwise stay grey for their next user.
    StopItemEffectBG0();
    Quillmere::Tool::ILGlobelPoolHolder::RecycleItemEffectBG0(itemEffBG0.Get());
    SetGrey(false, true);
    *this = ILCompoundItemView{};
}

// Reports what is visible: a hidden label gives an empty string even if it still holds old text.
std::string ILCompoundItemView::AmountText() const
{
    return numtxt && numtxt->GetGameObject().ActiveSelf() ? numtxt->text : std::string();
}

std::string ILCompoundItemView::IconName() const
{
    // For a treasure piece the plain icon is hidden, so the masked one is read instead.
    const auto* shown = icon && icon->GetGameObject().ActiveSelf() ? icon.Get() : iconMask.Get();
    return shown != nullptr && shown->sprite ? shown->sprite->name : std::string();
}

std::string ILCompoundItemView::QualityName() const
{
    return quality && quality->sprite ? quality->sprite->name : std::string();
}

std::string ILCompoundItemView::NameText() const
{
    return name && name->GetGameObject().ActiveSelf() ? name->text : std::string();
}

bool ILCompoundItemView::ProgressShown() const
{
    // Reads the node's own flag, not whether its parents are visible.
    return debris && debris->ActiveSelf();
}

float ILCompoundItemView::ProgressWidth() const
{
    return pbar ? pbar->sizeDelta.x : 0.0f;
}

std::string ILCompoundItemView::PartLevelText() const
{
    return partLv && partLv->GetGameObject().ActiveSelf() ? partLv->text : std::string();
}

std::vector<std::string> ILCompoundItemView::ShownStars() const
{
    std::vector<std::string> shown;
    // Star images may still be active under a hidden parent, so the parent is checked first.
    if (!star_parent || !star_parent->ActiveSelf())
    {
        return shown;
    }
    for (const auto& star : starPool)
    {
        if (star && star->GetGameObject().ActiveSelf())
        {
            // A visible star without a sprite adds an empty name, so the list length still equals
            // the number of stars shown.
            shown.push_back(star->sprite ? star->sprite->name : std::string());
        }
    }
    return shown;
}

}  // namespace Quillmere::UI
