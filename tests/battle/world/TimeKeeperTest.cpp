#include "battle/world/TimeKeeper.h"

#include <cmath>

#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

// The clock of a battle in Playing, stepped frame by frame in real time.
class Clock : public ::testing::Test
{
protected:
    void SetUp() override { BattleManager::instance()->SetState(BattleState::Playing); }

    // Frames of 1/64 s sum exactly in floats, so phase edges fall where the numbers say.
    static constexpr float kFrame = 1.0f / 64.0f;
    float Scale() const { return keeper.EngineTimeScale(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            keeper.Update(kFrame);
        }
    }

    BattleContext context;
    BattleContextScope bound{context};
    TimeKeeper& keeper = *TimeKeeper::instance();
};

TEST_F(Clock, SlowMotionEasesInHoldsAndEasesOut)
{
    keeper.ResetTimeScale();
    keeper.SlowMoEffect(1.0f, 0.1f, 0.2f, false);
    struct Probe
    {
        int frames;  // of 1/64 s since the start
        const char* phase;
        float scaleLow;
        float scaleHigh;
    };
    // In 0.1 s, hold 1 s, out 1 s (as long as the hold), measured in real time.
    const Probe probes[] = {
        {3, "Lerp In", 0.25f, 0.9f},    {7, "Hold", 0.2f, 0.2f},       {39, "Hold", 0.2f, 0.2f},
        {70, "Hold", 0.2f, 0.2f},       {71, "Lerp Out", 0.2f, 0.22f}, {102, "Lerp Out", 0.3f, 0.95f},
        {134, "Lerp Out", 0.95f, 1.0f},
    };
    int done = 0;
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.frames);
        Frames(p.frames - done);
        done = p.frames;
        EXPECT_EQ(keeper.slowMoState.value_or(""), p.phase);
        EXPECT_GE(Scale(), p.scaleLow - 1e-4f);
        EXPECT_LE(Scale(), p.scaleHigh + 1e-4f);
    }
    Frames(2);
    EXPECT_FALSE(keeper.slowMo);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(Clock, ASecondEffectExtendsOrRestartsTheHold)
{
    struct Case
    {
        float intoHold;
        float timer;
        float hold;
    };
    // 0.5 s into the hold: the hold grows by 0.2 × 1 s; 1.0 s in (past 0.1 + 0.85 s): back to the
    // start of the hold, now 0.6 s long.
    for (const Case c : {Case{0.5f, 0.6f, 1.2f}, Case{1.0f, 0.1f, 0.6f}})
    {
        SCOPED_TRACE(c.intoHold);
        keeper.ResetTimeScale();
        keeper.SlowMoEffect(1.0f, 0.1f, 0.2f, false);
        keeper.Update(0.1f + c.intoHold);
        keeper.SlowMoEffect(1.0f, 0.1f, 0.2f, false);
        EXPECT_NEAR(keeper.slowMoHoldDur, c.hold, 1e-5f);
        EXPECT_NEAR(keeper.slowMoTimer, c.timer, 1e-5f);
        EXPECT_NEAR(keeper.slowMoOutDur, 1.0f, 1e-6f);
    }
}

TEST_F(Clock, FreezeFramesStopTimeThenGiveBackTheRememberedScaleForOneFrame)
{
    keeper.ResetTimeScale();
    keeper.targetScale = 0.5f;
    Frames(2);
    keeper.FreezeFrame(6 * kFrame);
    EXPECT_EQ(keeper.lastTimeScale, 0.5f);
    Frames(6);
    EXPECT_TRUE(keeper.freezeFrame);
    EXPECT_EQ(Scale(), 0.0f);
    keeper.targetScale = 0.8f;
    Frames(1);  // the frame after the freeze: the remembered scale
    EXPECT_FALSE(keeper.freezeFrame);
    EXPECT_EQ(Scale(), 0.5f);
    Frames(1);
    EXPECT_EQ(Scale(), 0.8f);

    // Switched off in the options: no freeze, no slow motion unless forced.
    keeper.freezeFramesEnabled = false;
    keeper.enableSlowMo = false;
    keeper.FreezeFrame(1.0f);
    keeper.SlowMoEffect(1.0f, 0.1f, 0.2f, false);
    Frames(1);
    EXPECT_EQ(Scale(), 0.8f);
    keeper.EndMatch();
    EXPECT_TRUE(keeper.slowMoIsLockedIn);
    keeper.SlowMoEffect(5.0f, 0.1f, 0.9f, true);  // locked in: refused
    EXPECT_NEAR(keeper.slowScale, 0.015f, 1e-6f);
}

TEST_F(Clock, APauseHoldsTheScaleAndTheFreezeTimer)
{
    keeper.ResetTimeScale();
    keeper.FreezeFrame(0.2f);
    BattleManager::instance()->SetState(BattleState::Paused);
    keeper.PauseTime();
    Frames(64);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_NEAR(keeper.freezeTimer, 0.2f, 1e-6f);
    EXPECT_EQ(keeper.CurrentTimeUnscaled(), 1.0f);
    keeper.UnPauseTime();
    EXPECT_EQ(Scale(), 1.0f);
    // A freeze asked for while paused remembers 0.
    keeper.PauseTime();
    keeper.FreezeFrame(0.1f);
    EXPECT_EQ(keeper.lastTimeScale, 0.0f);
}

TEST_F(Clock, BattleTimeIsExactlyNStepsOfTheFixedStep)
{
    const Fixed step = Fixed::FromFloat(0.06666667f);
    for (int i = 0; i < 45; ++i)
    {
        keeper.OnSimulate(step);
    }
    EXPECT_EQ(keeper.timeCounter.Raw(), step.Raw() * 45);
    EXPECT_EQ(keeper.TimeSince(step * Fixed::FromInt(40)).Raw(), step.Raw() * 5);
}

}  // namespace
}  // namespace battle_world_test

namespace battle_world_test
{
namespace
{

// Each world reads the player's options as they stand: switched off, slow motion and freeze frames are
// ignored; with nothing told, the stored settings (or their defaults) hold.
TEST(ClockOptions, AWorldTakesThePlayersSlowMotionAndFreezeFrameOptions)
{
    WorldHarness::LoadCharacters();
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "on" : "off");
        WorldHarness h;
        h.Join(WorldHarness::kLocal);
        h.context.Slot<GamePlay::World::BattleEngine>().playerOptions = [on]
        {
            Role::GameOptions options;
            options.enableSlowMo = on;
            options.freezeFramesEnabled = on;
            return options;
        };
        h.Begin();
        TimeKeeper& keeper = *TimeKeeper::instance();
        EXPECT_EQ(keeper.enableSlowMo, on);
        EXPECT_EQ(keeper.freezeFramesEnabled, on);
        keeper.SlowMoEffect(1.0f, 0.1f, 0.2f, false);
        keeper.FreezeFrame(0.1f);
        keeper.Update(1.0f / 64.0f);
        EXPECT_EQ(keeper.slowMo, on);
        EXPECT_EQ(keeper.freezeFrame, on);
    }
}

}  // namespace
}  // namespace battle_world_test
