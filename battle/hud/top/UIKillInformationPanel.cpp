/*
 * Shows kills as short-lived lines, moving them between a list of shown cells and a pool of hidden
 * ones. A kill recycles the oldest line if the feed is full, takes a cell from the pool or makes
 * one, resets its timer and paints both sides. Update ages the shown lines and recycles those past
 * their delay, while OnClose recycles them all. Both lists hold Refs, so a cell destroyed
 * elsewhere reads as null and is skipped or dropped.
 */
#include "battle/hud/top/UIKillInformationPanel.h"

#include "engine/scene/GameObject.h"

#include "core/time/TimeUtility.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleExtension.h"
#include "battle/hud/core/HudReads.h"

#include <algorithm>

using dm::engine::scene::Ref;
using Quillmere::UI::HudReads;

namespace
{

void Tint(ImageRe* image, dm::engine::render::Color color)
{
    if (image != nullptr)
    {
        image->color = color;
        image->SetVerticesDirty();
    }
}

// Fills one half of a line. The side is judged for each actor separately, so killer and dead get
// their own colours.
void Side(GamePlay::Actor& player, ImageRe* bg, ImageRe* icon, ImageRe* nameBg, TextRe* name,
          const UIKillInformationPanel& panel)
{
    const bool opponent = GamePlay::BattleExtension::AreOpponents(player);
    if (bg != nullptr)
    {
        KernoExt::SetSprite(*bg, opponent ? "battleBase_killer_bg_red" : "battleBase_killer_blue");
    }
    Tint(nameBg, opponent ? panel.name_bg_opponent_color : panel.name_bg_team_color);
    if (icon != nullptr)
    {
        const std::string sprite = HudReads::MatchIcon(player);
        if (!sprite.empty())
        {
            KernoExt::SetSprite(*icon, sprite);
        }
    }
    if (name != nullptr)
    {
        // A player's name is outside text: never a term, never markup.
        name->supportRichText = false;
        name->SetTextNoLocalization(HudReads::PlayerName(player));
    }
}

}  // namespace

void UIKillInformationPanel::Init()
{
    // Counts the pool only, so a second call tops it up to three rather than adding three more.
    while (static_cast<int>(pool.size()) < kMaxLines)
    {
        UIKillInformationCell* cell = nullptr;
        if (makeCell && tran_group)
        {
            cell = makeCell(*tran_group);
        }
        if (cell == nullptr)
        {
            // Stops at the first failure; going on would loop forever, as the pool would never
            // grow.
            return;
        }
        MonoUtils::SetActive(&cell->GetGameObject(), false);
        pool.emplace_back(cell);
    }
}

UIKillInformationCell* UIKillInformationPanel::CreatCell()
{
    UIKillInformationCell* cell = nullptr;
    // Takes from the front and discards cells that no longer exist until a live one turns up.
    // RecycleCell adds at the back, so the cell idle longest is reused first.
    while (!pool.empty() && cell == nullptr)
    {
        cell = pool.front().Get();
        pool.erase(pool.begin());
    }
    if (cell == nullptr && makeCell && tran_group)
    {
        cell = makeCell(*tran_group);
    }
    if (cell == nullptr)
    {
        return nullptr;
    }
    // The newest line goes last.
    cell->GetTransform().SetAsLastSibling();
    MonoUtils::SetActive(&cell->GetGameObject(), true);
    cells.emplace_back(cell);
    return cell;
}

void UIKillInformationPanel::RecycleCell(UIKillInformationCell& cell)
{
    pool.emplace_back(&cell);
    MonoUtils::SetActive(&cell.GetGameObject(), false);
    // Also drops Refs to destroyed cells, so the list may shrink by more than one.
    std::erase_if(cells, [&cell](const Ref<UIKillInformationCell>& c) { return c.Get() == &cell || !c; });
}

void UIKillInformationPanel::ReceiveKillerInfomation(GamePlay::Actor& killer, GamePlay::Actor& dead)
{
    // New lines are appended, so the front is the oldest. With three shown, a fourth kill frees
    // the first, and CreatCell can then reuse a pooled cell.
    if (static_cast<int>(cells.size()) >= kMaxLines)
    {
        if (UIKillInformationCell* oldest = cells.front().Get())
        {
            RecycleCell(*oldest);
        }
        else
        {
            cells.erase(cells.begin());
        }
    }
    UIKillInformationCell* cell = CreatCell();
    if (cell == nullptr)
    {
        return;
    }
    // A reused cell still carries its old time, often past hideDelay; without this reset the next
    // Update would hide it at once.
    cell->timer = 0.0f;
    Side(killer, cell->img_killer_bg.Get(), cell->img_killer_icon.Get(), cell->img_killer_name_bg.Get(),
         cell->txt_killer_name.Get(), *this);
    Side(dead, cell->img_dead_bg.Get(), cell->img_dead_icon.Get(), cell->img_dead_name_bg.Get(),
         cell->txt_dead_name.Get(), *this);
}

void UIKillInformationPanel::Update()
{
    const float dt = TimeUtility::deltaTime();
    // Runs backwards because RecycleCell removes entries: the indexes still to be visited don't
    // shift when a later one goes.
    for (std::size_t i = cells.size(); i-- > 0;)
    {
        // The bound is tested again since one recycle can drop several entries. With two dead Refs
        // followed by an expired line, index 2 empties the list and index 1 is already out of
        // range.
        UIKillInformationCell* cell = i < cells.size() ? cells[i].Get() : nullptr;
        if (cell == nullptr)
        {
            continue;
        }
        cell->timer += dt;
        if (cell->timer >= hideDelay)
        {
            RecycleCell(*cell);
        }
    }
}

void UIKillInformationPanel::OnClose()
{
    // Each pass removes at least the last entry, live or dead, so the loop ends.
    while (!cells.empty())
    {
        if (UIKillInformationCell* newest = cells.back().Get())
        {
            RecycleCell(*newest);
        }
        else
        {
            cells.pop_back();
        }
    }
}

void UIKillInformationPanel::OnDestroy()
{
    cells.clear();
    pool.clear();
}
