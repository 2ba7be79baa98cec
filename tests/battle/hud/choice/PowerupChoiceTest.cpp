/*
 * Drives the powerup-choice dialogs through a headless-style HUD harness and checks what they
 * show, what a tap takes and when they close. The lighter tests open a dialog in a HudWindow, set
 * its callbacks, hand it an offer and then advance frames. The battle tests run a seeded HudMatch
 * whose per-step callback inspects the open dialog and returns true to go on or false to stop. The
 * tests share process-wide state, namely HudServices, MapObjectServices and the enabled-series
 * list, so what a test installs there can reach a later one. Config rows are looked up by ID in
 * CfgMgr, so the expected numbers depend on the sample tables.
 */
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RectTransform.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/GainPowerupSmallUI.h"
#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/hud/choice/RandomPowerupPanel.h"
#include "battle/hud/core/HudServices.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::GainPowerupSmallUI;
using Quillmere::UI::GainPowerupUI;
using Quillmere::UI::HudDialog;
using Quillmere::UI::HudServices;
using Quillmere::UI::ReelScroll;
using Quillmere::UI::RollPlan;

const std::string kGain(GainPowerupUI::UINAME);
const std::string kSmall(GainPowerupSmallUI::UINAME);

// Keeps the order and length of ids: each lookup result is stored unchecked, so an ID without a
// row still takes a place in the list. The unknown-series case relies on this to hand the dialog
// an offer that is not empty but has nothing to show.
std::vector<const SkillSeriesCfg*> Series(std::vector<std::int32_t> ids)
{
    std::vector<const SkillSeriesCfg*> out;
    for (const std::int32_t id : ids)
    {
        out.push_back(CfgMgr::GetSkillSeriesCfg(id));
    }
    return out;
}

// A reel runs to the middle and the end, then to its target: straight from the end when the target is
// in the first half, through the middle again otherwise; a reel of one entry stops at once.
TEST(RollPlan, ScrollsToTheMiddleAndTheEndThenToTheTarget)
{
    // One reel and the scrolls expected of it, in order; an empty plan means that the reel does
    // not move.
    struct Case
    {
        const char* name;
        int count;
        int target;
        std::vector<ReelScroll> plan;
    };
    // With 10 entries the middle is 5 and the last index is 9. Target 8 lies past 5, so the reel
    // returns to 5 before it goes to 8; target 3 is reached straight from 9. With 5 entries the
    // middle rounds up to 3, and target 3, being equal to the middle, does not count as past it,
    // so no second visit to the middle is added.
    const Case cases[] = {
        {"target past the middle",
         10,
         8,
         {{5, 1.0f, 1.0f}, {9, 1.0f, 1.0f}, {5, 1.0f, 1.0f}, {8, 2.0f / 3.0f, 2.0f / 3.0f + 0.1f}}},
        {"target before the middle",
         10,
         3,
         {{5, 1.0f, 1.0f}, {9, 1.0f, 1.0f}, {3, 8.0f / 9.0f, 8.0f / 9.0f + 0.1f}}},
        {"odd count rounds the middle up", 5, 3, {{3, 1.0f, 1.0f}, {4, 1.0f, 1.0f}, {3, 2.0f, 2.1f}}},
        {"one entry", 1, 0, {}},
        {"no entry", 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<ReelScroll> plan = RollPlan(c.count, c.target, 2.0f);
        // Must be fatal: the loop below indexes the expected plan by the actual plan's size.
        ASSERT_EQ(plan.size(), c.plan.size());
        for (std::size_t i = 0; i < plan.size(); ++i)
        {
            EXPECT_EQ(plan[i].entry, c.plan[i].entry) << i;
            // Durations such as 2/3 and 8/9 are not exact in floating point, so they are compared
            // within a tolerance.
            EXPECT_NEAR(plan[i].seconds, c.plan[i].seconds, 1e-4) << i;
            EXPECT_NEAR(plan[i].wait, c.plan[i].wait, 1e-4) << i;
        }
    }
}

// The offer fills cards in order and hides those left over; an offer with nothing in it (or only
// series that do not exist) closes the dialog and ends the event once, so the battle never waits on an
// empty dialog.
TEST(GainPowerupUI, ShowsTheOfferedCardsAndEndsAnEmptyOfferAtOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> offer;
        std::size_t cards;  // 0: the dialog closed
    };
    const Case cases[] = {{"three", {1, 2, 3}, 3},
                          {"two hides the third", {1, 2}, 2},
                          {"empty", {}, 0},
                          {"unknown series", {999999}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own window, so a dialog left open by one case cannot be found by the
        // next.
        HudWindow w(MatchDefinition::Breakthrough);
        const MapEventCfg* row = CfgMgr::GetMapEventCfg(1);
        ASSERT_NE(row, nullptr);
        int ended = 0;
        GainPowerupUI* shown = nullptr;
        HudDialog::Open<GainPowerupUI>(GainPowerupUI::UINAME,
                                       [&](GainPowerupUI& ui)
                                       {
                                           // The handler is set before ShowOffer, so an offer with
                                           // nothing in it finds it in place even if the event
                                           // ends during that call.
                                           ui.onNothing = [&ended] { ++ended; };
                                           ui.ShowOffer(row, Series(c.offer), 0);
                                           shown = &ui;
                                       });
        w.Frames(2);
        // A closed dialog is checked only through the driver and the counter; the shown pointer is
        // not followed on this path, because the controller may be gone with its dialog.
        if (c.cards == 0)
        {
            EXPECT_EQ(w.Hud().Driver().FindShown(kGain), nullptr);
            EXPECT_EQ(ended, 1);
            continue;
        }
        ASSERT_NE(w.Hud().Driver().FindShown(kGain), nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ShownCards(), c.cards);
        // The results hold just the cards on display, so an offer of two gives a list of two and
        // not a third, blank entry.
        EXPECT_EQ(shown->randomresults.size(), c.cards);
        EXPECT_EQ(ended, 0);
        // A type-0 event offers the re-roll only.
        EXPECT_TRUE(shown->ads_replace_btn->GetGameObject().ActiveSelf());
        EXPECT_FALSE(shown->ads_all_btn->GetGameObject().ActiveSelf());
    }
}

// A failed advert brings its button back and a tapped card answers with its series; a watched re-roll
// advert rolls anew (here for no hero, which leaves nothing to offer and ends the event).
TEST(GainPowerupUI, TakesTheTappedCardAndShowsAFailedAdvertsButtonAgain)
{
    for (const bool advertWorks : {false, true})
    {
        SCOPED_TRACE(advertWorks ? "advert watched" : "advert failed");
        HudWindow w(MatchDefinition::Breakthrough);
        // Stands in for the advert and answers before it returns, so success or failure is already
        // settled when the press below comes back. Exactly one of the two callbacks runs.
        HudServices::Current().showRewardAd = [advertWorks](std::int32_t, std::function<void()> success,
                                                            std::function<void(std::int32_t)> failure)
        {
            if (advertWorks)
            {
                success();
            }
            else
            {
                failure(1);
            }
        };
        std::vector<std::int32_t> chosen;
        std::vector<std::int32_t> tracked;
        int ended = 0;
        GainPowerupUI* shown = nullptr;
        HudDialog::Open<GainPowerupUI>(
            GainPowerupUI::UINAME,
            [&](GainPowerupUI& ui)
            {
                // Copies the ID instead of keeping the reference, so the check after the dialog
                // has closed does not depend on the row passed in.
                ui.onChosen = [&chosen](const SkillSeriesCfg& s) { chosen.push_back(s.ID); };
                ui.onNothing = [&ended] { ++ended; };
                ui.onTrack = [&tracked](const MapEventCfg&, const std::vector<const SkillSeriesCfg*>&,
                                        std::int32_t result) { tracked.push_back(result); };
                ui.ShowOffer(CfgMgr::GetMapEventCfg(1), Series({1, 2, 3}), 0);
                shown = &ui;
            });
        w.Frames(2);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(w.Hud().Press(GainPowerupUI::UINAME, "root/adv_parent/refuse_btn"));
        w.Frames(1);
        // The watched path ends here: the re-roll is tracked as a replacement, finds nothing to
        // offer and closes the dialog, so there is no card left to tap.
        if (advertWorks)
        {
            EXPECT_EQ(tracked, std::vector<std::int32_t>{GainPowerupUI::kTrackReplaced});
            EXPECT_EQ(w.Hud().Driver().FindShown(kGain), nullptr);
            EXPECT_EQ(ended, 1);
            continue;
        }
        EXPECT_TRUE(shown->ads_replace_btn->GetGameObject().ActiveSelf());
        // A failed advert must leave no tracking entry, otherwise the list compared after the card
        // tap would hold two results.
        EXPECT_TRUE(tracked.empty());
        // Cards count from 0, so card1 is the second one, and in the offer {1, 2, 3} that is
        // series 2.
        EXPECT_TRUE(w.Hud().Press(GainPowerupUI::UINAME, "root/RandomSkills/card1/bg"));
        w.Frames(2);
        EXPECT_EQ(w.Hud().Driver().FindShown(kGain), nullptr);
        EXPECT_EQ(chosen, std::vector<std::int32_t>{2});
        EXPECT_EQ(tracked, std::vector<std::int32_t>{2});
        // Taking a card closes the dialog through onChosen alone; onNothing is kept for an offer
        // that ran out.
        EXPECT_EQ(ended, 0);
        HudServices::Current().showRewardAd = {};
    }
}

// Three reels roll in real time and stop on their own series; a tap while a reel rolls does nothing, a
// tap after it stopped takes exactly that reel's series, and the dialog closes when no choice is left.
TEST(GainPowerupSmallUI, TakesTheTappedReelsSeriesOnceItStopped)
{
    HudWindow w(MatchDefinition::Breakthrough);
    // This is a reference to a list shared by the whole process, filled before the dialog opens so
    // that the reels have series to roll through. It outlives the window, which is why the test
    // empties it at the end.
    GamePlay::BattleUtil::enableSkillSeriesCfgs() = Series({1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<std::int32_t> taken;
    GainPowerupSmallUI* dialog = nullptr;
    HudDialog::Open<GainPowerupSmallUI>(GainPowerupSmallUI::UINAME,
                                        [&](GainPowerupSmallUI& ui)
                                        {
                                            ui.onChoose = [&taken](const SkillSeriesCfg& s)
                                            {
                                                // Returning false says that no choice is left, so
                                                // the single accepted tap below is enough to close
                                                // the dialog.
                                                taken.push_back(s.ID);
                                                return false;
                                            };
                                            // The unknown ID is dropped and the rest move up: {1,
                                            // 999999, 2, 3} becomes the results 1, 2, 3, so reel1
                                            // stands for series 2.
                                            ui.AssignPowerups({1, 999999, 2, 3});
                                            dialog = &ui;
                                        });
    w.Frames(2);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->randomPanel.resultList.size(), 3u) << "an id that is no series shows one reel fewer";
    // The press itself succeeds, since the button can be reached while the reel rolls; it is the
    // empty list on the next line that shows the tap was ignored.
    EXPECT_TRUE(w.Hud().Press(GainPowerupSmallUI::UINAME, "root/RandomPanel/reels/reel1/btn_choose"));
    EXPECT_TRUE(taken.empty()) << "a rolling reel takes nothing";
    // The longest roll of the sample's enabled series ends well within ten seconds.
    for (int i = 0; i < 600 && dialog->randomPanel.reels[1]->isShowing; ++i)
    {
        w.Frames(1);
    }
    // The loop above also ends when its 600 frames run out, so this tells a stopped reel from one
    // that is still rolling.
    ASSERT_FALSE(dialog->randomPanel.reels[1]->isShowing);
    // The entry left in view has to be the one that a tap will take, not merely a neighbour the
    // reel passed on its way.
    EXPECT_EQ(dialog->randomPanel.reels[1]->entry.Shown(), dialog->randomPanel.resultList[1]);
    EXPECT_TRUE(w.Hud().Press(GainPowerupSmallUI::UINAME, "root/RandomPanel/reels/reel1/btn_choose"));
    w.Frames(1);
    EXPECT_EQ(taken, std::vector<std::int32_t>{2});
    EXPECT_EQ(w.Hud().Driver().FindShown(kSmall), nullptr);
    GamePlay::BattleUtil::enableSkillSeriesCfgs().clear();
}

// Returns the controller of dialog T while it is on screen, otherwise null. The driver decides
// whether it shows; the window cache is asked only afterwards, for the controller, so being cached
// does not count as being shown. The dynamic_cast gives null if the window holds another type. The
// pointer is borrowed from the window's SWin, so fetch it anew on each step instead of keeping it.
template <typename T>
T* Shown(HudMatch& match)
{
    if (match.Hud().Driver().FindShown(std::string(T::UINAME)) == nullptr)
    {
        return nullptr;
    }
    Quillmere::UI::BaseWindow* win = Quillmere::UI::WindowManager::GetWindowCacheByName(
        Quillmere::UI::WindowType::Dialog, std::string(T::UINAME));
    return win != nullptr ? dynamic_cast<T*>(win->SWin.get()) : nullptr;
}

// Turns rows into IDs, so that lists can be compared and outlive the dialog. A null row becomes 0
// instead of being skipped, which keeps positions aligned and makes a gap visible in a failed
// comparison.
std::vector<std::int32_t> Ids(const std::vector<const SkillSeriesCfg*>& series)
{
    std::vector<std::int32_t> ids;
    for (const SkillSeriesCfg* s : series)
    {
        ids.push_back(s != nullptr ? s->ID : 0);
    }
    return ids;
}

// A battle nobody plays: each level-up pick's offer is what the reels show, the series taken is one of
// them and the hero owns it; the same seed run again in the same process shows the same offers.
TEST(PowerupOffers, TheReelsShowTheOfferTheHeroPicksFrom)
{
    for (const std::uint32_t seed : {3u, 7u, 11u})
    {
        SCOPED_TRACE(seed);
        // Builds a complete match on each call, so calling it twice with one seed shows whether
        // state left in the process by the first battle changes the second.
        auto run = [seed]
        {
            std::vector<std::vector<std::int32_t>> offers;
            HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = seed, .maxSteps = 450});
            std::string error;
            // A fatal ASSERT cannot be used here, because it returns without a value and this
            // lambda returns the offers.
            EXPECT_TRUE(match.Prepare(error)) << error;
            std::int32_t checked = 0;
            match.Run(
                [&](std::int64_t)
                {
                    const auto* pick = match.Match().Policy().LastPowerupPick();
                    GainPowerupSmallUI* ui = Shown<GainPowerupSmallUI>(match);
                    // The last pick stays readable for many steps, so its number is remembered and
                    // each pick is compared once. Until both a pick and its dialog exist there is
                    // nothing to compare. Both exits return true, so the match runs on to its step
                    // limit and can gather several offers.
                    if (pick == nullptr || ui == nullptr || pick->number == checked)
                    {
                        return true;
                    }
                    checked = pick->number;
                    const std::vector<std::int32_t> shown = Ids(ui->randomPanel.resultList);
                    EXPECT_EQ(shown, Ids(pick->offer)) << "pick " << pick->number;
                    EXPECT_NE(std::find(shown.begin(), shown.end(), pick->chosen->ID), shown.end());
                    // The hero already owns the chosen series at this point, while the reels are
                    // still on screen: the pick is applied without waiting for them.
                    EXPECT_NE(
                        GamePlay::BattleExtension::FindSkillByID(*BattleManager::mPlayer(), pick->chosen->ID),
                        nullptr);
                    offers.push_back(shown);
                    return true;
                });
            return offers;
        };
        const auto first = run();
        // Without this, two runs that never gave an offer would compare equal and the repeat check
        // would prove nothing.
        EXPECT_FALSE(first.empty()) << "the match's start gives a pick";
        EXPECT_EQ(run(), first) << "a second battle of the seed in the same process";
    }
}

// A powerup event that the battle answers: the card it takes is among those shown, the hero gains it,
// and the same battle run again shows the same cards.
TEST(PowerupOffers, AnAnsweredEventShowsTheCardTheHeroGains)
{
    for (const std::uint32_t seed : {3u, 5u})
    {
        SCOPED_TRACE(seed);
        auto run = [seed]
        {
            std::vector<std::int32_t> cards;
            HudMatch match({.match = MatchDefinition::Breakthrough, .seed = seed});
            std::string error;
            EXPECT_TRUE(match.Prepare(error)) << error;
            const SkillSeriesCfg* planned = nullptr;
            // Progress of the callback: 0 starts the event, 1 waits for its window, 2 waits for
            // the event to end.
            int step = 0;
            match.Run(
                [&](std::int64_t frame)
                {
                    // The first 30 frames pass untouched, so the event is applied to a battle that
                    // is already running.
                    if (frame < 30)
                    {
                        return true;
                    }
                    switch (step)
                    {
                        case 0:
                            GamePlay::MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(1), -1);
                            // Read straight after the event is applied and kept, because it is
                            // compared only once the event is over.
                            planned = GamePlay::MapObjectServices::Current().dialogs->PlannedPowerup();
                            ++step;
                            return true;
                        case 1:
                            // The step advances only when the window is found, so an opening that
                            // takes several frames is simply polled again. The IDs are copied now
                            // because the dialog will have closed by the time they are checked.
                            if (GainPowerupUI* ui = Shown<GainPowerupUI>(match))
                            {
                                cards = Ids(ui->randomresults);
                                ++step;
                            }
                            return true;
                        default:
                            // While the event is current the battle has not finished answering it;
                            // the wait ends at frame 600 at the latest. Once the event is gone the
                            // card and the hero's skill are checked, and returning false stops the
                            // match.
                            if (GamePlay::MapEventSystem::Instance().currentEvent != nullptr)
                            {
                                return frame < 600;
                            }
                            EXPECT_NE(planned, nullptr);
                            if (planned != nullptr)
                            {
                                EXPECT_NE(std::find(cards.begin(), cards.end(), planned->ID), cards.end());
                                EXPECT_NE(GamePlay::BattleExtension::FindSkillByID(*BattleManager::mPlayer(),
                                                                                   planned->ID),
                                          nullptr);
                            }
                            return false;
                    }
                });
            // Step 2 is reached only from the branch that read the cards, so any lower value means
            // that the dialog never appeared.
            EXPECT_EQ(step, 2) << "the window opened";
            return cards;
        };
        const auto first = run();
        EXPECT_FALSE(first.empty());
        EXPECT_LE(first.size(), 3u);
        EXPECT_EQ(run(), first);
    }
}

// The hero's allowed series are the reels' candidates: an enabled series the hero may not take is never
// offered, however often the reels roll.
TEST(GainPowerupSmallUI, TheReelsOfferOnlyTheHerosOwnSeries)
{
    // Allows series 2 and 3 to whichever actor is asked about, in place of the battle's own rule.
    struct TwoSeries final : GamePlay::IMapObjectHeroes
    {
        std::vector<std::int32_t> SkillSeries(const GamePlay::Actor&) const override { return {2, 3}; }
    };
    // Declared before the match, so it is destroyed after it and the installed pointer cannot
    // dangle during the match's teardown.
    TwoSeries heroes;
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 3, .maxSteps = 300});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    int offers = 0;
    match.Run(
        [&](std::int64_t)
        {
            GainPowerupSmallUI* ui = Shown<GainPowerupSmallUI>(match);
            if (ui == nullptr || BattleManager::mPlayer() == nullptr)
            {
                return true;
            }
            // A reference to the service's own pointer, so the exchange below and the assignment
            // after the loop both change what the battle uses. The earlier value has to go back
            // before the callback returns; a new early return in between would leave the stub
            // installed.
            GamePlay::IMapObjectHeroes*& installed = GamePlay::MapObjectServices::Current().heroes;
            GamePlay::IMapObjectHeroes* before = std::exchange(installed, &heroes);
            // With more than two series enabled, at least one is barred by the stub; with fewer,
            // the check on the IDs could pass without any filtering.
            EXPECT_GT(GamePlay::BattleUtil::enableSkillSeriesCfgs().size(), 2u);
            for (int i = 0; i < 6; ++i)
            {
                // Rolls again directly on the open panel, so six offers are drawn in a single step
                // without waiting for level-ups.
                EXPECT_TRUE(ui->randomPanel.RandomPowerups(*BattleManager::mPlayer()));
                for (const std::int32_t id : Ids(ui->randomPanel.resultList))
                {
                    EXPECT_TRUE(id == 2 || id == 3) << id;
                }
                ++offers;
            }
            installed = before;
            return false;
        });
    // Also fails when the dialog never showed during the match, in which case the callback checked
    // nothing.
    EXPECT_EQ(offers, 6);
}

// The sample's powerup bar icon, built from its panel kind: its images and its own animator linked, its
// "Show" and "Hide" triggers move the animator between the states the panel authored, and the series it
// names shows that series' icon in place of the authored one.
TEST(UIPowerupBarIconBind, ItsTriggersMoveItsAnimatorAndItShowsTheSeriesIcon)
{
    HudWindow w(MatchDefinition::Breakthrough);
    dm::engine::scene::World world;
    // The loader is given the addresses of these libraries, so they are declared before it and
    // outlive it.
    dm::engine::ui::FontLibrary fonts;
    dm::engine::ui::SpriteLibrary sprites(SampleUi() / "Atlases", false);
    dm::engine::ui::PanelLoader loader(world, {SampleUi(), &fonts, &sprites});
    auto& canvas = world.CreateGameObject({.name = "Canvas"});
    canvas.AddComponent<dm::engine::ui::RectTransform>();
    canvas.AddComponent<dm::engine::ui::Canvas>();
    const auto load = loader.Load("Battle/Samples/PowerupBarIconSample.json", &canvas.GetTransform());
    ASSERT_NE(load.root, nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    auto* bind = load.root->GetComponentInChildren<Quillmere::UI::UIPowerupBarIconBind>(true);
    ASSERT_NE(bind, nullptr);
    ASSERT_NE(bind->anim.Get(), nullptr);
    ASSERT_NE(bind->img_background.Get(), nullptr);
    ASSERT_NE(bind->img_icon.Get(), nullptr);
    ASSERT_NE(bind->img_icon->sprite, nullptr);
    EXPECT_EQ(bind->img_icon->sprite->name, CfgMgr::GetSkillSeriesCfg(2)->icon) << "the panel's series";
    EXPECT_EQ(bind->anim->CurrentState(), "Shown");
    bind->Hide();
    // Hide only sets the trigger; the state changes when the animator is stepped. No frames are
    // run in this test, so the step is made by hand, and likewise after Show.
    bind->anim->Step(0.05f);
    EXPECT_EQ(bind->anim->CurrentState(), "Hidden");
    bind->Show();
    bind->anim->Step(0.05f);
    EXPECT_EQ(bind->anim->CurrentState(), "Shown");
    bind->SetSkill(3);
    EXPECT_EQ(bind->img_icon->sprite->name, CfgMgr::GetSkillSeriesCfg(3)->icon);
    // The icon of series 3 is set just before, so finding it again shows that an unknown ID
    // neither clears the image nor brings back the authored icon of series 2.
    bind->SetSkill(999999);
    EXPECT_EQ(bind->img_icon->sprite->name, CfgMgr::GetSkillSeriesCfg(3)->icon)
        << "no such series: unchanged";
}

}  // namespace
}  // namespace hud_test
