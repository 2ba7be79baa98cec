/*
 * Checks what a hero does from its creation out of entry data to its death: components, spawning,
 * walking, stealth, melee fan and match records. Several tests script the move input of a
 * HeroArena, step it and then read the hero's state machine, position and colliders; others call a
 * method such as Die() directly and read the logs that the arena keeps. Skills and buffs come from
 * FakeSkillMgr and FakeBuffMgr, which the tests set by hand. Time is counted in steps of about
 * 0.0667 s, so 15 steps make one second and half a second ends between steps 7 and 8.
 */
#include "core/util/FixedStep.h"

#include "battle/entity/BattleUtil.h"
#include "battle/entity/CooldownMgr.h"
#include "battle/entity/EventMgr.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/entity/TimerMgr.h"
#include "battle/level/EnvironmentMgr.h"
#include "battle/level/OutBoundsMgr.h"
#include "battle/player/DeadState.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/MoveState.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/RestoreMgr.h"
#include "battle/player/ResurgenceMgr.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/player/scenario/HeroScenario.h"
#include "tests/support/LogCapture.h"

#include <typeindex>

namespace hero_test
{
namespace
{

using GamePlay::BuffType;
using GamePlay::Player;
using hero_scenario::FakeBuffMgr;
using hero_scenario::FakeSkillMgr;

class HeroTest : public HeroSuite
{
};

// The list is compared as a whole, so an added, missing or swapped component fails the test. The
// two fakes have to sit in the seventh and ninth places, where the skill and buff components
// belong.
TEST_F(HeroTest, AHeroFromItsEntryHasItsComponentsInOrder)
{
    HeroArena arena;
    const Player& hero = arena.Hero(0);
    const std::vector<std::type_index> expected = {typeid(GamePlay::OutBoundsMgr),
                                                   typeid(GamePlay::RestoreMgr),
                                                   typeid(GamePlay::ResurgenceMgr),
                                                   typeid(GamePlay::SaveFriendMgr),
                                                   typeid(GamePlay::MatchRecordMgr),
                                                   typeid(GamePlay::StaticDataMgr),
                                                   typeid(FakeSkillMgr),
                                                   typeid(GamePlay::InputMgr),
                                                   typeid(FakeBuffMgr),
                                                   typeid(GamePlay::EventMgr),
                                                   typeid(GamePlay::CooldownMgr),
                                                   typeid(GamePlay::EnvironmentMgr),
                                                   typeid(GamePlay::TimerMgr)};
    std::vector<std::type_index> got;
    for (const auto& c : const_cast<Player&>(hero).compList())
    {
        // Going through a reference to the interface makes typeid give the type of the actual
        // component and not that of the pointer that holds it.
        const GamePlay::IComponent& ref = *c;
        got.emplace_back(typeid(ref));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(hero.guid, HeroArena::kFirstGuid);
    EXPECT_EQ(hero.modelId, 1);
    EXPECT_EQ(hero.staticMgr->EquipmentID(), 1);
    EXPECT_EQ(hero.staticMgr->Session(), hero.staticMgr->ModelID());
    EXPECT_EQ(hero.HpLimit(), Fixed::FromInt(100));
    EXPECT_EQ(hero.damageColliderRadius(), Fixed::FromFloat(0.6f));
    EXPECT_EQ(arena.Skills(0).setups, 1) << "the powerups are set up from the entry";
}

// The Spawn state has to drop the scripted move before it reaches curInput; Go() is what ends that
// state, shows the hero and turns it to face (0, -1).
TEST_F(HeroTest, ResetHoldsTheHeroInSpawnUntilGo)
{
    Twice({.heroes = 1},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              GamePlay::BattleUtil::ResetPlayer(hero);
              // With the buffs cleared and walking allowed, neither can be the reason that the
              // hero stands still; only the Spawn state is left.
              arena.Buffs(0).ClearBuffs();
              hero.canWalk(true);
              const FixedVector2 start = hero.TS_Position();
              arena.Script(0, [](std::int32_t) { return Move(1, 0); });
              arena.Step(10);
              EXPECT_EQ(hero.actorState, GamePlay::StateType::Spawn);
              EXPECT_EQ(hero.TS_Position(), start) << "a spawning hero ignores its input and does not move";
              EXPECT_TRUE(hero.playerInput->curInput.Equals(InputData{}));

              hero.Go(Fixed::Zero(), Fixed::Zero());
              EXPECT_EQ(hero.actorState, GamePlay::StateType::None);
              EXPECT_TRUE(hero.IsVisble());
              EXPECT_LT(Dist(hero.TS_Up(), V(0, -1)), 1e-6);
              EXPECT_EQ(arena.effects.sounds(37), 2) << "once at the world's start, once now";
              hero.canWalk(true);
              arena.Step(10);
              EXPECT_GT(hero.TS_Position().x, start.x);
          });
}

// Disabling the colliders stops more than the movement: the scripted input does not even bring the
// hero into MoveState.
TEST_F(HeroTest, AHeroWhoseBodyIsOffDoesNotSimulate)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.DisableColliders();
    const FixedVector2 start = hero.TS_Position();
    arena.Script(0, [](std::int32_t) { return Move(1, 0); });
    arena.Step(5);
    EXPECT_EQ(hero.TS_Position(), start);
    EXPECT_FALSE(hero.fsm()->InState<GamePlay::MoveState>());
}

// The factors multiply and do not replace one another: with all three, 0.5 × 0.5 × 1.5 = 0.375, so
// the speed is 5 × 0.375 = 1.875. The velocity after one step is then 1.875 × 0.0667 × 0.5 =
// 0.0625, against 0.1667 for the plain walk.
TEST_F(HeroTest, WalksAtTheProductOfItsFactors)
{
    struct Case
    {
        const char* name;
        bool slide;
        bool slime;
        bool accelerating;
        double factor;  // over walkSpeed × 2
    };
    // wadeFactor 0.5, slimedFactor 0.5, acceleratingMoveRato 1.5.
    const Case cases[] = {{"plain", false, false, false, 1.0},
                          {"slide", true, false, false, 0.5},
                          {"slime", false, true, false, 0.5},
                          {"accelerating", false, false, true, 1.5},
                          {"all three", true, true, true, 0.375}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Twice({.heroes = 1},
              [&c](HeroArena& arena)
              {
                  Player& hero = arena.Hero(0);
                  // No floor under it: the floor's step would take a slide off at once.
                  GamePlay::IGameobjectHelper::RemoveBComp<GamePlay::EnvironmentMgr>(hero);
                  if (c.slide)
                  {
                      arena.Buffs(0).AddBuff(BuffType::Slide, Fixed::FromInt(100), nullptr, 0, {});
                  }
                  if (c.slime)
                  {
                      arena.Buffs(0).AddBuff(BuffType::Slime, Fixed::FromInt(100), nullptr, 0, {});
                  }
                  hero.IsAccelerating(c.accelerating);
                  hero.playerInput->dashHeldIsBlocked = true;  // keep the run as set
                  arena.Script(0, [](std::int32_t) { return Move(0, 1); });
                  arena.Step(1);
                  // Has to hold before the next line, which takes the MoveState from the state
                  // machine and asks it for the speed.
                  ASSERT_TRUE(hero.fsm()->InState<GamePlay::MoveState>());
                  const double speed = 2.5 * 2.0 * c.factor;
                  EXPECT_NEAR(hero.fsm()->GetState<GamePlay::MoveState>()->GetMoveSpeed().ToDouble(), speed,
                              1e-6);
                  // The state sets speed × step; the movement then applies its drag of one half.
                  EXPECT_NEAR(hero.velocity.y.ToDouble(), speed * 0.06666667 * 0.5, 1e-6);
                  EXPECT_NEAR(hero.velocity.x.ToDouble(), 0.0, 1e-9);
              });
    }
}

TEST_F(HeroTest, MoveAndIdleFollowTheMoveInput)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    // Counts the steps that still get a move. The script holds it by reference, so the test starts
    // a new walk by assigning it; it runs on below zero while idle and therefore has to be
    // assigned, not added to.
    int moving = 0;
    arena.Script(0,
                 [&moving](std::int32_t) -> std::optional<InputData>
                 {
                     if (moving-- > 0)
                     {
                         return Move(1, 0);
                     }
                     return std::nullopt;
                 });
    // Three moves for three steps leave the hero walking; the fourth step finds the counter used
    // up, gets no input and ends the walk.
    moving = 3;
    arena.Step(3);
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::MoveState>());
    EXPECT_EQ(hero.last_inputMove, V(1, 0));
    arena.Step(1);
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::IdleState>()) << "a zero move ends the walk in the same step";
    // Kept so that three more steps without input can be shown to stay in the same state object.
    const auto idle = hero.fsm()->CurrentState();
    arena.Step(3);
    EXPECT_EQ(hero.fsm()->CurrentState(), idle);

    hero.canWalk(false);
    moving = 2;
    arena.Step(2);
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::IdleState>()) << "a hero that may not walk stays";
}

// The ultimate's noMove makes canWalk() answer false although nobody called canWalk(false), and
// noRotate turns RotateSnapTo() into a call without effect.
TEST_F(HeroTest, AnUltimateThatForbidsMovingOrTurningHoldsTheHero)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    auto& skills = arena.Skills(0);
    skills.theUltimate = std::make_unique<hero_scenario::FakeUltimate>();
    skills.theUltimate->noMove = true;
    EXPECT_FALSE(hero.canWalk());
    arena.Script(0, [](std::int32_t) { return Move(1, 0); });
    arena.Step(2);
    EXPECT_FALSE(hero.fsm()->InState<GamePlay::MoveState>());
    // Lifted before the second half, so that noRotate alone is in force when the turn is tried.
    skills.theUltimate->noMove = false;
    skills.theUltimate->noRotate = true;
    const FixedVector2 facing = hero.TS_Up();
    hero.RotateSnapTo(V(1, 0));
    EXPECT_EQ(hero.TS_Up(), facing);
}

TEST_F(HeroTest, SpeedLimitDoublesWhileDashing)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    EXPECT_EQ(hero.speedLimit(), Fixed::FromInt(10));
    hero.IsDashing(true);
    EXPECT_EQ(hero.speedLimit(), Fixed::FromInt(20));
}

// Grass sets the stealth, a reveal suspends it for a time, and the end of the reveal looks again
// at where the hero is: in the grass it hides once more, outside it stays visible. A Stealth buff
// takes precedence over leaving the grass.
TEST_F(HeroTest, TallGrassHidesUnlessAStealthBuffDecides)
{
    Twice({.heroes = 1},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              arena.Place(0, V(8, 8));
              arena.Step(1);
              EXPECT_TRUE(hero.IsInTussocky());
              EXPECT_TRUE(hero.IsStealth());
              hero.DiscoverInTussocky(0.5f);
              EXPECT_FALSE(hero.IsStealth());
              // The reveal of 0.5 s is over after 8 steps, so 10 steps reach past its end.
              arena.Step(10);
              EXPECT_TRUE(hero.IsStealth()) << "still in grass when the reveal ends: hidden again";

              hero.DiscoverInTussocky(0.5f);
              // Three steps are 0.2 s, so the hero leaves the grass with 0.3 s of the reveal still
              // to run; the ten steps that follow take it past the end.
              arena.Step(3);
              arena.Place(0, V(0, 0));  // leaves the grass while the reveal runs
              arena.Step(10);
              EXPECT_FALSE(hero.IsInTussocky());
              EXPECT_FALSE(hero.IsStealth()) << "outside the grass it stays visible when the delay ends";

              arena.Buffs(0).AddBuff(BuffType::Stealth, Fixed::FromInt(10), nullptr, 0, {});
              // The flag is set by hand together with the buff. What is tested is that entering
              // and leaving the grass does not take it away.
              hero.IsStealth(true);
              arena.Place(0, V(8, 8));
              arena.Step(2);
              arena.Place(0, V(0, 0));
              arena.Step(2);
              EXPECT_TRUE(hero.IsStealth()) << "a Stealth buff keeps the stealth out of the grass";
          });
}

// After 7 steps, 0.467 s, the flag still stands; after 9 steps, 0.6 s, it is gone. Setting it
// twice in a row must not upset that one reset, and setting it again afterwards has to start a new
// one.
TEST_F(HeroTest, SwappingDiscsResetsOnceHalfASecondLater)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.HasJustSwappedDiscs(true);
    hero.HasJustSwappedDiscs(true);
    arena.Step(7);
    EXPECT_TRUE(hero.HasJustSwappedDiscs());
    arena.Step(2);
    EXPECT_FALSE(hero.HasJustSwappedDiscs());
    hero.HasJustSwappedDiscs(true);
    arena.Step(20);
    EXPECT_FALSE(hero.HasJustSwappedDiscs());
}

// The killer's guid decides what is reported: another hero's gives a kill, the victim's own a
// suicide, and 0 neither. The death itself is reported in all three cases, after the kill or
// suicide.
TEST_F(HeroTest, DeathsReportKillsSuicidesAndNothingWithoutAKiller)
{
    Twice({.heroes = 3},
          [](HeroArena& arena)
          {
              Player& a = arena.Hero(0);
              Player& b = arena.Hero(1);
              Player& c = arena.Hero(2);
              auto& view = arena.Appear(1);
              (void)view;
              b.Die(GamePlay::DamegeSource::melee, a.guid);
              c.Die(GamePlay::DamegeSource::disc, c.guid);
              a.Die(GamePlay::DamegeSource::outofbounds, 0);
              const auto& log = arena.Runner().log;
              EXPECT_EQ(log, (std::vector<std::string>{"kill 101 102", "death 102", "suicide 103",
                                                       "death 103", "death 101"}));
              EXPECT_TRUE(b.fsm()->InState<GamePlay::DeadState>());
              EXPECT_EQ(b.matchRecord->killer, &a);
              EXPECT_EQ(b.matchRecord->killerType(), GamePlay::DamegeSource::melee);
              // A dead hero can no longer be hit, and its physics collider is both switched off
              // and moved to the actorInsides layer.
              EXPECT_FALSE(GamePlay::PlayerWorld::IsEnabled(b.damageCollider));
              EXPECT_FALSE(GamePlay::PlayerWorld::IsEnabled(b.physicsCollider));
              EXPECT_EQ(GamePlay::PlayerWorld::LayerOf(b.physicsCollider),
                        GamePlay::PlayerWorld::Layers().actorInsides);
              EXPECT_EQ(arena.appearLog.back(), "0 dead");
              EXPECT_EQ(arena.effects.count("shake"), 1) << "only the local player's death shakes the camera";
              // Fifteen steps bring the delay just to its end with the zone still closed; the
              // sixteenth opens it.
              arena.Step(15);
              EXPECT_FALSE(GamePlay::PlayerWorld::IsEnabled(b.deathCollider));
              arena.Step(1);
              EXPECT_TRUE(GamePlay::PlayerWorld::IsEnabled(b.deathCollider))
                  << "the downed zone opens 1 s later";
          });
}

// In the Transition state the same call still enters DeadState but reports nothing and leaves the
// damage collider on, unlike a death during play. The killer is a real hero, so a missing killer
// is not what keeps the log empty.
TEST_F(HeroTest, ADeathOutsidePlayRunsOnlyTheStateEntry)
{
    HeroArena arena({.heroes = 2});
    BattleManager::instance()->SetState(GamePlay::BattleState::Transition);
    Player& b = arena.Hero(1);
    b.Die(GamePlay::DamegeSource::melee, arena.Hero(0).guid);
    EXPECT_TRUE(b.fsm()->InState<GamePlay::DeadState>());
    EXPECT_TRUE(arena.Runner().log.empty());
    EXPECT_TRUE(GamePlay::PlayerWorld::IsEnabled(b.damageCollider));
}

// The first death is turned into survival with 1 HP and spends the save; the second call finds
// none left and goes through. The count of last stands therefore stays at 1.
TEST_F(HeroTest, AnUnspentDeathSaveKeepsTheHeroAliveOnce)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    arena.Skills(0).deathSave = true;
    hero.Die(GamePlay::DamegeSource::melee, 0);
    EXPECT_TRUE(hero.isAlive());
    EXPECT_EQ(hero.HP(), Fixed::One());
    hero.Die(GamePlay::DamegeSource::melee, 0);
    EXPECT_FALSE(hero.isAlive());
    EXPECT_EQ(arena.Skills(0).lastStands, 1);
}

TEST_F(HeroTest, AnExplosionDeathSquashesAndTakesTwoDrawsPerSplatAttempt)
{
    // One hero in the open, one inside a crate: the crate eats every splat, not the draws.
    int splatsOpen = 0;
    // Filled by the second pass of the loop, while splatsOpen is filled by the first.
    int splatsInCrate = 0;
    for (int placed = 0; placed < 2; ++placed)
    {
        HeroArena arena({.heroes = 1, .arena = "crate"});
        Player& hero = arena.Hero(0);
        arena.Place(0, placed == 0 ? V(-6, -6) : V(0, 0));
        arena.Appear(0);
        GamePlay::BattleContext& context = arena.Context();
        // A copy of the generator, taken before the death. Advanced by six draws, it must equal
        // the real one afterwards. If a blocked splat drew less, later random results would depend
        // on where the hero died.
        dm::engine::fixmath::Mt19937 replay = context.Random();
        hero.Die(GamePlay::DamegeSource::explosion, 0);
        // The order counts too: the death effect comes first, then the squashing, then the dead
        // appearance.
        EXPECT_EQ(arena.appearLog, (std::vector<std::string>{"0 death pfx 3", "0 squished", "0 dead"}));
        for (int i = 0; i < 6; ++i)
        {
            replay.NextUInt32();
        }
        EXPECT_EQ(replay, context.Random()) << "three attempts, two draws each";
        (placed == 0 ? splatsOpen : splatsInCrate) = arena.effects.count("splat");
    }
    EXPECT_EQ(splatsOpen, 3);
    EXPECT_EQ(splatsInCrate, 0);
}

// The 120 degrees are split evenly, 60 to each side of the facing (0, 1). The point (1.0, 0.7) is
// about 55 degrees off and inside; (1.4, 0.2) is about 82 degrees off and outside. The points at
// 1.4 and 1.6 straight ahead lie on either side of the fan's reach.
TEST_F(HeroTest, TheMeleeFanSpansItsAngleAroundTheFacing)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    auto& physics = *GamePlay::PlayerWorld::Physics();
    arena.Place(0, V(0, 0));
    hero.RotateSnapTo(V(0, 1));
    // The collider is enabled, and the turned body is handed to the physics and synced, before any
    // point is tested; otherwise the queries would not go by the new facing.
    GamePlay::PlayerWorld::SetEnabled(hero.meleeCollider, true);
    hero.SyncBody();
    physics.World().SyncTransforms();
    const auto collider = hero.meleeCollider;
    // Reads meleeCollider anew on each call, so the queries follow the hero's current fan even if
    // SetMeleeRadius() puts another collider in its place.
    const auto inFan = [&](double x, double y) { return physics.ContainsPoint(hero.meleeCollider, V(x, y)); };
    EXPECT_TRUE(inFan(0, 1.4));
    EXPECT_TRUE(inFan(1.0, 0.7)) << "60 degrees off the facing, inside the 120-degree fan";
    EXPECT_FALSE(inFan(1.4, 0.2));
    EXPECT_FALSE(inFan(0, -0.5));
    EXPECT_FALSE(inFan(0, 1.6));

    hero.colliderSizes.meleeOutlinePoints = 2;
    hero.SetMeleeRadius(90.0f, 3.0f);
    EXPECT_EQ(hero.meleeCollider, collider) << "two points would divide by zero: the outline stays";
    // The refused call must leave the old reach as well as the old handle; 2.5 would lie inside a
    // fan of radius 3.
    EXPECT_FALSE(inFan(0, 2.5));
    hero.colliderSizes.meleeOutlinePoints = 8;
    // With enough outline points the same arguments take effect: the reach grows to 3 while each
    // side shrinks to 45 degrees, which shuts out the point at 55 degrees.
    hero.SetMeleeRadius(90.0f, 3.0f);
    EXPECT_TRUE(inFan(0, 2.5));
    EXPECT_FALSE(inFan(1.0, 0.7)) << "the 90-degree fan no longer reaches 60 degrees off";
}

// Only the second participant, 102, is given a bad entry, so the first still becomes a hero and
// the count is 1. In the third case the hero's own row exists, but the disc it names does not.
TEST_F(HeroTest, AnEntryNamingAMissingRowMakesNoHero)
{
    struct Case
    {
        const char* name;
        std::int32_t model;
        std::int32_t level;
        const char* reason;
    };
    const Case cases[] = {{"no hero row", 9, 1, "which no Character row has"},
                          {"no level row", 1, 7, "no \"CharacterLv\" row for level 7"},
                          {"no disc row", 2, 1, "names disc 77, which no \"Equipment\" row has"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to exist, with its expectation set, before the arena is built, because the error is
        // logged while the arena creates its heroes.
        dm::tests::LogCapture log;
        log.Expect(dm::engine::platform::LogType::Error, "participant 102");
        HeroArena arena({.heroes = 2, .models = {1, c.model}, .levels = {1, c.level}});
        EXPECT_EQ(arena.HeroCount(), 1) << "the participant is left out, not made with zero statistics";
        EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, c.reason));
    }
}

// A round's start event selects the record that GetCurScore() gives out. A round not seen before
// gets a new record; going back to round 1 finds the first one again, so the list holds two
// records after three events or requests.
TEST_F(HeroTest, MatchRecordsFollowTheRounds)
{
    HeroArena arena({.heroes = 1});
    auto& records = *arena.Hero(0).matchRecord;
    const auto first = records.GetCurScore();
    first->hits(2);
    Quillmere::Core::EventData round2;
    round2.intdata = 2;
    records.HandlerMatchRoundStartEvent(round2);
    records.GetCurScore()->hits(3);
    Quillmere::Core::EventData round1;
    round1.intdata = 1;
    records.HandlerMatchRoundStartEvent(round1);
    EXPECT_EQ(records.GetCurScore(), first);
    EXPECT_EQ(records.recordlist.size(), 2u);
    const auto total = records.TotalData();
    EXPECT_EQ(total->hits(), 5);
    EXPECT_EQ(total->rowID(), HeroArena::kFirstGuid);
    // Setting hits replaces the 2 of round 1 by 4, so the sum becomes 4 + 3 = 7. TotalData()
    // computes it afresh into the object it gave out before, so a total held by a caller changes
    // with the next request.
    records.GetCurScore()->hits(4);
    EXPECT_EQ(records.TotalData(), total);
    EXPECT_EQ(total->hits(), 7) << "the same total rebuilt on each request";
}

}  // namespace
}  // namespace hero_test
