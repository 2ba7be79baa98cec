/*
 * Draws one item into a cell whose nodes are looked up by name. Init binds the nodes and must come
 * first; ShowItem then reads the item's row, resets the parts that differ between types and fills
 * frame, icon, count, level or stars as the type asks. The helpers test their references before
 * use, so a cell lacking some optional node still shows the rest. Cleanup undoes the greying and
 * drops references before the view goes back to its pool.
 */
#include "battle/hud/dialogs/CompoundItemView.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/ILFuncDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "battle/hud/core/HudTemplate.h"
#include "ui/text/GraphicsUtil.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;

// Stars fill the slots in rounds: full counts finished rounds and rest the stars of the next one.
// With 5 slots, 3 stars give stars02 in slots 0 to 2 and stars01 in 3 and 4; 7 stars give full 1
// and rest 2, so slots 0 and 1 get stars03 and the others stars02.
std::string CompoundItemView::StarSprite(int slot, int stars, int slots)
{
    const int full = slots > 0 ? stars / slots : 0;
    const int rest = stars - full * slots;
    if (slot < rest)
    {
        return full >= 1 ? "stars03" : "stars02";
    }
    return full >= 1 ? "stars02" : "stars01";
}

std::string CompoundItemView::CountText(std::int64_t count)
{
    return count < 1 ? std::string() : "x" + Util::GetTextNumberLongKMBT(count);
}

void CompoundItemView::Init(Transform& cell)
{
    _transf = &cell.GetGameObject();
    Transform* g = cell.Find("itemg");
    itemg = g != nullptr ? &g->GetGameObject() : nullptr;
    if (g == nullptr)
    {
        BDebug::LogError("CompoundItemView: the cell " + cell.GetGameObject().Name() + " has no \"itemg\"");
        return;
    }
    quality = ExtensionUtil::FindComponent<ImageRe>(*g, "quality");
    qualitybtn = quality ? quality->GetGameObject().GetComponent<ButtonRe>() : nullptr;
    Transform* group = g->Find("gp0");
    gp0 = group != nullptr ? &group->GetGameObject() : nullptr;
    if (group == nullptr)
    {
        // The frame and its button are already bound here, so a cell without gp0 can still show
        // its quality.
        return;
    }
    icon = ExtensionUtil::FindComponent<ImageRe>(*group, "icon");
    iconMaskObj = ExtensionUtil::FindGo(*group, "iconmask");
    iconMask = ExtensionUtil::FindComponent<ImageRe>(*group, "iconmask/mask1/treasureIcon");
    numtxt = ExtensionUtil::FindComponent<TextRe>(*group, "numtxt");
    partLv = ExtensionUtil::FindComponent<TextRe>(*group, "partLv");
    star_parent = ExtensionUtil::FindGo(*group, "star_parent");
    // Binding to another cell must not keep the former cell's stars.
    starPool.clear();
    if (GameObject* stars = star_parent.Get())
    {
        for (Transform* child : stars->GetTransform().Children())
        {
            // A child without an ImageRe leaves an empty entry that still takes up a slot index.
            starPool.emplace_back(child->GetGameObject().GetComponent<ImageRe>());
        }
    }
}

void CompoundItemView::Frame(std::int32_t tier)
{
    if (ImageRe* frame = quality.Get())
    {
        KernoExt::SetSprite(*frame, "quality" + std::to_string(tier));
    }
}

void CompoundItemView::Count(std::int64_t count)
{
    TextRe* text = numtxt.Get();
    if (text == nullptr)
    {
        return;
    }
    // The number is hidden instead of being set to an empty text, so a later count of 1 or more
    // has to switch it on again, as the end of this method does.
    if (count < 1)
    {
        MonoUtils::SetActive(text, false);
        return;
    }
    text->SetTextNoLocalization(CountText(count));
    MonoUtils::SetActive(text, true);
}

void CompoundItemView::Stars(int stars, int slots)
{
    GameObject* parent = star_parent.Get();
    // A treasure row without star slots shows none (the count would divide by zero).
    if (parent == nullptr || slots <= 0)
    {
        MonoUtils::SetActive(parent, false);
        return;
    }
    for (int j = 0; j < slots; ++j)
    {
        // The pool grows only when a treasure has more slots than the cell has had so far. With 3
        // pooled stars and 5 slots, j = 3 and j = 4 each add a copy of the first star.
        if (static_cast<int>(starPool.size()) <= j)
        {
            ImageRe* first = !starPool.empty() ? starPool.front().Get() : nullptr;
            GameObject* made = first != nullptr
                                   ? HudTemplate::Copy(first->GetGameObject(), parent->GetTransform())
                                   : nullptr;
            if (made == nullptr)
            {
                // With no star to copy, or a failed copy, the row stays shorter than slots, and
                // the stars already there are still shown.
                break;
            }
            starPool.emplace_back(made->GetComponent<ImageRe>());
        }
        if (ImageRe* image = starPool[static_cast<std::size_t>(j)].Get())
        {
            KernoExt::SetSprite(*image, StarSprite(j, stars, slots));
            MonoUtils::SetActive(image, true);
        }
    }
    // Hides stars left over from an earlier item with more slots; they stay pooled for reuse.
    for (std::size_t j = static_cast<std::size_t>(slots); j < starPool.size(); ++j)
    {
        MonoUtils::SetActive(starPool[j].Get(), false);
    }
    MonoUtils::SetActive(parent, true);
}

void CompoundItemView::ShowItem(std::int32_t itemId, std::int64_t count, bool tips)
{
    const ItemCfg* item = CfgMgr::GetItemCfg(itemId);
    if (item == nullptr)
    {
        // An unknown id leaves the cell exactly as it was, including whatever it showed before.
        return;
    }
    // The same cell may have shown another type before, so the parts only some types use are put
    // back to a common start: plain icon on, masked icon, stars and level off.
    MonoUtils::SetActive(itemg.Get(), true);
    MonoUtils::SetActive(icon.Get(), true);
    MonoUtils::SetActive(iconMaskObj.Get(), false);
    MonoUtils::SetActive(star_parent.Get(), false);
    MonoUtils::SetActive(partLv.Get(), false);
    if (ButtonRe* button = qualitybtn.Get())
    {
        // The button stays off unless tips are asked for, which turns it on again at the end.
        button->SetEnabled(false);
    }
    const auto setIcon = [this](std::string_view name)
    {
        if (ImageRe* image = icon.Get())
        {
            KernoExt::SetSprite(*image, name);
        }
    };
    const std::int32_t type = item->type;
    if (type == ConstCfg::resourceType())
    {
        Frame(item->tier);
        setIcon(item->icon);
        Count(count);
    }
    else if (type == ConstCfg::partType())
    {
        const PartCfg* part = CfgMgr::GetPartCfg(item->linkId);
        MonoUtils::SetActive(quality.Get(), true);
        // Without a part row, the frame and icon keep their earlier sprites and the level stays
        // hidden.
        if (part != nullptr)
        {
            Frame(part->tier);
            setIcon(part->partIcon);
            if (TextRe* level = partLv.Get())
            {
                level->SetText("LV" + std::to_string(part->level));
                MonoUtils::SetActive(level, true);
            }
        }
        MonoUtils::SetActive(numtxt.Get(), false);
    }
    else if (type == ConstCfg::treasureType())
    {
        const TreasureCfg* treasure = CfgMgr::GetTreasureCfg(item->linkId);
        if (treasure != nullptr)
        {
            Frame(treasure->tier);
            setIcon(treasure->treasureIcon);
            Stars(treasure->initialStar, treasure->maxStartDisp);
        }
        MonoUtils::SetActive(numtxt.Get(), false);
    }
    else if (type == ConstCfg::characterPiecesType())
    {
        Frame(item->tier);
        Count(count);
        setIcon(item->icon);
    }
    else if (type == ConstCfg::treasurePiecesType())
    {
        // This type swaps the plain icon for the masked one, so its sprite goes to iconMask.
        MonoUtils::SetActive(icon.Get(), false);
        MonoUtils::SetActive(iconMaskObj.Get(), true);
        Frame(item->tier);
        Count(count);
        if (ImageRe* masked = iconMask.Get())
        {
            KernoExt::SetSprite(*masked, item->icon);
        }
    }
    else
    {
        Frame(item->tier);
        setIcon(item->icon);
        // A count of 0 makes Count hide the number, so a skill shows none whatever the caller
        // passed.
        Count(type == ConstCfg::skillType() ? 0 : count);
    }
    if (tips)
    {
        if (ButtonRe* button = qualitybtn.Get())
        {
            button->SetEnabled(true);
        }
        if (Quillmere::Define::ILFuncDefine::RegisterTips && quality)
        {
            Quillmere::Define::ILFuncDefine::RegisterTips(quality->GetGameObject(), item->ID);
        }
    }
}

void CompoundItemView::SetShow(bool show)
{
    MonoUtils::SetActive(_transf.Get(), show);
}

void CompoundItemView::SetGrey(bool grey, bool clickable)
{
    // Without a bound frame nothing is greyed or restored, not even the icon.
    if (!quality)
    {
        return;
    }
    using Quillmere::Tool::GraphicsUtil;
    // Only the frame takes the caller's clickable flag; icon, mask and stars pass false.
    GraphicsUtil::SetButtonState(grey, quality.Get(), clickable);
    GraphicsUtil::SetButtonState(grey, icon.Get(), false);
    GraphicsUtil::SetButtonState(grey, iconMask.Get(), false);
    for (const auto& star : starPool)
    {
        GraphicsUtil::SetButtonState(grey, star.Get(), false);
    }
}

void CompoundItemView::Cleanup()
{
    starPool.clear();
    // Must run before quality is reset below, because SetGrey returns at once without it and the
    // cell would stay grey for its next user.
    SetGrey(false, true);
    _transf = {};
    itemg = {};
    quality = {};
    qualitybtn = {};
    icon = {};
    numtxt = {};
    partLv = {};
    star_parent = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
