/*
 * Adds control and movement buffs to a fighter in a small arena, then reads back timers, flags,
 * velocity, animator calls and events to pin down how the buffs act alone and on each other. Each
 * test builds its own CombatArena, so no buff or timer carries over from one test to the next. The
 * usual path is to add a buff through the arena's buff manager or BattleExtension, cast the result
 * to the class whose fields are needed, then press, step or simulate and compare. Fixed-point
 * results are compared for equality, so expected values repeat the multiplications step by step.
 */
#include "battle/combat/ControlBuffs.h"
#include "battle/combat/DotBuffs.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"

#include "tests/battle/combat/support/CombatFixture.h"
#include "tests/battle/support/QuietAppearance.h"

#include <gtest/gtest.h>

#include <utility>

using namespace dm::engine::physics;

namespace
{

using namespace combat_test;
using GamePlay::BattleExtension;
using GamePlay::Buff;

// Gives null when the buff is of another class, as dynamic_cast does for pointers.
template <typename T>
T* As(GamePlay::IBuff* b)
{
    return dynamic_cast<T*>(b);
}

// Counts the entity events of the given keys.
struct EventLog
{
    std::vector<std::string> keys;
    // The handlers keep the log's address and a view of each key, not a copy. The log must
    // therefore stay where it is, and the key text must live on, for as long as the actor can
    // raise these events.
    void Watch(Actor& a, std::initializer_list<std::string_view> names)
    {
        for (const std::string_view key : names)
        {
            a.Register(key, GamePlay::EventMgr::Handler::From(
                                this, [this, key](GamePlay::EEventData*) { keys.emplace_back(key); }));
        }
    }
    int Count(std::string_view key) const
    {
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
};

// An appearance that notes the animator calls.
class NotingView : public GamePlay::Testing::QuietAppearance
{
public:
    std::vector<std::string> calls;
    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    // The value is cut to a whole number, so 1.9 is noted as "=1"; triggers are noted by their
    // bare key, without "=".
    void SetAnimFloat(std::string_view k, float v) override
    {
        calls.push_back(std::string(k) + "=" + std::to_string(static_cast<int>(v)));
    }
    void SetAnimTrigger(std::string_view k) override { calls.push_back(std::string(k)); }
};

TEST(ControlBuffs, FreezeBreaksAfterTheTriesAndIgnoresPressesWithinAFifthOfASecond)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    EventLog log;
    log.Watch(a, {GamePlay::BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK,
                  GamePlay::BattleConst::ACTOR_BUFF_FREEZE_END});
    auto* freeze = As<GamePlay::FreezeBuff>(arena.Buffs(a).AddBuff(BuffType::Freeze, F(3), nullptr, 0, {}));
    ASSERT_NE(freeze, nullptr);
    EXPECT_TRUE(a.HasBuff(BuffType::Immovable));
    EXPECT_FALSE(a.canWalk());
    // A press costs a third of the full duration: 3 - 3/3 leaves 2 s. Three accepted presses
    // therefore use up the whole timer, whatever the steps between them take off as well.
    const Fixed afterOne = F(3) - F(3) / Fixed::FromInt(3);
    freeze->TryBreak();
    EXPECT_EQ(freeze->leftTimer(), afterOne);
    arena.Step(a);
    freeze->TryBreak();  // one step later: still cooling
    EXPECT_EQ(log.Count(GamePlay::BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK), 1);
    arena.Step(a, 3);  // four steps since the first press: past 0.2 s
    freeze->TryBreak();
    arena.Step(a, 4);
    freeze->TryBreak();
    EXPECT_EQ(log.Count(GamePlay::BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK), 3);
    // Using up the timer does not remove the buff at once. Freeze is still present here, and the
    // next step ends it, drops the hold and raises the end event once.
    EXPECT_LE(freeze->leftTimer(), Fixed::Zero());
    EXPECT_TRUE(a.HasBuff(BuffType::Freeze));
    arena.Step(a);
    EXPECT_FALSE(a.HasBuff(BuffType::Freeze));
    EXPECT_FALSE(a.HasBuff(BuffType::Immovable));
    EXPECT_TRUE(a.canWalk());
    EXPECT_EQ(log.Count(GamePlay::BattleConst::ACTOR_BUFF_FREEZE_END), 1);
    // A press on the ended buff does nothing.
    freeze->TryBreak();
    EXPECT_EQ(log.Count(GamePlay::BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK), 3);
}

TEST(ControlBuffs, FreezePutsOutFireEndsSlimeAndIsShortenedButNotItsHold)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    buffs.AddBuff(BuffType::OnFire, F(5), nullptr, 0, GamePlay::BuffParam{{}, {F(1), F(1)}});
    buffs.AddBuff(BuffType::Slime, F(5), nullptr, 0, {});
    // The ratio must be set before the freeze is added, since the timer is read straight after.
    // With 0.5 the freeze of 4 s runs for 2 s, while the Immovable hold that comes with it keeps
    // the full 4 s.
    a.skill_subtract_FreezeTimeRatio = F(0.5);
    auto* freeze = As<Buff>(buffs.AddBuff(BuffType::Freeze, F(4), nullptr, 0, {}));
    EXPECT_FALSE(a.HasBuff(BuffType::OnFire));
    EXPECT_EQ(freeze->leftTimer(), F(2));
    EXPECT_EQ(buffs.GetBuff(BuffType::Immovable)->leftTimer(), F(4));
    buffs.RemoveBuff(BuffType::Freeze);
    // Slime is looked at only after the freeze is gone, so this holds that slime does not outlast
    // it, not the moment at which it goes.
    EXPECT_FALSE(a.HasBuff(BuffType::Slime));
    EXPECT_FALSE(a.HasBuff(BuffType::OnFire));  // ending the freeze brings no fire back
    EXPECT_FALSE(a.HasBuff(BuffType::Immovable));
    // A duration of 0 is endless and breaks on the first press.
    auto* endless = As<Buff>(buffs.AddBuff(BuffType::Freeze, Fixed::Zero(), nullptr, 0, {}));
    endless->TryBreak();
    EXPECT_FALSE(a.HasBuff(BuffType::Freeze));
}

// Each of these puts a burning actor's fire out on its own, and the burn hurts no more after it; a
// buff of another kind leaves it burning.
TEST(ControlBuffs, FreezeSlimeAndSlideEachPutOutFireAlone)
{
    // Stiff is the counter-example. It shows that the fire in this setup does hurt within the
    // steps taken, without which an unchanged HP would prove nothing for the other three.
    const std::pair<BuffType, bool> cases[] = {
        {BuffType::Freeze, true}, {BuffType::Slime, true}, {BuffType::Slide, true}, {BuffType::Stiff, false}};
    for (const auto& [other, quenches] : cases)
    {
        SCOPED_TRACE(static_cast<int>(other));
        CombatArena arena;
        Fighter& a = arena.Add({});
        GamePlay::BuffMgr& buffs = arena.Buffs(a);
        buffs.AddBuff(BuffType::OnFire, F(5), nullptr, 0, GamePlay::BuffParam{{}, {F(1), F(1)}});
        ASSERT_TRUE(a.HasBuff(BuffType::OnFire));
        buffs.AddBuff(other, F(3), nullptr, 0, {});
        EXPECT_EQ(a.HasBuff(BuffType::OnFire), !quenches);
        // Read after the second buff is in place, so damage dealt before that moment does not
        // count.
        const Fixed hp = a.HP();
        arena.Step(a, 60);
        EXPECT_EQ(a.HP() < hp, !quenches) << "hp " << hp.ToDouble() << " -> " << a.HP().ToDouble();
    }
}

TEST(ControlBuffs, AHoldSurvivesWhileAnotherHolderRemains)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    buffs.AddBuff(BuffType::Pushback, F(0.5), nullptr, 0,
                  GamePlay::BuffParam{{{Fixed::One(), Fixed::Zero()}}, {}});
    buffs.AddBuff(BuffType::Freeze, F(3), nullptr, 0, {});
    // Removing one buff must not release a hold that Freeze still needs; the actor may walk again
    // only when Freeze is removed too.
    buffs.RemoveBuff(BuffType::Pushback);
    EXPECT_TRUE(a.HasBuff(BuffType::Immovable));
    EXPECT_FALSE(a.canWalk());
    buffs.RemoveBuff(BuffType::Freeze);
    EXPECT_FALSE(a.HasBuff(BuffType::Immovable));
    EXPECT_TRUE(a.canWalk());
}

TEST(ControlBuffs, AHoldBreaksAHerosLungeAttackAndDash)
{
    CombatArena arena;
    Hero& hero = arena.Add<Hero>({});
    // Both flags are switched on first, so that finding them off afterwards is the work of the
    // stun.
    hero.IsDashing(true);
    hero.canWalk(true);
    BattleExtension::AddBuff(hero, BuffType::Stun, F(1), nullptr, F(0));
    // The order counts as well: the lunge is broken before the attack state, and each exactly
    // once.
    EXPECT_EQ(hero.calls, (std::vector<std::string>{"BreakLunge true", "BreakAttackState"}));
    EXPECT_FALSE(hero.IsDashing());
    EXPECT_FALSE(hero.canWalk());
    EXPECT_EQ(hero.stunCasts, 1);
}

TEST(ControlBuffs, StunOfZeroDurationLeavesTheAnimatorAloneAndShowsItsEffect)
{
    // The two durations part only in the animator calls. The effect is played on adding and
    // stopped on removal in both cases, and the stun end is counted once.
    for (const double duration : {0.0, 1.0})
    {
        CombatArena arena;
        Fighter& a = arena.Add({});
        auto view = std::make_shared<NotingView>();
        a.mAppear(view);
        arena.Buffs(a).AddBuff(BuffType::Stun, F(duration), nullptr, 0, {});
        EXPECT_EQ(view->calls.empty(), duration == 0.0) << duration;
        arena.Buffs(a).RemoveBuff(BuffType::Stun);
        EXPECT_EQ(a.stunEnds, 1);
        EXPECT_EQ(arena.view.log.front(), "play 37 joint 1 on " + std::to_string(a.guid) + " scale 1.000000");
        EXPECT_EQ(arena.view.log.back(), "stop 1");
        // The view is taken off the actor before the local objects go out of scope.
        a.mAppear(nullptr);
    }
}

TEST(ControlBuffs, PushbackKicksThenFadesAndWadesUnderSlide)
{
    for (const bool sliding : {false, true})
    {
        CombatArena arena;
        Fighter& a = arena.Add({});
        a.property->Set(PropertyType::pushSpeed, Fixed::FromInt(10));
        a.property->Set(PropertyType::wadeFactor, F(0.5));
        if (sliding)
        {
            arena.Buffs(a).AddBuff(BuffType::Slide, Fixed::Zero(), nullptr, 0, {});
        }
        a.IsDashing(true);
        // A leftover speed that must vanish: the kick replaces the velocity rather than adding to
        // it. With dir (2, 0) the result is (2 × 5/2, 0) × step, and slide does not weaken this
        // first kick.
        a.velocity = {Fixed::FromInt(7), Fixed::FromInt(7)};
        const FixedVector2 dir{Fixed::FromInt(2), Fixed::Zero()};
        auto* push = As<GamePlay::PushbackBuff>(
            arena.Buffs(a).AddBuff(BuffType::Pushback, F(1), nullptr, 0, GamePlay::BuffParam{{dir}, {}}));
        const Fixed step = arena.dt;
        EXPECT_EQ(a.velocity, dir * Fixed::FromRatio(5, 2) * step);
        EXPECT_FALSE(a.IsDashing());
        EXPECT_EQ(push->pushStrength, Fixed::FromInt(10));
        EXPECT_EQ(a.pushCasts, 1);
        // The push of a step: direction × strength × the share of time left × step, then the force.
        push->leftTimer(F(0.5));
        // Cleared so that the next value is the push of this one step alone. Half of the 1 s is
        // left, so strength 10 counts as 5 and the result is (10, 0) × step × step, or (5, 0) ×
        // step × step when the wade factor of 0.5 applies.
        a.velocity = {};
        push->OnSimulate(step);
        FixedVector2 expected = dir * Fixed::FromInt(5) * step;
        if (sliding)
        {
            expected = expected * F(0.5);
        }
        EXPECT_EQ(a.velocity, expected * step) << sliding;
        // When the actor stops taking pushes, the step adds no velocity and also sets the strength
        // to zero, although time is left on the buff.
        a.pushes = false;
        a.velocity = {};
        push->OnSimulate(step);
        EXPECT_EQ(a.velocity, FixedVector2{});
        EXPECT_EQ(push->pushStrength, Fixed::Zero());
    }
}

TEST(ControlBuffs, MovementIsAConstantForceWhileTimeIsLeft)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    const FixedVector2 dir{Fixed::Zero(), -Fixed::One()};
    auto* move =
        As<GamePlay::MovementBuff>(BattleExtension::AddBuff(a, BuffType::Movement, F(1), nullptr, dir, F(4)));
    // Unlike Pushback or Freeze, this buff moves the actor without the Immovable hold.
    EXPECT_FALSE(a.HasBuff(BuffType::Immovable));
    a.velocity = {};
    move->OnSimulate(arena.dt);
    // Direction times force times step gives the push, and applying it for the step brings in the
    // second factor: (0, -1) × 4 × step × step.
    EXPECT_EQ(a.velocity, dir * F(4) * arena.dt * arena.dt);
    // Without its numbers the buff moves nothing.
    auto* bare = As<GamePlay::MovementBuff>(arena.Buffs(a).AddBuff(BuffType::Movement, F(1), nullptr, 0, {}));
    a.velocity = {};
    bare->OnSimulate(arena.dt);
    EXPECT_EQ(a.velocity, FixedVector2{});
}

TEST(ControlBuffs, MoveRateReplacesItsChangeAndRestoresTheWalkSpeedExactly)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    // The second change counts from this base, not from the already slowed speed: 6.3 falls to
    // 4.41, then to 3.15, where stacking would give 2.205. Removal must bring back the same raw
    // value, with no rounding left over.
    const Fixed base = F(6.3);
    a.property->Set(PropertyType::walkSpeed, base);
    BattleExtension::AddBuff(a, BuffType::MoveRate, F(2), nullptr, -F(0.3));
    EXPECT_EQ(a.property->walkSpeed(), base + base * -F(0.3));
    BattleExtension::AddBuff(a, BuffType::MoveRate, F(2), nullptr, -F(0.5));
    EXPECT_EQ(a.property->walkSpeed(), base + base * -F(0.5));
    arena.Buffs(a).RemoveBuff(BuffType::MoveRate);
    EXPECT_EQ(a.property->walkSpeed(), base);
}

TEST(ControlBuffs, EnwindTakesAFixedTimePerTryAndTriggersTheChipAnimation)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    auto view = std::make_shared<NotingView>();
    a.mAppear(view);
    auto* enwind = As<Buff>(arena.Buffs(a).AddBuff(BuffType::Enwind, F(10), nullptr, 0, {}));
    enwind->TryBreak();
    // A try costs 7/3 s, leaving about 7.67 of 10. The expected value goes through the same float
    // conversion, because another way of writing 7/3 could differ in the last bits and fail the
    // equality.
    EXPECT_EQ(enwind->leftTimer(), F(10) - Fixed::FromFloat(7.0f / 3.0f));
    EXPECT_EQ(view->calls, std::vector<std::string>{"ChipOut"});
    EXPECT_TRUE(a.HasBuff(BuffType::Immovable));
    a.mAppear(nullptr);
}

TEST(ControlBuffs, SlideRaisesDragPutsOutFireAndSlimeSendsWhatIsLeft)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    arena.Buffs(a).AddBuff(BuffType::OnFire, F(5), nullptr, 0, GamePlay::BuffParam{{}, {F(1), F(1)}});
    // The zero duration keeps the slide going, so drag stays raised while slime is added.
    arena.Buffs(a).AddBuff(BuffType::Slide, Fixed::Zero(), nullptr, 0, {});
    EXPECT_FALSE(a.HasBuff(BuffType::OnFire));
    EXPECT_EQ(a.drag, Fixed::FromFloat(0.95f));
    std::vector<Fixed> sent;
    a.Register(
        GamePlay::BattleConst::ACTOR_BUFF_SLIME_UPDATE,
        GamePlay::EventMgr::Handler::From(&sent, [&sent](GamePlay::EEventData* e) { sent = e->fpdatas; }));
    arena.Buffs(a).AddBuff(BuffType::Slime, F(2), nullptr, 0, {});
    arena.Step(a);
    ASSERT_EQ(sent.size(), 2u);
    // The event carries two numbers: the share of time left after the step, 1 - dt/2 for a slime
    // of 2 s, and the step length itself. The size is asserted first because reading past the end
    // would be undefined.
    EXPECT_EQ(sent[0], Fixed::One() - arena.dt / F(2));
    EXPECT_EQ(sent[1], arena.dt);
}

}  // namespace
