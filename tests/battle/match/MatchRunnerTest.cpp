/*
 * Drives a match runner through a harness with a hand-stepped clock and checks its life cycle,
 * round endings, results, quit events, analytics and frame-rate watch. Probe rules write the calls
 * they get into a log, while a small runner counts round and match ends and an end rule is
 * switched by the test. The fixture builds the world but does not start it; a test calls Begin
 * when it needs a running round, after any set-up that must come first. Events the harness was
 * told to hear collect in one list, so their positions there depend on whether Begin was called.
 */
#include "battle/match/RuleBases.h"
#include "battle/world/TimeKeeper.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::AbstractOverRule;
using GamePlay::World::MatchRule;

// Writes each call it gets into the shared log under its name.
template <int N>
class ProbeRule : public MatchRule
{
public:
    // Each N has its own copy of this pointer, so all three must be set before the runner makes
    // its first call; Add does not test for null.
    static inline std::vector<std::string>* log = nullptr;
    void OnReady() override { Add("ready"); }
    void OnStart() override { Add("start"); }
    void OnSimulate(Fixed) override { Add("step"); }
    void AddPlayerKill(Actor&, Actor&) override { Add("kill"); }
    void AddPlayerSuicide(Actor&) override { Add("suicide"); }
    void OnPlayerDeath(Actor&) override { Add("death"); }
    void OnRoundEnd() override { Add("roundend"); }
    void OnMatchEnd() override { Add("matchend"); }
    void Dispose() override
    {
        Add("dispose");
        MatchRule::Dispose();
    }

private:
    // N becomes a letter, so rule 0 logs "A ready" and rule 2 "C ready". The fixture's Calls
    // relies on this form: one letter, one space, then the call.
    void Add(const char* what) { log->push_back(std::string(1, static_cast<char>('A' + N)) + " " + what); }
};

// An end rule whose condition the test sets; it ends the round through the slow ending.
class SwitchOverRule : public AbstractOverRule
{
public:
    bool decided = false;
    bool EndCondition() override { return decided; }
};

// A runner of three probe rules and a switchable end rule; its local result is a Victory.
class ProbeRunner : public MatchRunner
{
public:
    std::int32_t matchEnds = 0;
    std::int32_t roundEnds = 0;

    // Goes straight on to the match end, so one round end gives one match end and the tests can
    // compare the two counters.
    void RoundEnd() override
    {
        MatchRunner::RoundEnd();
        roundEnds += 1;
        MatchEnd();
    }
    void MatchEnd() override
    {
        matchEnds += 1;
        // A result that is already there is kept. Otherwise the local row gets the forced result
        // if one is set, and Defeated if not. This comes before the base call, so the base match
        // end already finds a result.
        if (!mMatchResult)
        {
            mMatchResult = TakeResult();
            mMatchResult->rowID = MatchHarness::kLocal;
            mMatchResult->resultType = GmMatchEndResult != kNoGmResult
                                           ? static_cast<MatchResultType>(GmMatchEndResult)
                                           : MatchResultType::Defeated;
        }
        MatchRunner::MatchEnd();
    }
    using MatchRunner::ForceMatchEnd;

protected:
    // The order of adding is the order the tests read back: A, B, C, then the end rule.
    void InitRunner() override
    {
        AddRule<ProbeRule<0>>();
        AddRule<ProbeRule<1>>();
        AddRule<ProbeRule<2>>();
        roundOverRule = AddRule<SwitchOverRule>();
    }
};

class RunnerFixture : public ::testing::Test
{
protected:
    // The log pointers and the runner factory must be in place before Make, which builds the world
    // with them. If Make fails, the fatal failure in SetUp keeps the test body from running.
    void SetUp() override
    {
        ProbeRule<0>::log = ProbeRule<1>::log = ProbeRule<2>::log = &calls;
        h.makeRunner = [] { return std::make_shared<ProbeRunner>(); };
        h.Join(MatchHarness::kLocal);
        h.Join(101, 0, 1);
        h.Hear({GamePlay::BattleConst::MATCH_ROUND_START});
        ASSERT_TRUE(h.Make());
    }
    ProbeRunner& runner() { return h.Runner<ProbeRunner>(); }
    SwitchOverRule& over() { return *runner().GetRule<SwitchOverRule>(); }
    void Begin()
    {
        h.World().Ready(0, 15);
        h.World().Start(0);
    }
    // Gives the letters of the rules that got this call, in the order they got it: "C step", "B
    // step", "A step" become C, B, A for "step". Entries of two characters or fewer are skipped.
    std::vector<std::string> Calls(const char* what)
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
        {
            if (c.size() > 2 && c.substr(2) == what)
            {
                out.push_back(c.substr(0, 1));
            }
        }
        return out;
    }

    // Declared first: the rules log into it while the battle goes.
    std::vector<std::string> calls;
    MatchHarness h;
};

// One frame gives one step for each rule. Hero 101 falls to the local hero, who then kills
// himself: that makes one kill, one suicide and two deaths, hence the death list runs through A,
// B, C twice. The suicide must not be reported as a kill too.
TEST_F(RunnerFixture, RulesHearTheLifeCycleFirstToLastButStepAndDisposeLastToFirst)
{
    Begin();
    h.Frames(1);
    auto& dead = h.Hero(101);
    dead.Kill(runner(), &h.Hero(MatchHarness::kLocal));
    h.Hero(MatchHarness::kLocal).Kill(runner(), &h.Hero(MatchHarness::kLocal));
    const std::vector<std::string> abc{"A", "B", "C"};
    const std::vector<std::string> cba{"C", "B", "A"};
    EXPECT_EQ(Calls("ready"), abc);
    EXPECT_EQ(Calls("start"), abc);
    EXPECT_EQ(Calls("step"), cba);
    EXPECT_EQ(Calls("kill"), abc);
    EXPECT_EQ(Calls("suicide"), abc);
    EXPECT_EQ(Calls("death"), (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
    // Deaths and suicides are counted on the heroes' rows.
    EXPECT_EQ(runner().GetScore(101)->deathNumber(), 1);
    EXPECT_EQ(runner().GetScore(MatchHarness::kLocal)->suicideNumber(), 1);
    // Quitting disposes the rules, and the log can still be read since it belongs to the fixture
    // and not to the world.
    BattleManager::instance()->QuitMatch(false);
    EXPECT_EQ(Calls("dispose"), cba);
}

TEST_F(RunnerFixture, EachStartIsANewRoundAnnouncedWithItsNumber)
{
    Begin();
    h.Frames(3);
    // Each frame adds a fifteenth of a second, so three frames make 0.2 s.
    EXPECT_NEAR(runner().roundTimer, 3 * 0.06666667f, 1e-5f);
    // The second start comes without any round end in between; it must still raise the number to 2
    // and set the timer back to zero.
    h.World().Ready(0, 15);
    h.World().Start(0);
    ASSERT_EQ(h.heard.size(), 2u);
    EXPECT_EQ(h.heard[0].intdata, 1);
    EXPECT_EQ(h.heard[1].intdata, 2);
    EXPECT_EQ(runner().roundNumber, 2);
    EXPECT_EQ(runner().roundTimer, 0.0f);
}

TEST_F(RunnerFixture, TheEndWaitsOnceThenTransitionsAndWritesTheMatchRecord)
{
    // Counts of 4 and 1 must come back from storage as 5 and 2: the match is complete, and with no
    // forced result the probe runner's local row is Defeated.
    MatchLocalData before;
    before.completeCount = 4;
    before.defeatedCount = 1;
    runner()._localData = before;
    Begin();
    h.Frames(2);
    over().decided = true;
    over().CheckRoundEnd();
    EXPECT_EQ(h.State(), BattleState::WaitEnd);
    // The first check has already moved the battle to WaitEnd. These three further requests must
    // not schedule another ending, or the counters below would pass 1.
    over().CheckRoundEnd();
    over().SlowEndRound();
    over().DelayedEndRound(0.1f);
    // The slow ending: freeze frame and slow motion, then 1.25 s of scaled time.
    ASSERT_TRUE(h.FramesUntil([&] { return runner().matchEnds > 0; }, 200));
    EXPECT_EQ(runner().roundEnds, 1);
    EXPECT_EQ(runner().matchEnds, 1);
    EXPECT_FALSE(runner().isRunning());
    // Sixty frames, about 4 s, give a second ending time to show itself if one were pending.
    h.Frames(60);
    EXPECT_EQ(runner().matchEnds, 1);
    EXPECT_EQ(Calls("roundend"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Calls("matchend"), (std::vector<std::string>{"A", "B", "C"}));
    const MatchLocalData after = MatchLocalData::Load();
    EXPECT_EQ(after.completeCount, 5);
    EXPECT_EQ(after.defeatedCount, 2);
}

TEST_F(RunnerFixture, TheDelayedEndWinsOverALaterSlowEndAndTimeOutsInWaitEndDoNothing)
{
    Begin();
    // The short duration brings the time-out into play: the forty frames after the end last about
    // 2.7 s, well beyond it, and the match must still have ended only once.
    runner().roundDuration = 1.0f;
    over().DelayedEndRound(0.2f);
    over().SlowEndRound();
    ASSERT_TRUE(h.FramesUntil([&] { return runner().matchEnds > 0; }, 60));
    // 0.2 s of real time: the third or fourth frame.
    EXPECT_EQ(runner().roundEnds, 1);
    h.Frames(40);
    EXPECT_EQ(runner().matchEnds, 1);
}

TEST_F(RunnerFixture, TheCountDownShowsOnceAtTenSecondsAndTheTimeOutEndsTheRound)
{
    struct Dialogs : GamePlay::World::IMatchDialogs
    {
        std::vector<float> shown;
        void ShowCountDown(std::string_view, float remaining, float) override { shown.push_back(remaining); }
    } dialogs;
    // The service keeps a plain pointer to this local object, so the last line takes it back once
    // the match is over.
    GamePlay::World::MatchServices::Current().dialogs = &dialogs;
    Begin();
    runner().roundDuration = 12.0f;
    ASSERT_TRUE(h.FramesUntil([&] { return h.State() == BattleState::WaitEnd; }, 300));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Of 12 s, 10 remain after about 30 frames. Rounding may push the call to the next frame, with
    // about 9.933 s left, so the window is just wider than one step of 0.0667 s.
    EXPECT_LE(dialogs.shown[0], 10.0f);
    EXPECT_GT(dialogs.shown[0], 10.0f - 0.07f);
    EXPECT_GE(runner().roundTimer, 12.0f);
    ASSERT_TRUE(h.FramesUntil([&] { return runner().matchEnds > 0; }, 200));
    GamePlay::World::MatchServices::Current().dialogs = nullptr;
}

TEST_F(RunnerFixture, TheLocalResultIsNegatedForEveryOtherRow)
{
    runner().mMatchResult = std::make_shared<GamePlay::MatchResult>();
    // Row 5 stands for the local one and row 6 for any other; a draw is its own opposite. No round
    // has to run for this.
    runner().mMatchResult->rowID = 5;
    const struct
    {
        MatchResultType local;
        MatchResultType other;
    } cases[] = {{MatchResultType::Victory, MatchResultType::Defeated},
                 {MatchResultType::Defeated, MatchResultType::Victory},
                 {MatchResultType::Draw, MatchResultType::Draw}};
    for (const auto& c : cases)
    {
        runner().mMatchResult->resultType = c.local;
        EXPECT_EQ(runner().GetMatchResult(5), c.local);
        EXPECT_EQ(runner().GetMatchResult(6), c.other);
    }
}

TEST_F(RunnerFixture, AForcedResultNeedsTheOperatorToolsAndLeavesTheMarkerBehind)
{
    Begin();
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Warning, "development builds only");
    // The outcome depends on the build: where the operator tools are on, the call ends the match
    // once, otherwise it returns false and nothing ends.
    const bool ended = runner().MatchEndGM(MatchResultType::Victory);
    EXPECT_EQ(ended, GamePlay::World::kOperatorTools);
    EXPECT_EQ(runner().matchEnds, ended ? 1 : 0);
    // The operator tools' own road: Victory although the local hero died.
    h.Hero(MatchHarness::kLocal).Kill(runner(), nullptr);
    // The probe runner fills only an empty result, so one left by the call above must go before
    // the next forced end.
    runner().mMatchResult.reset();
    runner().ForceMatchEnd(MatchResultType::Victory);
    EXPECT_EQ(runner().mMatchResult->resultType, MatchResultType::Victory);
    EXPECT_EQ(runner().GmMatchEndResult, MatchRunner::kNoGmResult);
}

TEST_F(RunnerFixture, AQuitPublishesThePveEventOnlyForARunningPveMatch)
{
    h.Hear({GamePlay::BattleConst::BATTLE_PVE_QUIT_EVENT});
    Begin();
    runner().MatchQuit(static_cast<std::int32_t>(GamePlay::World::LeaveMatchType::QuitApp));
    EXPECT_EQ(h.heard.size(), 1u);  // the round start only: a PvP type publishes no PvE quit
    BattleDefine::SetMatch(MatchDefinition::Breakthrough);
    runner().game_type = "main";
    runner().MatchQuit(static_cast<std::int32_t>(GamePlay::World::LeaveMatchType::QuitApp));
    ASSERT_EQ(h.heard.size(), 2u);
    EXPECT_EQ(h.heard[1].intdata, 4);
    EXPECT_EQ(h.heard[1].intdatas.size(), 18u);
    // QuitApp leaves the world standing, which is why the runner can be used once more below.
    // Leave takes the world down, so nothing may touch the runner after it.
    EXPECT_NE(BattleManager::world(), nullptr);
    runner().MatchQuit(static_cast<std::int32_t>(GamePlay::World::LeaveMatchType::Leave));
    EXPECT_EQ(h.heard.size(), 3u);
    EXPECT_EQ(h.heard[2].intdata, 1);
    EXPECT_EQ(BattleManager::world(), nullptr);
}

TEST_F(RunnerFixture, TheRunnerIsTheApplicationsLifeCycleListenerWhileItLives)
{
    auto& lifecycle = h.context.Slot<GamePlay::World::MatchLifecycle>();
    EXPECT_EQ(lifecycle.Count(), 1u);
    BattleDefine::SetMatch(MatchDefinition::Challenge);
    h.Hear({GamePlay::BattleConst::BATTLE_PVE_QUIT_EVENT});
    lifecycle.Quit();
    // Begin was not called, so no round start was heard and the quit is the first event.
    ASSERT_EQ(h.heard.size(), 1u);
    EXPECT_EQ(h.heard[0].intdata, static_cast<std::int32_t>(GamePlay::World::LeaveMatchType::QuitApp));
    BattleManager::instance()->QuitMatch(false);
    EXPECT_EQ(lifecycle.Count(), 0u);
}

TEST_F(RunnerFixture, AnalyticsParametersCarryTheRoomTheGameTypeAndTheMapEvent)
{
    struct Tracker : GamePlay::World::IMatchPresentation
    {
        std::vector<std::pair<std::string, GamePlay::World::AnalyticsParams>> sent;
        void Track(std::string_view event, const GamePlay::World::AnalyticsParams& params) override
        {
            // Stores copies, as the view and the reference are only sure to last for the call.
            sent.emplace_back(std::string(event), params);
        }
    } tracker;
    GamePlay::World::MatchServices::Current().view = &tracker;
    BattleDefine::SetRoomID("room-3");
    runner().game_type = "main";
    MapEventCfg cfg;
    cfg.ID = 12;
    cfg.eventType = 4;
    GamePlay::World::AnalyticsParams params{{"own", std::string("kept")}};
    runner().TrackMapEvent(cfg, params);
    GamePlay::World::AnalyticsParams turn;
    runner().TrackTurnableEvent(turn);
    GamePlay::World::AnalyticsParams ad;
    runner().TrackAdEvent(ad);
    // Taken back before the first ASSERT, so a failed check cannot leave the service pointing at a
    // tracker that is gone.
    GamePlay::World::MatchServices::Current().view = nullptr;
    // Only the map and turnable events are sent on; the ad call just adds the room to the caller's
    // parameters.
    ASSERT_EQ(tracker.sent.size(), 2u);
    EXPECT_EQ(tracker.sent[0].first, "map_event");
    const auto& p = tracker.sent[0].second;
    EXPECT_EQ(std::get<std::string>(p.at("room_id")), "room-3");
    EXPECT_EQ(std::get<std::string>(p.at("game_type")), "main");
    // std::get throws if the value is held as another type, so these lines check the stored type
    // along with the number.
    EXPECT_EQ(std::get<std::int64_t>(p.at("map_event_type")), 4);
    EXPECT_EQ(std::get<std::int64_t>(p.at("map_event_id")), 12);
    EXPECT_EQ(std::get<std::string>(p.at("map_event_mode")), "map_event");
    EXPECT_EQ(std::get<std::string>(p.at("own")), "kept");
    EXPECT_EQ(std::get<std::string>(tracker.sent[1].second.at("map_event_mode")), "turnable");
    EXPECT_EQ(ad.size(), 1u);
    EXPECT_EQ(std::get<std::string>(ad.at("room_id")), "room-3");
}

// The frame-rate watch: the score rises for each one-second sample between 30 and the limit and falls
// otherwise; above 8 the quality drops. The first sample divides the frames counted since the runner
// began by the real time since start-up.
TEST(FrameRateWatch, TheQualityDropsOnceTheSlowFrameScorePassesEight)
{
    struct Case
    {
        int refresh;
        int fps;
        double startAt;  // real time when the runner is made
        int dropSample;  // 0: never
    } cases[] = {
        {90, 70, 0.0, 9},   // the first sample covers a whole second: 9 rising samples
        {90, 70, 5.0, 11},  // made 5 s into the run: the first sample (1 frame in 5 s) lowers the score
        {90, 25, 0.0, 0},  {144, 61, 0.0, 9}, {144, 62, 0.0, 0}, {60, 52, 0.0, 9}, {60, 53, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("refresh " + std::to_string(c.refresh) + " fps " + std::to_string(c.fps));
        dm::tests::LogCapture log;
        log.Expect(dm::engine::platform::LogType::Log, "降低帧率");
        // The refresh rate is process-wide, so it is put back after the case.
        const int savedRefresh = Quillmere::Config::AppConfig::screenRefreshRate;
        Quillmere::Config::AppConfig::screenRefreshRate = c.refresh;
        MatchHarness h;
        h.clock.SetFrameStep(1.0 / c.fps);
        // The clock must be moved before Make, since the case is about how late the runner begins.
        h.clock.Advance(c.startAt);
        h.makeRunner = [] { return std::make_shared<ProbeRunner>(); };
        h.Join(MatchHarness::kLocal);
        ProbeRule<0>::log = ProbeRule<1>::log = ProbeRule<2>::log = &h.trace;
        ASSERT_TRUE(h.Make());
        h.World().Ready(0, 15);
        h.World().Start(0);
        auto& r = h.Runner<ProbeRunner>();
        r.battleFrameQuality = GamePlay::World::FrameQualityType::Hight;
        int dropped = 0;
        // Fourteen seconds of frames leave room for the latest expected drop, at sample 11. The
        // loop stops at the first drop and keeps that sample's number; 0 means there was none.
        for (int frame = 0; frame < c.fps * 14 && dropped == 0; ++frame)
        {
            h.loop.Frame();
            if (r.battleFrameQuality == GamePlay::World::FrameQualityType::Low)
            {
                dropped = r._totalFpsNum;
            }
        }
        EXPECT_EQ(dropped, c.dropSample);
        Quillmere::Config::AppConfig::screenRefreshRate = savedRefresh;
    }
}

}  // namespace
}  // namespace match_test
