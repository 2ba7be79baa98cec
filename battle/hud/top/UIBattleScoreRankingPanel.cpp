/*
 * Sorts match records by score, kills and deaths, then fills the top rows and the local player's
 * own row. ShowRanking is the entry point: it cleans and sorts the caller's list, has the content
 * group supply the rows, and passes each row's values and colours to the cell's Show. The own row
 * is looked up in the same sorted list, so the sort must come first. The panel node is switched on
 * at the end and off again by OnClose.
 */
#include "battle/hud/top/UIBattleScoreRankingPanel.h"

#include "engine/scene/GameObject.h"

#include "core/util/MonoUtils.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/core/HudReads.h"

#include <algorithm>

using dm::engine::render::Color;
using Quillmere::UI::HudReads;

namespace
{

void Paint(TextRe* text, Color color)
{
    if (text != nullptr)
    {
        text->color = color;
        text->SetVerticesDirty();
    }
}

}  // namespace

// Rank and score go through SetText as numbers. Every part is optional, and a missing one is
// skipped without affecting the rest.
void UIBattleScoreCell::Show(int rank, const std::string& name, int score, Color text, Color back)
{
    if (TextRe* t = txt_ranking.Get())
    {
        t->SetText(rank);
    }
    if (TextRe* t = txt_player_name.Get())
    {
        // A player's name is outside text: never a term, never markup.
        t->supportRichText = false;
        t->SetTextNoLocalization(name);
    }
    if (TextRe* t = txt_score.Get())
    {
        t->SetText(score);
    }
    Paint(txt_ranking.Get(), text);
    Paint(txt_player_name.Get(), text);
    Paint(txt_score.Get(), text);
    if (auto* image = background.Get())
    {
        image->color = back;
        image->SetVerticesDirty();
    }
}

// With equal score and kills, 2 deaths rank before 5. Two fully equal records give false both
// ways, which the sort requires of its comparison.
bool UIBattleScoreRankingPanel::RanksBefore(const PlayerBattleRecordData& a, const PlayerBattleRecordData& b)
{
    if (a.scoreNumber() != b.scoreNumber())
    {
        return a.scoreNumber() > b.scoreNumber();
    }
    if (a.killNumber() != b.killNumber())
    {
        return a.killNumber() > b.killNumber();
    }
    return a.deathNumber() < b.deathNumber();
}

void UIBattleScoreRankingPanel::ShowRanking(std::vector<Record>& list)
{
    // Empty pointers go first because the sort and the searches below dereference every record.
    // The caller's own list loses them too.
    std::erase_if(list, [](const Record& r) { return !r; });
    std::stable_sort(list.begin(), list.end(),
                     [](const Record& a, const Record& b) { return RanksBefore(*a, *b); });
    GamePlay::Actor* local = HudReads::LocalPlayer();
    const auto nameOf = [](std::int64_t id)
    {
        GamePlay::Actor* player = GamePlay::BattleUtil::GetPlayer(id);
        // A player with no actor is listed by id digits instead of a name.
        return player != nullptr ? HudReads::PlayerName(*player) : std::to_string(id);
    };
    // Keeps the row index inside the list: a limit of 3 with 2 records gives 2 rows.
    const int shown = std::min(rankNumer, static_cast<int>(list.size()));
    if (ContentGroup* group = group_rank.Get())
    {
        group->SetItems<UIBattleScoreCell>(
            shown,
            [&](int i, UIBattleScoreCell* cell)
            {
                if (cell == nullptr)
                {
                    return;
                }
                const Record& r = list[static_cast<std::size_t>(i)];
                GamePlay::Actor* player = GamePlay::BattleUtil::GetPlayer(r->rowID());
                // If either actor is missing the row counts as not on the team and turns red.
                const bool team = player != nullptr && local != nullptr && player->Team == local->Team;
                cell->Show(i + 1, nameOf(r->rowID()), r->scoreNumber(), team ? blue_color : red_color,
                           cell_backgroud_color);
            },
            true);
    }
    if (UIBattleScoreCell* own = cell_self.Get())
    {
        // Searches the whole list, not just the shown rows, so a player at index 6 gets rank 7
        // even when only three rows are listed.
        const auto it = local != nullptr
                            ? std::find_if(list.begin(), list.end(),
                                           [local](const Record& r) { return r->rowID() == local->guid; })
                            : list.end();
        // Only PvP matches rank, and there every player has a record; without one the row stays hidden.
        MonoUtils::SetActive(&own->GetGameObject(), it != list.end());
        if (it != list.end())
        {
            own->Show(static_cast<int>(it - list.begin()) + 1, HudReads::PlayerName(*local),
                      (*it)->scoreNumber(), self_color, self_cell_backgroud_color);
        }
    }
    MonoUtils::SetActive(&GetGameObject(), true);
}

void UIBattleScoreRankingPanel::OnClose()
{
    MonoUtils::SetActive(&GetGameObject(), false);
}
