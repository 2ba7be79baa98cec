/*
 * Drives the battle HUD by hand and checks its timed bars, SP segments, damage numbers, screen
 * wipes and the manager that creates, looks up and pools HUDs per actor. Time moves through
 * bench.Frame or an item's own Step, so a deadline is tested by stopping shortly before it and
 * again shortly after. The manager's fixture initialises a hero and a slime first; tests then ask
 * the manager for their HUDs and read the resulting fields. One test also rasterises a wipe on the
 * CPU and samples its pixels.
 */
#include "engine/render/Camera.h"
#include "engine/render/CpuRasterBackend.h"
#include "engine/scene/GameObject.h"

#include "battle/entity/PlayerProperty.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/hud/ActorBar.h"
#include "battle/view/hud/Huds.h"
#include "battle/view/hud/UIGameplayManager.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace battle_view_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using GamePlay::ActorBar;
using GamePlay::PlayerHeadBar;
using GamePlay::UIGameplayManager;
using GamePlay::UIHud;

class Bars : public ::testing::Test
{
protected:
    Bars()
    {
        GameObject& go = bench.Services().Scene().CreateGameObject({.name = "Bar"});
        bar = &go.AddComponent<ActorBar>();
        // The bar calls this whenever it needs the pause state, and the lambda reads the fixture's
        // flag at that moment, so a test can pause and resume in the middle of a run.
        bar->paused = [this] { return paused; };
        bar->Init();
    }
    // Runs frames of 0.05 s up to `seconds` after the start.
    void RunTo(double seconds)
    {
        // The slack absorbs rounding in the summed steps: a clock that is a hair short of the
        // target does not get one more frame.
        while (bench.now + 1e-9 < seconds)
        {
            bench.Frame(0.05f);
        }
    }

    ViewBench bench;
    ActorBar* bar = nullptr;
    bool paused = false;
};

TEST_F(Bars, AShownBarHidesAfterItsDurationCountedFromTheEndOfItsDelay)
{
    EXPECT_FALSE(bar->isShow());
    bar->ShowBar(1.5f, 0.1f);
    // isShow is already true while the 0.1 s delay is still running.
    EXPECT_TRUE(bar->isShow());
    // The end is due at 0.1 + 1.5 = 1.6 s, so the checks stand 0.05 s to either side of it.
    RunTo(1.55);
    EXPECT_TRUE(bar->isShow());
    RunTo(1.65);
    EXPECT_FALSE(bar->isShow());
}

TEST_F(Bars, TheLastShowOrHideWins)
{
    bar->ShowBar(0.0f, 0.0f);
    RunTo(5.0);
    EXPECT_TRUE(bar->isShow());  // no time limit

    bar->ShowBar(2.0f, 0.0f);
    RunTo(6.5);
    bar->ShowBar(2.0f, 0.0f);  // again after 1.5 s: two more seconds from now
    // The show made at 5.0 would have ended at 7.0 and the one made at 6.5 ends at 8.5. Being
    // shown at 8.45 proves that the earlier timer was dropped.
    RunTo(8.45);
    EXPECT_TRUE(bar->isShow());
    RunTo(8.6);
    EXPECT_FALSE(bar->isShow());

    bar->ShowBar(0.0f, 0.5f);
    bar->HideBar(0.0f);  // gone at once, the pending show dropped
    EXPECT_FALSE(bar->isShow());
    // The dropped show was due about 9.1, half a second after 8.6, so running to 10 would reveal
    // it if it were still pending.
    RunTo(10.0);
    EXPECT_FALSE(bar->isShow());
    bar->HideBar(1.0f);  // a hidden bar ignores hides
    EXPECT_FALSE(bar->isShow());
}

TEST_F(Bars, ADelayedShowWaitsOutAPauseBeforeItsTimerStarts)
{
    bar->ShowBar(1.0f, 0.5f);
    paused = true;
    // Without the pause the bar would be gone at 1.5 s, the 0.5 s delay plus the 1 s duration.
    RunTo(3.0);
    EXPECT_TRUE(bar->isShow());
    paused = false;
    // The pause ends at 3.0 and the one-second timer starts there, so the bar goes at about 4.0.
    // If the delay ran again after the pause, the end would be at 4.5 and the check at 4.15 would
    // fail.
    RunTo(3.9);
    EXPECT_TRUE(bar->isShow());
    RunTo(4.15);
    EXPECT_FALSE(bar->isShow());
}

TEST(SpSegments, TheLimitAndTheCurrentSpShapeTheSegments)
{
    struct Case
    {
        double limit;
        double sp;
        std::size_t segments;
        std::vector<float> filled;
        // Index of the segment expected to be refilling, or -1 when there is none.
        int refilling;
    };
    ViewBench bench;
    GameObject& go = bench.Services().Scene().CreateGameObject({.name = "Head"});
    auto& bar = go.AddComponent<PlayerHeadBar>();
    bar.spWidth = 30.0f;
    // A limit of 2.5 needs three segments, the last holding at most 0.5. A segment that SP has
    // only partly reached is still expected full after RefreshSP: 1.4 of 3 gives 1, 1, 0 with
    // index 1 refilling, and SyncSPProgress then writes the actual share. The same bar serves all
    // the cases, so a refresh must also replace what the previous one left.
    for (const Case& c :
         {Case{3.0, 1.4, 3, {1.0f, 1.0f, 0.0f}, 1}, Case{2.5, 2.5, 3, {1.0f, 1.0f, 0.5f}, 2},
          Case{3.0, 0.0, 3, {0.0f, 0.0f, 0.0f}, 0}, Case{3.0, 3.0, 3, {1.0f, 1.0f, 1.0f}, -1}})
    {
        bar.RefreshSP(Fixed::FromDouble(c.limit), Fixed::FromDouble(c.sp));
        ASSERT_EQ(bar.segments.size(), c.segments) << c.limit << " " << c.sp;
        for (std::size_t i = 0; i < c.segments; ++i)
        {
            EXPECT_FLOAT_EQ(bar.segments[i].filled, c.filled[i]) << c.limit << " " << c.sp << " #" << i;
        }
        EXPECT_EQ(bar.lastSpBind, c.refilling) << c.limit << " " << c.sp;
    }
    // A fractional limit widens every segment: 2.5 in 30 px gives 10 + 0.5 * 10 / 3.
    bar.RefreshSP(Fixed::FromDouble(2.5), Fixed::FromInt(1));
    EXPECT_NEAR(bar.segments[0].width, 10.0f + 0.5f * 10.0f / 3.0f, 1e-4f);
    // SP of 1 fills segment 0 exactly, so the progress goes to segment 1.
    bar.SyncSPProgress(0.4f);
    EXPECT_FLOAT_EQ(bar.segments[1].filled, 0.4f);
    bar.RefreshSP(Fixed::FromInt(3), Fixed::FromInt(3));
    bar.SyncSPProgress(0.4f);  // nothing refills
    EXPECT_FLOAT_EQ(bar.segments[2].filled, 1.0f);
}

// Holds a bench with one hero and one monster already initialised; no HUD exists for either until
// a test creates it.
class HudManager : public ::testing::Test
{
protected:
    HudManager()
    {
        huds = bench.Services().huds;
        hero.appearPath = "Player";
        hero.Init();
        slime.appearPath = "MonsterAppear";
        slime.Init();
    }

    // The bench comes before the actors so that it is built first and destroyed after them. The
    // huds pointer is borrowed from its services and not owned here.
    ViewBench bench;
    UIGameplayManager* huds = nullptr;
    TestActor hero;
    TestActor slime;
};

TEST_F(HudManager, HeroesAndMonstersGetAHudAndAPointerThatUnsubscribingGivesBack)
{
    auto* heroHud = huds->CreatHud(hero, true);
    auto* slimeHud = huds->CreatMonsterHud(slime, false);
    ASSERT_NE(heroHud, nullptr);
    ASSERT_NE(slimeHud, nullptr);
    EXPECT_EQ(huds->GetHud(hero), heroHud);
    EXPECT_NE(huds->GetPointer(hero), nullptr);
    EXPECT_NE(huds->GetPointer(slime), nullptr);
    EXPECT_FALSE(heroHud->head_bar->isShow());  // everything hidden until the hero shows it
    huds->PlayDamage({{GamePlay::DamageType::DefaultDamage, Fixed::FromInt(5)}}, slime);
    ASSERT_NE(huds->GetDamageHud(slime), nullptr);

    huds->UnSubscribHud(slime);
    EXPECT_EQ(huds->GetHud(slime), nullptr);
    EXPECT_EQ(huds->GetDamageHud(slime), nullptr);
    EXPECT_EQ(huds->GetPointer(slime), nullptr);
    // The three are the slime's HUD, its damage HUD and its pointer; the hero's stay in use and
    // are not counted.
    EXPECT_EQ(huds->PooledCount(), 3u);
    huds->UnSubscribHud(slime);  // nothing left: nothing happens
    EXPECT_EQ(huds->PooledCount(), 3u);
    // A monster made later reuses the pooled HUD of its kind.
    auto* again = huds->CreatMonsterHud(slime, false);
    // Comparing addresses shows that the very same HUD came back from the pool.
    EXPECT_EQ(again, slimeHud);
}

TEST_F(HudManager, HidingAllBarsLeavesDamageNumbersAndPointersAlone)
{
    auto* heroHud = huds->CreatHud(hero, false);
    heroHud->ShowHeadBar(true);
    huds->PlayDamage({{GamePlay::DamageType::DefaultDamage, Fixed::FromDouble(-0.5)}}, hero);
    bench.Frame(0.05f);
    auto* numbers = huds->GetDamageHud(hero);
    ASSERT_EQ(numbers->Shown().size(), 1u);
    EXPECT_EQ(numbers->Shown()[0]->total, -1);  // rounded down
    huds->HidAllBars();
    EXPECT_FALSE(heroHud->head_bar->isShow());
    // One more frame is run after hiding, so a damage number removed on the next update rather
    // than at once would be noticed too.
    bench.Frame(0.05f);
    EXPECT_EQ(numbers->Shown().size(), 1u);
    EXPECT_NE(huds->GetPointer(hero), nullptr);
}

TEST_F(HudManager, ASecondHudReplacesTheFirstAndASecondPointerIsDiscarded)
{
    auto* first = huds->CreatHud(hero, false);
    GameObject& other = bench.Services().Scene().CreateGameObject({.name = "Other"});
    // This HUD sits on a plain scene object and reaches the manager through AddHud alone, so the
    // replacement is tested apart from the creating methods.
    auto& second = other.AddComponent<GamePlay::UIPlayerHUD>();
    huds->AddHud(*first, hero);  // the same one: nothing changes
    EXPECT_EQ(huds->GetHud(hero), first);
    huds->AddHud(second, hero);
    EXPECT_EQ(huds->GetHud(hero), &second);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());  // pooled, no clean-up
    EXPECT_EQ(first->player, &hero);

    auto* pointer = huds->GetPointer(hero);
    GameObject& extra = bench.Services().Scene().CreateGameObject({.name = "Pointer"});
    auto& late = extra.AddComponent<GamePlay::OffscreenPointer>();
    // Pointers follow the opposite rule to HUDs: the registered one stays and the newcomer's
    // object is switched off.
    huds->AddScreenPointer(late, hero);
    EXPECT_EQ(huds->GetPointer(hero), pointer);
    EXPECT_FALSE(extra.ActiveSelf());
}

TEST_F(HudManager, HudsAndDamageNumbersDrawInTheOrderTheyWereRegisteredWhateverTheAddresses)
{
    // Registered against the address order both ways round: a walk keyed by address would match one.
    TestActor* const low = std::less<>{}(&hero, &slime) ? &hero : &slime;
    // std::less gives a consistent order even for pointers to unrelated objects, which a bare <
    // does not promise.
    TestActor* const high = low == &hero ? &slime : &hero;
    for (TestActor* const first : {high, low})
    {
        TestActor* const second = first == high ? low : high;
        huds->CreatMonsterHud(*first, false);
        huds->CreatMonsterHud(*second, false);
        // Damage is played in the reverse of the order in which the HUDs were made. The two lists
        // must therefore come out opposite to each other, which shows that damage numbers keep an
        // order of their own.
        huds->PlayDamage({{GamePlay::DamageType::DefaultDamage, Fixed::FromInt(1)}}, *second);
        huds->PlayDamage({{GamePlay::DamageType::DefaultDamage, Fixed::FromInt(1)}}, *first);
        const auto bars = huds->Huds();
        ASSERT_EQ(bars.size(), 2u);
        EXPECT_EQ(bars[0].first, first);
        EXPECT_EQ(bars[1].first, second);
        const auto numbers = huds->DamageHuds();
        ASSERT_EQ(numbers.size(), 2u);
        EXPECT_EQ(numbers[0].first, second);
        EXPECT_EQ(numbers[1].first, first);
        EXPECT_EQ(numbers[0].second, huds->GetDamageHud(*second));
        // Both actors are removed so that the second pass starts from empty lists; otherwise the
        // actors would still be registered in the first pass's order.
        huds->UnSubscribHud(hero);
        huds->UnSubscribHud(slime);
    }
}

TEST_F(HudManager, EveryHitShowsInItsOrderAFifthOfASecondApart)
{
    for (int i = 1; i <= 12; ++i)
    {
        huds->PlayDamage({{GamePlay::DamageType::DefaultDamage, Fixed::FromInt(i)}}, hero);
    }
    auto* numbers = huds->GetDamageHud(hero);
    ASSERT_EQ(numbers->Shown().size(), 1u);  // the first at once
    EXPECT_EQ(numbers->Shown()[0]->total, 1);
    EXPECT_EQ(numbers->Waiting(), 11u);
    // Starts with 1 because the first hit shows without waiting. The loop then notes the newest
    // item's total whenever it changes, which works because the twelve amounts all differ.
    std::vector<int> seen{1};
    // Eleven waiting hits at 0.2 s apart need about 2.2 s, or 44 frames. The bound of 200 frames
    // ends the loop if the queue never drains. A 0.05 s frame is shorter than the gap between
    // hits, so none slips past between two samples.
    for (int frame = 0; frame < 200 && numbers->Waiting() > 0; ++frame)
    {
        bench.Frame(0.05f);
        const auto& shown = numbers->Shown();
        if (!shown.empty() && shown.back()->total != seen.back())
        {
            seen.push_back(shown.back()->total);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // A new hit while others are on screen reuses no item still showing; idle ones come back.
    EXPECT_LE(numbers->ItemCount(), 5u);
}

TEST_F(HudManager, DamageItemsCountUpCaptionAndTintByType)
{
    using GamePlay::DamageType;
    using GamePlay::UIDamageItem;
    // What the item must show at one time. Moments of a case stand in rising time order, because
    // the clock that plays them only runs forward.
    struct Moment
    {
        float at;  // seconds since the hit
        bool shown;
        int total;
        const char* count;
    };
    // The parts in hit are played one after another by a single item, which adds them into a
    // running total. Caption, format and tint describe the item once its last part is showing.
    struct Case
    {
        const char* name;
        std::vector<GamePlay::DamageData> hit;
        std::string caption;
        std::string format;
        dm::engine::scene::Color tint;
        std::vector<Moment> moments;
    };
    const dm::engine::scene::Color white{1, 1, 1, 1};
    const dm::engine::scene::Color green{0, 1, 0, 1};
    const dm::engine::scene::Color blue{0, 0, 1, 1};
    // Totals build up part by part: the three strikes read 10, then 10 + 10 = 20, then 20 + 15 =
    // 35, with the count going from x1 to x3. The frozen pair sets the third field of its parts,
    // and that selects the ice digits. In the heal followed by a hit, the digits change to red
    // with the second part while the tint of the first stays, and the total is 5 + 7 = 12.
    const Case cases[] = {
        {"three strikes",
         {{DamageType::MultipleMelee, Fixed::FromInt(10)},
          {DamageType::MultipleMelee, Fixed::FromInt(10)},
          {DamageType::MultipleMelee, Fixed::FromInt(15)}},
         "POWERUPNAME_MULTIPLE_MELEE",
         "battle_number_red_{0}",
         white,
         {{0.0f, true, 10, "x1"}, {0.55f, true, 20, "x2"}, {1.07f, true, 35, "x3"}, {1.6f, false, 0, ""}}},
        {"a critical",
         {{DamageType::CritDamage, Fixed::FromDouble(12.7)}},
         "POWERUPNAME_CRITICAL",
         "battle_number_crit_{0}",
         white,
         {{0.0f, true, 12, ""}, {0.9f, false, 0, ""}}},
        {"a heal",
         {{DamageType::Return, Fixed::FromInt(5)}},
         "",
         "battle_number_usual_{0}",
         green,
         {{0.0f, true, 5, ""}}},
        {"an SP return",
         {{DamageType::ReturnSP, Fixed::FromInt(3)}},
         "",
         "battle_number_usual_{0}",
         blue,
         {{0.0f, true, 3, ""}}},
        {"an SP loss",
         {{DamageType::LoseSP, Fixed::FromInt(2)}},
         "SP Lose",
         "battle_number_usual_{0}",
         green,
         {{0.0f, true, 2, ""}}},
        {"a backstab",
         {{DamageType::BackDamage, Fixed::FromInt(8)}},
         "BACKSTAB_TXT",
         "battle_number_crit_{0}",
         white,
         {{0.0f, true, 8, ""}}},
        {"a frozen strike pair",
         {{DamageType::MultipleMelee, Fixed::FromInt(4), true},
          {DamageType::MultipleMelee, Fixed::FromInt(6), true}},
         "POWERUPNAME_MULTIPLE_MELEE",
         "battle_number_ice_{0}",
         white,
         {{0.0f, true, 4, "x1"}, {0.55f, true, 10, "x2"}}},
        {"a heal then a hit keeps the green",
         {{DamageType::Return, Fixed::FromInt(5)}, {DamageType::DefaultDamage, Fixed::FromInt(7)}},
         "",
         "battle_number_red_{0}",
         green,
         {{0.0f, true, 5, ""}, {0.55f, true, 12, ""}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIDamageItem item;
        item.Show(c.hit);
        float now = 0.0f;
        for (const Moment& m : c.moments)
        {
            // Steps on from the previous moment instead of starting afresh, so one item lives
            // through all the moments of its case. The slack keeps float rounding from adding a
            // step.
            while (now + 1e-4f < m.at)
            {
                item.Step(1.0f / 60.0f);
                now += 1.0f / 60.0f;
            }
            SCOPED_TRACE(m.at);
            EXPECT_EQ(item.active, m.shown);
            // Once the item is hidden its texts are not compared, so the total and count in such a
            // row go unread.
            if (!m.shown)
            {
                continue;
            }
            EXPECT_EQ(item.total, m.total);
            EXPECT_EQ(item.number, std::to_string(m.total));  // no sign: a heal is not a loss
            EXPECT_EQ(item.infoCount, m.count);
        }
        // The last state shown before the end carries the case's style.
        UIDamageItem last;
        last.Show(c.hit);
        // Plays the item until its index reaches the number of parts, which leaves the style of
        // the last one in place. The bound of 200 steps, about 3.3 s, stops the loop if the index
        // never gets there.
        for (int i = 0; i < 200 && last.damageIndex < last.damageCount; ++i)
        {
            last.Step(1.0f / 60.0f);
        }
        EXPECT_EQ(last.info, c.caption);
        EXPECT_EQ(last.prefix, c.format);
        // Green and blue are enough to tell the tints apart: white has both, the heal's has only
        // green, the SP return's only blue.
        EXPECT_EQ(last.color.g, c.tint.g);
        EXPECT_EQ(last.color.b, c.tint.b);
    }
    // Whole parts round towards minus infinity.
    for (const auto& [v, whole] :
         std::vector<std::pair<double, int>>{{12.7, 12}, {-0.5, -1}, {3.0, 3}, {-2.25, -3}})
    {
        // Negative values are what tell rounding down from cutting off the fraction: -2.25 must
        // give -3, where cutting off would give -2.
        EXPECT_EQ(UIDamageItem::WholePart(Fixed::FromDouble(v)), whole) << v;
    }
}

TEST_F(HudManager, AMultipleStrikeGrowsAQuarterAStepAndFadesOverItsLastTwo)
{
    using GamePlay::DamageType;
    GamePlay::UIDamageItem item;
    item.Show({{DamageType::MultipleMelee, Fixed::FromInt(1)},
               {DamageType::MultipleMelee, Fixed::FromInt(1)},
               {DamageType::MultipleMelee, Fixed::FromInt(1)}});
    // The local time starts at 0 on every call while the item keeps its state, so calls add up:
    // 0.55 s and then 0.5 s bring the item to 1.05 s, 63 steps in all.
    const auto run = [&](float seconds)
    {
        for (float t = 0.0f; t + 1e-4f < seconds; t += 1.0f / 60.0f)
        {
            item.Step(1.0f / 60.0f);
        }
    };
    EXPECT_FLOAT_EQ(item.scale, 1.0f);
    EXPECT_FLOAT_EQ(item.alpha, 1.0f);
    run(0.55f);  // the second step: from 1 towards 1.25, the fade begun
    EXPECT_GT(item.scale, 1.0f);
    EXPECT_LT(item.alpha, 1.0f);
    run(0.5f);  // the third: towards 1.5, still seen
    // Above 1.25 means the growth of the second step is complete and the third has begun.
    EXPECT_GT(item.scale, 1.25f);
    EXPECT_GT(item.alpha, 0.0f);
}

TEST_F(HudManager, AHudFollowsItsTargetOnScreenAndJumpsBackWhenItReturns)
{
    auto* hud = huds->CreatHud(hero, false);
    auto* camera = bench.Services().gameCamera;
    ASSERT_NE(camera, nullptr);
    // A still camera 30 units in front of the floor, looking at it.
    bench.Services().camera->SetEnabled(false);
    camera->GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
    camera->GetTransform().SetRotation({});
    GameObject* target = hud->targetTrans.Get();
    ASSERT_NE(target, nullptr);
    // The first frame puts the HUD on its target, which gives the follow check below a known
    // starting point.
    bench.Frame(1.0f / 60.0f);
    const auto start = camera->WorldToScreenPoint(target->GetTransform().Position());
    EXPECT_NEAR(hud->screen.x, start.x, 0.5f);
    EXPECT_FLOAT_EQ(hud->alpha, 1.0f);

    // A small move is followed part of the way in one frame (a quarter step at 60 Hz closes a third).
    target->GetTransform().SetPosition(target->GetTransform().Position() +
                                       dm::engine::scene::Vector3{1.0f, 0, 0});
    bench.Frame(1.0f / 60.0f);
    const auto moved = camera->WorldToScreenPoint(target->GetTransform().Position());
    // Both bounds are strict: a HUD that stays put fails the first, and one that jumps straight to
    // the target fails the second.
    EXPECT_GT(hud->screen.x, start.x);
    EXPECT_LT(hud->screen.x, moved.x);

    // Off screen it fades and stays; back on screen it jumps.
    target->GetTransform().SetPosition({5000.0f, 0.0f, 0.0f});
    bench.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(hud->alpha, 0.0f);
    target->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    bench.Frame(1.0f / 60.0f);
    const auto back = camera->WorldToScreenPoint(target->GetTransform().Position());
    EXPECT_FLOAT_EQ(hud->alpha, 1.0f);
    // The tolerance is far tighter than a partial follow could meet, so only a jump passes.
    EXPECT_NEAR(hud->screen.x, back.x, 0.01f);

    // Behind the camera, straight back: its mirrored projection falls inside the screen, but it is hidden.
    target->GetTransform().SetPosition({0.0f, 0.0f, -60.0f});
    bench.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(hud->alpha, 0.0f);
}

// Buffs the test sets by hand.
class HeldBuffs : public GamePlay::IBuffQuery
{
public:
    // The states the prompt will find through HasBuff; tests assign to it directly between
    // refreshes.
    std::set<GamePlay::BuffType> held;
    bool HasBuff(GamePlay::BuffType type) const override { return held.contains(type); }
    void RemoveBuff(GamePlay::BuffType type) override { held.erase(type); }
};

TEST_F(HudManager, TheBreakFreePromptLastsWhileAnyHoldingStateLasts)
{
    HeldBuffs buffs;
    // The hero borrows a pointer to this local object.
    hero.buffComp = &buffs;
    GamePlay::BreakFreeView prompt;
    prompt.Refresh(hero, 0.1f);
    EXPECT_FALSE(prompt.shown);
    buffs.held = {GamePlay::BuffType::Freeze, GamePlay::BuffType::OnFire};
    prompt.Refresh(hero, 0.1f);
    EXPECT_TRUE(prompt.shown);
    buffs.held.erase(GamePlay::BuffType::Freeze);  // the fire still burns
    prompt.Refresh(hero, 0.1f);
    EXPECT_TRUE(prompt.shown);
    // Two refreshes of 0.1 s have shown the prompt, yet its age is 0.1: the one that opens it
    // starts at 0 and the next adds its time. Losing the freeze did not restart the age.
    EXPECT_FLOAT_EQ(prompt.age, 0.1f);
    // The fire is swapped for another holding state between two refreshes, so no refresh sees the
    // hero free and the prompt stays up.
    buffs.held = {GamePlay::BuffType::Enwind};
    prompt.Refresh(hero, 0.1f);
    EXPECT_TRUE(prompt.shown);
    buffs.held.clear();
    prompt.Refresh(hero, 0.1f);
    EXPECT_FALSE(prompt.shown);
    // The hero is a fixture member and outlives buffs, so the pointer is cleared before the local
    // object goes.
    hero.buffComp = nullptr;
}

TEST_F(HudManager, TheWipesCloseAndOpenOnRealTimeAndHoldTheScreenCanvasMeanwhile)
{
    huds->Setup();
    UICircleWipe* wipe = huds->transitionCircleWipe.Get();
    ASSERT_NE(wipe, nullptr);
    EXPECT_FALSE(huds->Wiping());
    auto& routines = bench.Services().Routines();
    // Start runs the routine up to its first wait, which is why the canvas is already held on the
    // next line, before any frame has passed.
    routines.Start(huds->IE_InterludeIn());
    EXPECT_TRUE(huds->screenTransitionCanvas);
    EXPECT_TRUE(huds->Wiping());
    // Ten frames are 0.5 s, part of the way through the closing. The twelve after them bring the
    // total to 1.1 s, by which time it must be complete.
    for (int i = 0; i < 10; ++i)
    {
        bench.Frame(0.05f);
    }
    EXPECT_GT(wipe->progress, 0.0f);
    EXPECT_LT(wipe->progress, 1.0f);
    for (int i = 0; i < 12; ++i)
    {
        bench.Frame(0.05f);
    }
    EXPECT_FLOAT_EQ(wipe->progress, 1.0f);
    EXPECT_TRUE(huds->screenTransitionCanvas);  // the screen stays covered
    EXPECT_TRUE(huds->Wiping());
    routines.Start(huds->IE_InterludeOut());
    // 24 frames give the opening 1.2 s. The canvas is released only after this second routine, not
    // at the end of the closing one.
    for (int i = 0; i < 24; ++i)
    {
        bench.Frame(0.05f);
    }
    EXPECT_FLOAT_EQ(wipe->progress, 0.0f);
    EXPECT_FALSE(huds->screenTransitionCanvas);
    EXPECT_FALSE(huds->Wiping());
    // A new battle screen starts from hidden wipes, whatever the last one left.
    routines.Start(huds->IE_VictoryIn());
    bench.Frame(0.05f);
    EXPECT_TRUE(huds->Wiping());
    // The victory wipe is still closing after its single frame. Setup has to clear both its state
    // and the canvas it holds.
    huds->Setup();
    EXPECT_FALSE(huds->Wiping());
    EXPECT_FALSE(huds->screenTransitionCanvas);
}

TEST_F(HudManager, AClosingWipeDarkensAllButACircleAroundItsFocus)
{
    huds->Setup();
    UICircleWipe* wipe = huds->victoryCircleWipe.Get();
    ASSERT_NE(wipe, nullptr);
    // The wipe is posed by hand, without a routine, so the drawing can be checked at an exact
    // progress.
    wipe->GetGameObject().SetActive(true);
    wipe->progress = 0.7f;                                      // seven tenths closed
    // On a 640 by 480 screen this puts the focus at (-120, -90) from the centre, which is pixel
    // (200, 150) counted from the bottom left.
    wipe->screenPosition = {200.0f - 320.0f, 150.0f - 240.0f};  // from the centre, y up
    dm::engine::render::DrawList list;
    bench.view->Draw(list, 640, 480, "");
    dm::engine::render::CpuRasterBackend backend;
    backend.Render(list, 640, 480, {0.5f, 0.5f, 0.5f, 1.0f});
    // Pixel rows count from the top, so a height of 150 is read from row 479 - 150 = 329. A pixel
    // is dark when its highest byte is below 16, which the half grey used to clear the frame is
    // not.
    const auto dark = [&backend](int x, int yUp) { return (backend.PixelAt(x, 479 - yUp) >> 24) < 16; };
    EXPECT_FALSE(dark(200, 150));  // the focus stays open
    EXPECT_TRUE(dark(630, 470));   // the far corner is covered
    EXPECT_TRUE(dark(5, 5));
    wipe->Reset();
    // The list is emptied so that nothing recorded while the wipe was showing is rendered again.
    list.Clear();
    bench.view->Draw(list, 640, 480, "");
    backend.Render(list, 640, 480, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_FALSE(dark(630, 470));  // a hidden wipe draws nothing
}

TEST_F(HudManager, TheExperiencePopUpRestartsAndHidesOneAndAHalfSecondsAfterTheLatestPickup)
{
    auto* hud = huds->CreatHud(hero, false);
    hud->ShowHeadBar(true);
    PlayerHeadBar* bar = hud->head_bar;
    hud->PickupExp(20.0f);
    EXPECT_TRUE(bar->pickupShown);
    // A whole amount is written without decimals, whereas 2.5 below keeps its fraction.
    EXPECT_EQ(bar->pickupText, "+20");
    while (bench.now + 1e-9 < 0.8)
    {
        bench.Frame(0.05f);
    }
    hud->PickupExp(2.5f);  // restarts: the first one's timer no longer counts
    EXPECT_EQ(bar->pickupText, "+2.5");
    // The first pickup, at 0, would hide the pop-up at 1.5 s; the second, at 0.8, moves that to
    // 2.3. The checks at 2.25 and 2.35 stand on either side of the new end.
    while (bench.now + 1e-9 < 2.25)
    {
        bench.Frame(0.05f);
    }
    EXPECT_TRUE(bar->pickupShown);
    while (bench.now + 1e-9 < 2.35)
    {
        bench.Frame(0.05f);
    }
    EXPECT_FALSE(bar->pickupShown);
    // Showing the bar again puts a running pop-up away.
    hud->PickupExp(1.0f);
    hud->ShowHeadBar(true);
    EXPECT_FALSE(bar->pickupShown);
}

TEST_F(HudManager, TheShieldShowsItsHitsAsGivenWhenSwitchedOnAndRoundedUpWhenRefreshed)
{
    auto* hud = huds->CreatHud(hero, false);
    PlayerHeadBar* bar = hud->head_bar;
    EXPECT_FALSE(bar->shieldShown);
    hud->SetShieldActive(true, 2.5f);
    EXPECT_TRUE(bar->shieldShown);
    EXPECT_EQ(bar->shieldHits, "2.5");
    // The first argument is the share of the bar to fill and the second the hits left. The same
    // 2.5 that switching on showed unchanged now reads 3.
    hud->RefreshShield(0.25f, 2.5f);
    EXPECT_EQ(bar->shieldHits, "3");
    EXPECT_FLOAT_EQ(bar->shieldFill, 0.25f);
    hud->SetShieldActive(false, 0.0f);
    EXPECT_FALSE(bar->shieldShown);
}

TEST_F(HudManager, TheTeamLootCounterShowsOnlyInLootPointMatchesOrOnceAValueStartsIt)
{
    struct Case
    {
        MatchDefinition match;
        int start;  // 0: TeamLootStart not called
        bool shown;
        int value;
    } const cases[] = {
        {MatchDefinition::LootPoint, 0, true, 0},
        {MatchDefinition::LootPoint, 7, true, 7},
        {MatchDefinition::KingOfTheHill, 0, false, 0},
        {MatchDefinition::KingOfTheHill, -3, false, 0},  // nothing to start with
        {MatchDefinition::KingOfTheHill, 4, true, 4},
    };
    for (const Case& c : cases)
    {
        // The match is set before the HUD is created, because the LootPoint row with start 0 must
        // show its counter with no further call.
        bench.context.define.match = c.match;
        // The hero is not unsubscribed between cases. Whatever HUD comes back, the counter of 7
        // from the second case must not reach the KingOfTheHill case after it, which expects a
        // hidden 0.
        auto* hud = huds->CreatHud(hero, false);
        ASSERT_NE(hud, nullptr);
        if (c.start != 0)
        {
            // A start of -3 leaves the counter hidden at 0, while 4 shows it even outside a
            // LootPoint match.
            hud->head_bar->TeamLootStart(c.start);
        }
        EXPECT_EQ(hud->head_bar->teamLoot, c.shown) << static_cast<int>(c.match) << " " << c.start;
        EXPECT_EQ(hud->head_bar->teamLootValue, c.value) << static_cast<int>(c.match) << " " << c.start;
    }
}

TEST_F(HudManager, AnAlertShowsOnlyOverALivingHeroAndHidesAfterItsTime)
{
    auto* hud = huds->CreatHud(hero, false);
    ASSERT_NE(hud->alertBar, nullptr);
    EXPECT_FALSE(hud->alertBar->isShow());
    hero.alive = false;
    // The refusal happens at the call itself: isShow is true during a delay, so false straight
    // afterwards means nothing was scheduled.
    hud->ShowAlert("SP -3", 1.5f, 0.1f);
    EXPECT_FALSE(hud->alertBar->isShow());
    hero.alive = true;
    hud->ShowAlert("SP -3", 1.5f, 0.1f);
    EXPECT_TRUE(hud->alertBar->isShow());
    EXPECT_EQ(hud->alertBar->text, "SP -3");
    // No frame has run yet, so the alert ends at 0.1 + 1.5 = 1.6 s, between the checks at 1.55 and
    // 1.7.
    while (bench.now + 1e-9 < 1.55)
    {
        bench.Frame(0.05f);
    }
    EXPECT_TRUE(hud->alertBar->isShow());
    while (bench.now + 1e-9 < 1.7)
    {
        bench.Frame(0.05f);
    }
    EXPECT_FALSE(hud->alertBar->isShow());
}

TEST_F(HudManager, TheReviveBarStaysUntilRespawnAndHidingTheHudHidesEveryBar)
{
    auto* hud = huds->CreatHud(hero, false);
    ASSERT_NE(hud->reviveBar, nullptr);
    EXPECT_FALSE(hud->reviveBar->isShow());
    hud->ShowReviveBar(true);
    // A hundred frames make 5 s, well past the 1.5 s that the alerts here last.
    for (int i = 0; i < 100; ++i)
    {
        bench.Frame(0.05f);
    }
    EXPECT_TRUE(hud->reviveBar->isShow());  // no time limit
    hud->ShowReviveBar(false);
    EXPECT_FALSE(hud->reviveBar->isShow());

    // Three bars are put up first, so the three checks after Hide each see a change.
    hud->ShowReviveBar(true);
    hud->ShowHeadBar(true);
    hud->ShowAlert("SP -1", 1.5f, 0.0f);
    hud->Hide();
    EXPECT_FALSE(hud->reviveBar->isShow());
    EXPECT_FALSE(hud->head_bar->isShow());
    EXPECT_FALSE(hud->alertBar->isShow());
}

TEST_F(HudManager, TheLevelShowsOnlyInAMatchWithLevelsWithTheShareOfTheNextLevel)
{
    TestActor levelled;
    auto stats = std::make_unique<GamePlay::PlayerProperty>();
    stats->Level = 3;
    stats->exp = Fixed::FromInt(30);
    // Level and exp are written before the move, while stats still owns the property; afterwards
    // it belongs to the actor.
    levelled.property = std::move(stats);
    levelled.appearPath = "Player";
    levelled.Init();
    auto* hud = huds->CreatHud(levelled, false);
    hud->ShowHeadBar(true);
    EXPECT_FALSE(hud->head_bar->levelShown);  // no level table: no level display
    // The lookup is present but answers nullopt, which must hide the level just as a missing
    // lookup does.
    bench.context.Slot<GamePlay::HudLevelTable>().need = [](std::int32_t) { return std::nullopt; };
    hud->RefreshLevel();
    EXPECT_FALSE(hud->head_bar->levelShown);  // a table with no running match of levels: none either

    // Records each level looked up. The comparison at the end shows that one refresh asks exactly
    // once, for the hero's current level.
    std::vector<std::int32_t> asked;
    bench.context.Slot<GamePlay::HudLevelTable>().need = [&asked](std::int32_t level)
    {
        asked.push_back(level);
        return 120;
    };
    hud->RefreshLevel();
    EXPECT_TRUE(hud->head_bar->levelShown);
    EXPECT_EQ(hud->head_bar->level, 3);
    // 30 experience out of the 120 needed gives 0.25.
    EXPECT_FLOAT_EQ(hud->head_bar->levelFill, 0.25f);
    EXPECT_EQ(asked, std::vector<std::int32_t>{3});
    // A table row of 0 shows an empty share rather than dividing by it.
    bench.context.Slot<GamePlay::HudLevelTable>().need = [](std::int32_t) { return 0; };
    hud->RefreshLevel();
    EXPECT_FLOAT_EQ(hud->head_bar->levelFill, 0.0f);
}

TEST_F(HudManager, TheBossHudStaysPinnedOnScreenAndShowsItsHpInPercentRoundedUp)
{
    // Sets the full amount that the percentages are measured against; HP below changes the current
    // amount.
    slime.property->Set(PropertyType::hp, Fixed::FromInt(300));
    auto* hud = huds->CreatMonsterHud(slime, true);
    ASSERT_TRUE(hud->boss);
    struct Case
    {
        int hp;
        const char* shown;
    };
    // 298 of 300 is 99.3 percent and reads 100%, and 1 of 300 is 0.33 percent and reads 1%.
    // Rounding up means that 0% appears here only at 0 hp.
    for (const Case& c :
         {Case{300, "100%"}, Case{298, "100%"}, Case{150, "50%"}, Case{1, "1%"}, Case{0, "0%"}})
    {
        slime.property->HP(Fixed::FromInt(c.hp));
        hud->HpFill();
        EXPECT_EQ(hud->hptxt, c.shown) << c.hp;
    }
    auto* camera = bench.Services().gameCamera;
    bench.Services().camera->SetEnabled(false);
    camera->GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
    camera->GetTransform().SetRotation({});
    const auto rect = camera->PixelRect();
    // The offset of 185 is given for a view 720 pixels high and scales with the height: at 360
    // pixels it would be 92.5.
    const float scale = rect.height / 720.0f;
    GameObject* target = hud->targetTrans.Get();
    ASSERT_NE(target, nullptr);
    // The last position is the one that made an ordinary HUD fade out for being off screen; the
    // boss HUD must keep full alpha and the same place there.
    for (const dm::engine::scene::Vector3 at :
         {dm::engine::scene::Vector3{0.0f, 0.0f, 0.0f}, dm::engine::scene::Vector3{6.0f, -3.0f, 0.0f},
          dm::engine::scene::Vector3{5000.0f, 0.0f, 0.0f}})
    {
        target->GetTransform().SetPosition(at);
        bench.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(hud->alpha, 1.0f) << at.x;
        EXPECT_NEAR(hud->screen.x, rect.x + rect.width * 0.5f, 1e-3f) << at.x;
        EXPECT_NEAR(hud->screen.y, rect.y + rect.height * 0.5f + 185.0f * scale, 1e-3f) << at.x;
    }
}

}  // namespace
}  // namespace battle_view_test
