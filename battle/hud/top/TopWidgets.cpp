/*
 * Registers a build function for each widget kind of the top bar under a string name. Each
 * function adds its component to the node held by the PanelReader, then ties named parts of the
 * node to the component's Ref fields and reads colours and numbers into it. The kill feed also
 * gets a function that makes new lines, which its pool calls later. The components do no work
 * here; their own code tests the links before using them.
 */
#include "battle/hud/top/TopWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetRegistry.h"

#include "battle/hud/core/HudPanelLinks.h"
#include "battle/hud/top/PinCounter.h"
#include "battle/hud/top/UIBattleScoreRankingPanel.h"
#include "battle/hud/top/UIKillInformationPanel.h"
#include "battle/hud/top/UIMatchTopModule.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::ui::PanelReader;

// Kind names and part names are plain strings, so the compiler can't catch a mismatch: a renamed
// part must be renamed in the panel data as well. The build functions capture nothing and take all
// they need from the reader.
void RegisterTopWidgets(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("UIMatchTopKingOfHillModule",
                      [](PanelReader& r)
                      {
                          // The component has to exist before any LinkPart, since each link names
                          // a field of this very object.
                          auto& m = r.Object().AddComponent<UIMatchTopKingOfHillModule>();
                          // Despite its name this text shows living players over all players: 5
                          // alive out of 8 reads "5/8".
                          LinkPart(r, "count", m, &UIMatchTopKingOfHillModule::txt_macth_count);
                          LinkPart(r, "score", m, &UIMatchTopKingOfHillModule::txt_my_score);
                      });
    registry.Register("UIMatchTopBreakthroughModule",
                      [](PanelReader& r)
                      {
                          auto& m = r.Object().AddComponent<UIMatchTopBreakthroughModule>();
                          // Filled by RefreshRoundText as current round over level count, such as
                          // "2/5".
                          LinkPart(r, "round", m, &UIMatchTopBreakthroughModule::match_round_txt);
                          // Written only when the monster count event arrives, with an "x" in
                          // front: 12 left reads "x12".
                          LinkPart(r, "monsters", m, &UIMatchTopBreakthroughModule::monster_left_txt);
                          LinkPart(r, "gold", m, &UIMatchTopBreakthroughModule::pickup_gold_txt);
                          LinkPart(r, "goldIcon", m, &UIMatchTopBreakthroughModule::pickup_gold);
                      });
    registry.Register(
        "UIMatchTopDeathLootModule",
        [](PanelReader& r)
        {
            auto& m = r.Object().AddComponent<UIMatchTopDeathLootModule>();
            // Blue is the local player's side and red is everyone else's. RefreshScores and the
            // death handler rely on that split, so swapping the two part names would swap the
            // scores on screen.
            LinkPart(r, "blueAnim", m, &UIMatchTopDeathLootModule::blue_score_anim);
            LinkPart(r, "blueScore", m, &UIMatchTopDeathLootModule::txt_blue_score);
            LinkPart(r, "blueWarning", m, &UIMatchTopDeathLootModule::effect_victory_warning_blue);
            LinkPart(r, "redAnim", m, &UIMatchTopDeathLootModule::red_score_anim);
            LinkPart(r, "redScore", m, &UIMatchTopDeathLootModule::txt_red_score);
            LinkPart(r, "redWarning", m, &UIMatchTopDeathLootModule::effect_victory_warning_red);
            LinkPart(r, "target", m, &UIMatchTopDeathLootModule::txt_target_score);
        });
    registry.Register("UIMatchTopChallengeModule",
                      [](PanelReader& r)
                      {
                          auto& m = r.Object().AddComponent<UIMatchTopChallengeModule>();
                          // This clock rounds up to whole seconds, while the treasure zone's clock
                          // below rounds down, so the two can differ by a second for the same
                          // remaining time.
                          LinkPart(r, "time", m, &UIMatchTopChallengeModule::txt_time);
                      });
    registry.Register("UIMatchTopTreasureZoneView",
                      [](PanelReader& r)
                      {
                          auto& m = r.Object().AddComponent<UIMatchTopTreasureZoneView>();
                          LinkPart(r, "time", m, &UIMatchTopTreasureZoneView::txt_time);
                          // The field is named for gold, but SetTotalDamgeText writes the local
                          // player's total damage into it, which is why the part is called
                          // "damage".
                          LinkPart(r, "damage", m, &UIMatchTopTreasureZoneView::pickup_gold_txt);
                          // Replayed at every round start, together with a refresh of the round
                          // number in the "group" text.
                          LinkPart(r, "groupAnim", m, &UIMatchTopTreasureZoneView::brush_group_anim);
                          LinkPart(r, "group", m, &UIMatchTopTreasureZoneView::txt_brush_goup);
                      });
    registry.Register("UIBattleScoreCell",
                      [](PanelReader& r)
                      {
                          // Used both for the listed rows and for the player's own row. Show tests
                          // each link, so a row lacking one of these parts still fills the others.
                          auto& c = r.Object().AddComponent<UIBattleScoreCell>();
                          LinkPart(r, "background", c, &UIBattleScoreCell::background);
                          LinkPart(r, "rank", c, &UIBattleScoreCell::txt_ranking);
                          LinkPart(r, "name", c, &UIBattleScoreCell::txt_player_name);
                          LinkPart(r, "score", c, &UIBattleScoreCell::txt_score);
                      });
    registry.Register("UIBattleScoreRankingPanel",
                      [](PanelReader& r)
                      {
                          auto& p = r.Object().AddComponent<UIBattleScoreRankingPanel>();
                          // Blue marks rows of the local player's team and red all other rows; the
                          // self colours are for the separate own row only.
                          r.ColorValue("redColor", p.red_color);
                          r.ColorValue("blueColor", p.blue_color);
                          r.ColorValue("selfColor", p.self_color);
                          r.ColorValue("cellColor", p.cell_backgroud_color);
                          r.ColorValue("selfCellColor", p.self_cell_backgroud_color);
                          // An upper limit, not a fixed count: with 3 here and 2 records, two rows
                          // are shown.
                          r.Number("rankNumber", p.rankNumer);
                          // One part name feeds two fields of different types, the layout
                          // rectangle and the group that creates the rows, so both have to sit on
                          // the same node.
                          LinkPart(r, "group", p, &UIBattleScoreRankingPanel::grouprect);
                          LinkPart(r, "group", p, &UIBattleScoreRankingPanel::group_rank);
                          // Needs a UIBattleScoreCell on that node; ShowRanking shows or hides it
                          // apart from the group's rows.
                          LinkPart(r, "self", p, &UIBattleScoreRankingPanel::cell_self);
                      });
    registry.Register("UIKillInformationCell",
                      [](PanelReader& r)
                      {
                          // The killer and dead halves are filled by the same helper, so each half
                          // has the same four parts: background, icon, name background and name.
                          auto& c = r.Object().AddComponent<UIKillInformationCell>();
                          LinkPart(r, "killerBg", c, &UIKillInformationCell::img_killer_bg);
                          LinkPart(r, "killerIcon", c, &UIKillInformationCell::img_killer_icon);
                          LinkPart(r, "killerNameBg", c, &UIKillInformationCell::img_killer_name_bg);
                          LinkPart(r, "killerName", c, &UIKillInformationCell::txt_killer_name);
                          LinkPart(r, "deadBg", c, &UIKillInformationCell::img_dead_bg);
                          LinkPart(r, "deadIcon", c, &UIKillInformationCell::img_dead_icon);
                          LinkPart(r, "deadNameBg", c, &UIKillInformationCell::img_dead_name_bg);
                          LinkPart(r, "deadName", c, &UIKillInformationCell::txt_dead_name);
                      });
    registry.Register(
        "UIKillInformationPanel",
        [](PanelReader& r)
        {
            // The lines are laid out under this node, made from its child "template".
            auto& p = r.Object().AddComponent<UIKillInformationPanel>();
            // In seconds, compared with each line's own timer.
            r.Number("hideDelay", p.hideDelay);
            r.ColorValue("teamColor", p.name_bg_team_color);
            r.ColorValue("opponentColor", p.name_bg_opponent_color);
            // Must be set before Init, which makes lines only when both this pointer and makeCell
            // are present.
            p.tran_group = &r.Object().GetTransform();
            // The panel data may name another child as the template; without that setting the
            // child is looked up as "template".
            const std::string name = r.Has("template") ? r.String("template") : std::string("template");
            auto factory = r.ChildFactory(name);
            if (!factory)
            {
                // Leaving here keeps the panel but with an empty makeCell, so Init adds nothing to
                // the pool and a kill shows no line.
                r.Error("template: no child node \"" + name + "\" to make lines from");
                return;
            }
            // The factory is captured by value because this function outlives the build call: the
            // panel keeps it and calls it whenever the pool can't supply a line.
            p.makeCell = [factory](dm::engine::scene::Transform& parent) -> UIKillInformationCell*
            {
                GameObject* made = factory(parent);
                // Null when no node was made or when the node carries no UIKillInformationCell;
                // Init and CreatCell both treat that as "no line".
                return made != nullptr ? made->GetComponent<UIKillInformationCell>() : nullptr;
            };
            // The link callback holds a Ref rather than the raw pointer, so it can tell whether
            // the panel still exists when it runs.
            Ref<UIKillInformationPanel> ref(&p);
            r.Link("template",
                   [ref](GameObject& g)
                   {
                       if (UIKillInformationPanel* panel = ref.Get())
                       {
                           panel->template_cell = g.GetComponent<UIKillInformationCell>();
                           // The template itself is never a line.
                           g.SetActive(false);
                       }
                   });
        });
    registry.Register("PinCounter",
                      [](PanelReader& r)
                      {
                          // Two texts, then three colours and the two limits between them, and
                          // last the interval for updating the text.
                          auto& c = r.Object().AddComponent<PinCounter>();
                          LinkPart(r, "decorate", c, &PinCounter::txt_decorate);
                          LinkPart(r, "ping", c, &PinCounter::txt_Ping);
                          r.ColorValue("good", c.Good);
                          r.ColorValue("okay", c.Okay);
                          r.ColorValue("bad", c.Bad);
                          r.Number("okayBelow", c.OkayBelow);
                          r.Number("badBelow", c.BadBelow);
                          r.Number("updateEvery", c.UpdateTextEvery);
                      });
}

}  // namespace Quillmere::UI
