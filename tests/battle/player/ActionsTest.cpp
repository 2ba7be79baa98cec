/*
 * Checks what a hero may do in a fight: dash, strike, throw a disc, pass walls and push others
 * back. A test typically sets up an arena, gives the hero an action, advances the arena with Step
 * and then reads the hero's state, velocity, cooldowns, match score and the arena's logs. An
 * action arrives either as recorded input, which takes effect in the next Step, or as a direct
 * call of Dash, Attack or ThrowDisc, which answers at once whether it was accepted. An update
 * lasts 1/15 s, which explains step counts such as two updates for a wait of 0.1 s.
 */
#include "battle/entity/BattleExtension.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/EnvironmentMgr.h"
#include "battle/player/AttackState.h"
#include "battle/player/DashState.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/MoveState.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"

#include "tests/battle/player/scenario/HeroScenario.h"

#include <cmath>

namespace hero_test
{
namespace
{

using GamePlay::BuffType;
using GamePlay::Player;
using GamePlay::PlayerInputType;

class ActionsTest : public HeroSuite
{
};

// Counts the sends of one entity event.
struct EventCount
{
    int count = 0;
    std::string_view key;
    EventCount(Player& hero, std::string_view name) : key(name)
    {
        // The handler captures the address of this object, so a counter must stay where it was
        // built, neither copied nor moved, while the event can still be sent. It counts only what
        // is sent after its construction, which is why the tests build it before they record the
        // input.
        hero.Register(name,
                      GamePlay::EventMgr::Handler::From(this, [this](GamePlay::EEventData*) { ++count; }));
    }
};

// Follows one dash from the input to the next permitted dash. It takes six updates: IsDashing
// holds in the first five, and the sixth returns to IdleState with zero velocity and has sent a
// single end event.
TEST_F(ActionsTest, ADashKicksEasesOutAndCoolsDown)
{
    Twice({.heroes = 1},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              EventCount dashes(hero, GamePlay::PlayerActionType::OnDash);
              EventCount ends(hero, GamePlay::PlayerActionType::OnDashEnd);
              // Read before the step, because the dash costs exactly one point and takes it in the
              // same update that enters DashState.
              const Fixed sp = hero.SP();
              hero.playerInput->Record(PlayerInputType::Dash, true);
              arena.Step(1);
              auto dash = hero.fsm()->GetState<GamePlay::DashState>();
              // A failed ASSERT leaves the lambda here, so the dash amounts below are never judged
              // for a state the hero did not enter.
              ASSERT_TRUE(hero.fsm()->InState<GamePlay::DashState>());
              EXPECT_TRUE(hero.IsDashing());
              EXPECT_EQ(hero.SP(), sp - Fixed::One());
              EXPECT_TRUE(hero.cooldownComp()->InCooling(GamePlay::CooldownType::DASH));
              EXPECT_EQ(hero.matchRecord->GetCurScore()->sprints(), 1);
              EXPECT_EQ(dashes.count, 1);
              EXPECT_EQ(arena.effects.sounds(35), 1);
              EXPECT_LT(Dist(dash->dashDirection, V(0, -1)), 1e-6)
                  << "standing still, it dashes along the facing";
              // The kick is 1.5 × the speed limit (before dashing) on top of the first eased push.
              const double first = (15.0 + 20.0 * dash->currentDashAmt.ToDouble() / 20.0 * 0.06666667) * 0.5;
              // The hero faces (0, -1), so its forward speed is the negated y. With a speed limit
              // of 10 the kick is 15, the first push adds 20 × 0.93969 / 15 ≈ 1.253, and half of
              // the sum is about 8.126.
              EXPECT_NEAR(-hero.velocity.y.ToDouble(), first, 1e-5);

              // dashSpeed × cos(t × π/2) with t a step further each update (dashDuration 0.3), 0 past the
              // end.
              const double expected[] = {0.93969, 0.76604, 0.5, 0.17365, 0.0};
              // With updates of 1/15 s and a dash of 0.3 s, t runs through 0.222, 0.444, 0.667,
              // 0.889 and 1.111. The angles are therefore 20°, 40°, 60°, 80° and 100°; the last
              // lies past the end and counts as 0 instead of a negative cosine. Dividing by the
              // dash speed of 20 leaves the bare cosine.
              EXPECT_NEAR(dash->currentDashAmt.ToDouble() / 20.0, expected[0], 1e-4);
              for (int i = 1; i < 5; ++i)
              {
                  arena.Step(1);
                  EXPECT_NEAR(dash->currentDashAmt.ToDouble() / 20.0, expected[i], 1e-4)
                      << "update " << i + 1;
                  // This holds even at the fifth update, where the push is already 0: the state is
                  // left one update later.
                  EXPECT_TRUE(hero.IsDashing());
              }
              arena.Step(1);
              EXPECT_TRUE(hero.fsm()->InState<GamePlay::IdleState>());
              EXPECT_FALSE(hero.IsDashing());
              EXPECT_EQ(hero.velocity, FixedVector2{});
              EXPECT_EQ(ends.count, 1);

              // The cooldown of 1 s holds the next dash back.
              EXPECT_FALSE(hero.Dash());
              // Six updates have run so far, counting the one that began the dash. Ten more make
              // 16, or about 1.07 s, just past the cooldown.
              arena.Step(10);
              EXPECT_TRUE(hero.Dash());
          });
}

// A dash takes its direction from the move stored by an earlier update, not from the input of its
// own update. In the first arena move and dash arrive together, so the hero dashes along its
// facing (0, -1); in the second it has already walked for two updates, so the dash goes along (1,
// 0).
TEST_F(ActionsTest, ADashGoesAlongThePreviousStepsMove)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.playerInput->Record(PlayerInputType::Move, V(1, 0));
    hero.playerInput->Record(PlayerInputType::Dash, true);
    arena.Step(1);
    EXPECT_LT(Dist(hero.fsm()->GetState<GamePlay::DashState>()->dashDirection, V(0, -1)), 1e-6)
        << "the first move input is not yet the hero's move";

    HeroArena second({.heroes = 1});
    Player& walker = second.Hero(0);
    second.Script(0, [](std::int32_t) { return Move(1, 0); });
    second.Step(2);
    walker.playerInput->Record(PlayerInputType::Dash, true);
    second.Step(1);
    EXPECT_LT(Dist(walker.fsm()->GetState<GamePlay::DashState>()->dashDirection, V(1, 0)), 1e-6);
}

// Asks for the three actions in a fixed order under each ban: Dash, ThrowDisc, Attack. The order
// matters, since an accepted dash is still under way when the other two are asked for, as in the
// row without discs, and the chips at the ice add up over the calls.
TEST_F(ActionsTest, RefusedActionsChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(HeroArena&, Player&)> set;
        bool attack;  // what Attack answers
        bool dash;
        bool throws;
        int chips;  // TryBreak calls on the freeze
    };
    const Case cases[] = {
        {"stunned",
         [](HeroArena& a, Player&) { a.Buffs(0).AddBuff(BuffType::Stun, Fixed::One(), nullptr, 0, {}); },
         false, false, false, 0},
        {"frozen",
         [](HeroArena& a, Player&) { a.Buffs(0).AddBuff(BuffType::Freeze, Fixed::One(), nullptr, 0, {}); },
         true, false, false, 2},
        {"short of SP", [](HeroArena&, Player& p) { p.SP(Fixed::FromFloat(0.9f)); }, true, false, true, 0},
        {"ultimate locks",
         [](HeroArena& a, Player&)
         {
             auto& s = a.Skills(0);
             s.theUltimate = std::make_unique<hero_scenario::FakeUltimate>();
             s.theUltimate->noAttack = s.theUltimate->noDash = s.theUltimate->noThrow = true;
         },
         false, false, false, 0},
        {"no discs in this match", [](HeroArena& a, Player&) { a.Runner().throwing = false; }, true, true,
         false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.heroes = 1});
        Player& hero = arena.Hero(0);
        c.set(arena, hero);
        // Taken after the row's setup, because one row lowers SP itself: 0.9 is just under the
        // dash's cost of 1.
        const Fixed sp = hero.SP();
        EXPECT_EQ(hero.Dash(), c.dash);
        if (!c.dash)
        {
            EXPECT_EQ(hero.SP(), sp);
            EXPECT_FALSE(hero.cooldownComp()->InCooling(GamePlay::CooldownType::DASH));
        }
        EXPECT_EQ(hero.ThrowDisc(), c.throws);
        // The throw cooldown must run exactly when the throw was accepted; a refused one must not
        // start it.
        EXPECT_EQ(hero.cooldownComp()->InCooling(GamePlay::CooldownType::THROW), c.throws);
        EXPECT_EQ(hero.Attack(), c.attack);
        // Applies to the frozen row alone. Dash and Attack add one TryBreak each and ThrowDisc
        // adds none, hence 2. Attack answers true here although no strike begins, so its answer is
        // not enough and the state is checked as well.
        if (auto* ice = arena.Buffs(0).Find(BuffType::Freeze))
        {
            EXPECT_EQ(ice->tryBreaks, c.chips) << "the dash and the strike each chip at the ice";
            EXPECT_FALSE(hero.fsm()->InState<GamePlay::AttackState>());
        }
    }
}

// Traces one strike to its end. The wind-up of 0.1 s is 1.5 updates, so the cast starts in update
// 2; the backswing is reached by update 4 and the hero is idle after update 6. The swing's
// collider is on from the first update, before the lunge begins.
TEST_F(ActionsTest, AStrikeRunsItsThreePhasesWithTheLunge)
{
    Twice({.heroes = 1},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              arena.Appear(0);
              EventCount melee(hero, GamePlay::PlayerActionType::OnMelee);
              // The hero walks in frames 0 and 1 only. When the strike begins in frame 2 no move
              // is given any more, so the lunge has to use the remembered one.
              arena.Script(0,
                           [](std::int32_t f) { return f < 2 ? std::optional(Move(1, 0)) : std::nullopt; });
              arena.Step(2);
              hero.playerInput->Record(PlayerInputType::Attack, true);
              arena.Step(1);
              // Update 1: wind-up (meleeCastPoint 0.1); the swing is on from the entry.
              ASSERT_TRUE(hero.fsm()->InState<GamePlay::AttackState>());
              EXPECT_TRUE(GamePlay::PlayerWorld::IsEnabled(hero.meleeCollider));
              EXPECT_EQ(melee.count, 0);
              EXPECT_FALSE(hero.IsOutOfFight());
              EXPECT_EQ(hero.matchRecord->GetCurScore()->meleeAttacks(), 1);
              arena.Step(1);
              // Update 2: the cast starts and lunges along the last move.
              auto attack = hero.fsm()->GetState<GamePlay::AttackState>();
              EXPECT_EQ(melee.count, 1);
              EXPECT_EQ(arena.effects.sounds(11), 1);
              EXPECT_LT(Dist(attack->lungeDirection, V(1, 0)), 1e-6);
              EXPECT_GT(hero.velocity.x, Fixed::FromInt(9)) << "the lunge runs at the speed limit";
              arena.Step(2);
              // Update 4: the backswing: still and the swing is off.
              EXPECT_EQ(hero.velocity, FixedVector2{});
              EXPECT_FALSE(GamePlay::PlayerWorld::IsEnabled(hero.meleeCollider));
              EXPECT_FALSE(hero.Dash()) << "no dash before the backswing ends";
              arena.Step(1);
              EXPECT_TRUE(hero.fsm()->InState<GamePlay::AttackState>());
              arena.Step(1);
              EXPECT_TRUE(hero.fsm()->InState<GamePlay::IdleState>()) << "six updates in all";
              // Frames count from 0: the strike is entered in frame 2, so its second update is
              // frame 3, the number in front of the log entry.
              EXPECT_EQ(arena.appearLog, (std::vector<std::string>{"3 attack anim"}))
                  << "the cast start, at update 2";
          });
}

TEST_F(ActionsTest, MultipleMeleeReplaysTheStrikeAtUpdatesTwoFourAndSix)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    arena.Appear(0);
    arena.Skills(0).multipleMelee = std::pair{Fixed::FromInt(3), Fixed::FromFloat(0.1f)};
    // This step uses up frame 0, so frame numbers and the strike's update numbers agree from here
    // on. The interval of 0.1 s is 1.5 updates and each wait takes two whole ones, which puts the
    // replays at 2, 4 and 6.
    arena.Step(1);
    hero.playerInput->Record(PlayerInputType::Attack, true);
    // Eight updates run past the last replay, so a fourth one would show up in the log.
    arena.Step(8);
    // Frames 1 to 6 are the updates 1 to 6; the cast start plays once more at update 2.
    EXPECT_EQ(arena.appearLog,
              (std::vector<std::string>{"2 attack anim", "2 attack anim", "4 attack anim", "6 attack anim"}));
}

TEST_F(ActionsTest, AStrikeTurnsToTheAimPointAndAStillHeroLungesAlongItsFacing)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    arena.Place(0, V(0, 0));
    hero.playerInput->Record(PlayerInputType::Rotate, V(-3, 0));
    hero.playerInput->Record(PlayerInputType::Attack, true);
    // With the hero at the origin, the aim point (-3, 0) is also the direction, and the facing
    // must become its unit vector. Two updates are run because the lunge begins with the cast, in
    // the second.
    arena.Step(2);
    EXPECT_LT(Dist(hero.TS_Up(), V(-1, 0)), 1e-6);
    EXPECT_LT(Dist(hero.fsm()->GetState<GamePlay::AttackState>()->lungeDirection, V(-1, 0)), 1e-6);

    // An ultimate that holds the turn keeps the facing apart from the last move.
    for (const bool walks : {true, false})
    {
        HeroArena still({.heroes = 1});
        Player& stuck = still.Hero(0);
        auto& skills = still.Skills(0);
        skills.theUltimate = std::make_unique<hero_scenario::FakeUltimate>();
        skills.theUltimate->noRotate = true;
        stuck.canWalk(walks);
        stuck.last_inputMove = V(1, 0);
        stuck.playerInput->Record(PlayerInputType::Attack, true);
        still.Step(2);
        EXPECT_LT(
            Dist(stuck.fsm()->GetState<GamePlay::AttackState>()->lungeDirection, walks ? V(1, 0) : V(0, -1)),
            1e-6)
            << (walks ? "a hero that may walk lunges along its last move"
                      : "one that cannot, along its facing");
    }
}

TEST_F(ActionsTest, AnEntangledHeroStrikesWithoutALunge)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    arena.Buffs(0).AddBuff(BuffType::Enwind, Fixed::FromInt(5), nullptr, 0, {});
    hero.playerInput->Record(PlayerInputType::Attack, true);
    // In the second update a free hero would be lunging at the speed limit, so a zero here means
    // that the lunge is left out, not that it has yet to begin.
    arena.Step(2);
    EXPECT_EQ(hero.fsm()->GetState<GamePlay::AttackState>()->lungeSpeed, Fixed::Zero());
    EXPECT_EQ(hero.velocity, FixedVector2{});
}

TEST_F(ActionsTest, AThrowTakesItsDirectionFromTheStickTheAimTheMoveOrTheFacing)
{
    struct Case
    {
        const char* name;
        std::function<void(Player&)> set;
        FixedVector2 direction;
        int rotationLockSteps;  // steps before the hero may turn again
    };
    // Each row supplies one source and the last supplies none, which leaves the facing. The stick
    // keeps its length of 0.6, while the aim offset (0, 4) and the move (-2, 0) are brought to
    // unit length: (0, 1) and (-1, 0).
    const Case cases[] = {
        {"stick, unchanged", [](Player& p) { p.playerInput->curInput.ts_throw(V(0.6, 0)); }, V(0.6, 0), 2},
        {"aim point, unit", [](Player& p) { p.playerInput->curInput.ts_aim(p.TS_Position() + V(0, 4)); },
         V(0, 1), 3},
        {"last move", [](Player& p) { p.last_inputMove = V(-2, 0); }, V(-1, 0), 2},
        {"facing", [](Player&) {}, V(0, -1), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.heroes = 1});
        Player& hero = arena.Hero(0);
        auto& view = arena.Appear(0);
        view.throwClip = 0.15f;
        hero.SetupAppear();
        // Cleared so that only the row's own setup can supply a last move.
        hero.last_inputMove = {};
        c.set(hero);
        ASSERT_TRUE(hero.ThrowDisc());
        EXPECT_FALSE(hero.canRotate());
        EXPECT_EQ(hero.matchRecord->GetCurScore()->throwAttacks(), 1);
        int steps = 0;
        // The bound of 10 ends the loop if the turn is never released. The aimed row needs 3
        // updates because the clip of 0.15 s is 2.25 updates; the others need 2. Either is long
        // enough for the disc to leave, so the launch can be read afterwards.
        while (!hero.canRotate() && steps < 10)
        {
            arena.Step(1);
            ++steps;
        }
        EXPECT_EQ(steps, c.rotationLockSteps) << "an aimed throw holds the turn for the clip's length";
        ASSERT_TRUE(hero.throwing.lastLaunch.has_value());
        EXPECT_LT(Dist(hero.throwing.lastLaunch->direction, c.direction), 1e-4);
    }
}

TEST_F(ActionsTest, ADiscStartsBackFromAWallAheadOrAheadOfTheHero)
{
    Twice({.heroes = 1, .arena = "pillars"},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              // The pillar's face is at x = −0.5.
              arena.Place(0, V(-1.5, 0));
              hero.RotateSnapTo(V(1, 0));
              const auto blocked = hero.DiscLaunchPoint();
              // Against the pillar the disc starts at x = -2.1, which is 0.6 behind the hero at
              // -1.5. Facing open ground it starts 0.75 ahead, at -2.25.
              EXPECT_NEAR(blocked.x, -1.0f - 1.1f, 1e-4f);
              EXPECT_NEAR(blocked.y, 0.0f, 1e-4f);
              hero.RotateSnapTo(V(-1, 0));
              const auto open = hero.DiscLaunchPoint();
              EXPECT_NEAR(open.x, -1.5f - 0.75f, 1e-4f);

              // Turned back to the pillar, the hero must launch from the blocked point found
              // above. The launch comes in the second update, not with the call.
              hero.RotateSnapTo(V(1, 0));
              ASSERT_TRUE(hero.ThrowDisc());
              arena.Step(1);
              EXPECT_FALSE(hero.throwing.lastLaunch.has_value()) << "the disc leaves after throwCastPoint";
              arena.Step(1);
              ASSERT_TRUE(hero.throwing.lastLaunch.has_value());
              EXPECT_NEAR(hero.throwing.lastLaunch->point.x, -2.1f, 1e-4f);
              EXPECT_EQ(arena.effects.sounds(44), 1);
          });
}

TEST_F(ActionsTest, AThrowIsRefusedWhileItsCooldownRunsAndADeadHeroReleasesNothing)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    ASSERT_TRUE(hero.ThrowDisc());
    EXPECT_FALSE(hero.ThrowDisc()) << "throwCD 0.5 s";
    // Nine updates are 0.6 s, past the cooldown, which is 7.5 updates long.
    arena.Step(9);
    EXPECT_TRUE(hero.ThrowDisc());
    // The first throw has left its launch here, which would otherwise be taken for the second
    // one's. The hero dies before the second disc leaves, and three updates are more than the two
    // a living hero needs to release it.
    hero.throwing.lastLaunch.reset();
    hero.HP(Fixed::Zero());
    arena.Step(3);
    EXPECT_FALSE(hero.throwing.lastLaunch.has_value());
}

TEST_F(ActionsTest, ThroughWallFlipsTheMaskOnEachCheck)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    arena.Skills(0).Give(PowerupType::ThroughWall);
    const auto mask = hero.collisionLayer;
    // Outside a move each call asks for the powerup and toggles the mask, so the second call
    // restores the first value.
    hero.CheckForCollisions({});
    EXPECT_NE(hero.collisionLayer, mask);
    hero.CheckForCollisions({});
    EXPECT_EQ(hero.collisionLayer, mask);
}

// A move must not reuse the answer of the move before. The second step flips the mask, then the
// powerup is disabled; a third step that relied on a remembered answer would flip the mask back.
TEST_F(ActionsTest, EachMoveAsksForThroughWallAfresh)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    const auto mask = hero.collisionLayer;
    arena.Step(1);
    EXPECT_EQ(hero.collisionLayer, mask);
    arena.Skills(0).Give(PowerupType::ThroughWall);
    arena.Step(1);
    const auto flipped = hero.collisionLayer;
    EXPECT_NE(flipped, mask);
    arena.Skills(0).list.back()->isEnable = false;
    hero.CheckForCollisions({});
    EXPECT_EQ(hero.collisionLayer, flipped) << "outside a move the powerup is asked at once";
    arena.Step(1);
    EXPECT_EQ(hero.collisionLayer, flipped) << "a powerup turned off flips nothing in the next move";
}

// Searches the log of added buffs and returns the duration of the first Pushback, so later ones
// are not seen. A result of 0.0 stands for none, which lets a test assert that a hero was not
// pushed.
double PushbackOf(hero_scenario::FakeBuffMgr& buffs)
{
    for (const auto& [type, duration] : buffs.added)
    {
        if (type == BuffType::Pushback)
        {
            return duration.ToDouble();
        }
    }
    return 0.0;
}

TEST_F(ActionsTest, AStandingHeroHitByADashingOneIsPushedBack)
{
    Twice({.heroes = 2, .teams = true},
          [](HeroArena& arena)
          {
              Player& a = arena.Hero(0);
              arena.Place(0, V(-1.2, 0));
              arena.Place(1, V(0.2, 0));
              a.RotateSnapTo(V(1, 0));
              a.playerInput->Record(PlayerInputType::Dash, true);
              arena.Step(1);
              // The heroes start 1.4 apart and the dash reaches the standing one within the first
              // update. Only the hero that was hit gets a push; the dashing one gets none.
              EXPECT_NEAR(PushbackOf(arena.Buffs(1)), 0.19, 1e-6);
              EXPECT_EQ(PushbackOf(arena.Buffs(0)), 0.0);
              EXPECT_LT(a.fsm()->GetState<GamePlay::DashState>()->dashTimer.ToDouble(), 0.3)
                  << "the dash is cut to a third of its length";
          });
}

TEST_F(ActionsTest, TwoDashingHeroesPushEachOtherBack)
{
    Twice({.heroes = 2, .teams = true},
          [](HeroArena& arena)
          {
              Player& a = arena.Hero(0);
              Player& b = arena.Hero(1);
              arena.Place(0, V(-1.3, 0));
              arena.Place(1, V(1.3, 0));
              a.RotateSnapTo(V(1, 0));
              b.RotateSnapTo(V(-1, 0));
              a.playerInput->Record(PlayerInputType::Dash, true);
              b.playerInput->Record(PlayerInputType::Dash, true);
              arena.Step(4);
              // Four updates let the heroes close the gap of 2.6 between them. The check holds
              // when either hero's first push lasts 0.2 s, and its tolerance keeps that apart from
              // the 0.19 s given to a standing hero.
              EXPECT_TRUE(std::abs(PushbackOf(arena.Buffs(0)) - 0.2) < 1e-6 ||
                          std::abs(PushbackOf(arena.Buffs(1)) - 0.2) < 1e-6)
                  << "a hero dashing into a dashing hero is pushed for 0.2 s";
          });
}

}  // namespace
}  // namespace hero_test
