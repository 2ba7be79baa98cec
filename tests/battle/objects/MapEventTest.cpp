#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace objects_test
{
namespace
{

using GamePlay::MapEventSystem;

// The dialogs as a player would see them: what opened, and the wheel's spin to finish.
class Dialogs : public GamePlay::IMapEventDialogs
{
public:
    std::vector<std::string> opened;
    std::vector<std::int32_t> params;
    std::vector<GamePlay::TurntableSubData> slots;
    std::vector<std::int32_t> results;
    std::function<void()> finish;

    // Adds to the lists instead of replacing them, so a test can see chained windows in the order
    // they opened.
    void Open(const GamePlay::MapEventDialog& d) override
    {
        opened.push_back(std::string(d.window) + " " + std::to_string(d.row->ID));
        params.push_back(d.param);
    }
    void OpenTurntable(const GamePlay::TurntableSpin& spin) override
    {
        slots.clear();
        // The spin refers to its slots by pointer. Copying them lets a test read them later,
        // whatever happens to the originals.
        for (const GamePlay::TurntableSubData* s : *spin.slots)
        {
            slots.push_back(*s);
        }
        results = *spin.results;
        // Kept and not called, so the test decides when the wheel stops.
        finish = spin.finish;
    }
};

// The heroes' side: the series the local hero may be offered.
class Offers : public GamePlay::World::HeroMapObjects
{
public:
    std::vector<std::int32_t> series;
    // Gives the same series for any actor. A test changes what is on offer by assigning the list.
    std::vector<std::int32_t> SkillSeries(const GamePlay::Actor&) const override { return series; }
};

struct Events
{
    Events() : arena({.spawns = {V(-8, 0), V(8, 0)}})
    {
        auto& services = arena.Context().Slot<GamePlay::MapObjectServices>();
        // The services hold plain pointers to members of this object, which the destructor has to
        // take back.
        services.dialogs = &dialogs;
        services.heroes = &offers;
        offers.series = {201, 202, 203};
        // Makes hero 0 the local player, the one the offers are for.
        BattleManager::mPlayer(&arena.Hero(0));
        auto& bus = GamePlay::BattleBus::Current();
        bus.Register<>(GamePlay::BattleConst::MAP_EVENT_TRIGGER, [this] { log.push_back("trigger"); });
        bus.Register<>(GamePlay::BattleConst::MAP_EVENT_COMPLETE, [this] { log.push_back("complete"); });
    }
    // Members go in reverse order, so dialogs and offers are destroyed before the arena. Clearing
    // the pointers first keeps the arena's teardown from finding them dangling.
    ~Events()
    {
        auto& services = arena.Context().Slot<GamePlay::MapObjectServices>();
        services.dialogs = nullptr;
        services.heroes = nullptr;
    }
    bool Paused() const { return BattleManager::instance()->IsState(GamePlay::BattleState::Paused); }

    ObjectsArena arena;
    Dialogs dialogs;
    Offers offers;
    std::vector<std::string> log;
};

TEST(MapEvent, EachTypeOpensItsDialogAndClosingResumesTheBattle)
{
    // Maps a row to the window and row number it should open. Rows 1 and 5 share a window, as do 4
    // and 6, so the number tells them apart.
    const std::map<std::int32_t, std::string> windows = {{1, "Battle/GainPowerupUI 1"},
                                                         {5, "Battle/GainPowerupUI 5"},
                                                         {2, "Battle/AnswerUI 2"},
                                                         {4, "Battle/EncounterUI 4"},
                                                         {6, "Battle/EncounterUI 6"}};
    for (const auto& [row, window] : windows)
    {
        // A new battle for each row, so the log and the opened windows start empty.
        Events e;
        MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(row), -1);
        EXPECT_TRUE(e.Paused()) << window;
        EXPECT_EQ(e.log, std::vector<std::string>{"trigger"});
        EXPECT_EQ(e.dialogs.opened, std::vector<std::string>{window});
        EXPECT_EQ(MapEventSystem::Instance().currentEvent, CfgMgr::GetMapEventCfg(row));
        MapEventSystem::CompleteEvent();
        EXPECT_FALSE(e.Paused());
        EXPECT_EQ(e.log, (std::vector<std::string>{"trigger", "complete"}));
        EXPECT_EQ(MapEventSystem::Instance().currentEvent, nullptr);
    }
}

TEST(MapEvent, AnUpgradeWithoutASeriesAndAnUnknownTypeEndAtOnce)
{
    // Row 3 is an upgrade, and -1 names no series for it; row 7 has an unknown type. Both messages
    // are still sent, so a listener that acts on trigger also gets its complete.
    for (const std::int32_t row : {3, 7})
    {
        Events e;
        MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(row), -1);
        EXPECT_FALSE(e.Paused());
        EXPECT_TRUE(e.dialogs.opened.empty());
        EXPECT_EQ(e.log, (std::vector<std::string>{"trigger", "complete"})) << "row " << row;
    }
    Events e;
    // The same row with a series does open, and the series reaches the dialog as its parameter.
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(3), 201);
    EXPECT_EQ(e.dialogs.opened, std::vector<std::string>{"Battle/PowerupUpgradeUI 3"});
    EXPECT_EQ(e.dialogs.params, std::vector<std::int32_t>{201});
}

TEST(MapEvent, NoRowDoesNothingAndASecondEventWaitsForTheFirst)
{
    Events e;
    MapEventSystem::ApplyEvent(nullptr, -1);
    EXPECT_FALSE(e.Paused());
    EXPECT_TRUE(e.log.empty());
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(4), -1);
    // Comes while the first event is still open. It opens no window and adds no pause, so the
    // single CompleteEvent below is enough to set the battle running.
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(2), -1);
    EXPECT_EQ(e.dialogs.opened.size(), 1u);
    MapEventSystem::CompleteEvent();
    EXPECT_FALSE(e.Paused()) << "one pause, one resume";
}

TEST(MapEvent, APowerupChoiceChainsItsUpgradeOfferAndAnAnswerAppliesItsRow)
{
    Events e;
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(5), -1);
    // A refused choice leaves the event open, which is why the next call can still succeed.
    EXPECT_FALSE(MapEventSystem::Choose(205)) << "a disabled series is no offer";
    EXPECT_TRUE(MapEventSystem::Choose(201));
    EXPECT_EQ(e.dialogs.opened,
              (std::vector<std::string>{"Battle/GainPowerupUI 5", "Battle/PowerupUpgradeUI 3"}));
    EXPECT_EQ(e.dialogs.params.back(), 201) << "the chosen series is the upgrade's";
    // Ends the upgrade without taking a further series. The log shows the first event completing
    // before the second triggers, so chained events follow one another and do not nest.
    EXPECT_TRUE(MapEventSystem::Choose(0));
    EXPECT_EQ(e.log, (std::vector<std::string>{"trigger", "complete", "trigger", "complete"}));

    Events a;
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(2), -1);
    // Answers count from 0, so 0 and 1 are valid and 2 is the first one out of range. The second
    // answer leads on to row 6.
    EXPECT_FALSE(MapEventSystem::Choose(2)) << "only two answers";
    EXPECT_TRUE(MapEventSystem::Choose(1));
    EXPECT_EQ(a.dialogs.opened, (std::vector<std::string>{"Battle/AnswerUI 2", "Battle/EncounterUI 6"}));
}

TEST(MapEvent, WithoutDialogsAnEventEndsAtOnce)
{
    Events e;
    // With no dialog there is nobody to close the event, so it has to complete by itself or the
    // battle would stay paused.
    e.arena.Context().Slot<GamePlay::MapObjectServices>().dialogs = nullptr;
    MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(4), -1);
    EXPECT_FALSE(e.Paused());
    EXPECT_EQ(e.log, (std::vector<std::string>{"trigger", "complete"}));
}

// The lucky wheel.

struct Spin
{
    // ids and nums run in parallel: 1001 goes with 30 and 3001 with 1. In small and big the first
    // number is shared among the powerup slots and the second among the item slots. bigProb is a
    // percentage, so 0 always gives the normal wheel and 100 the big one.
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> nums;
    std::vector<std::int32_t> small = {60, 40};
    std::vector<std::int32_t> big = {90, 10};
    float bigProb = 0.0f;
};

// The callback writes to a local variable, so the stored finish must not be called once this has
// returned. The result stays empty while the wheel has not stopped.
std::optional<bool> SpinWheel(Events& e, const Spin& s)
{
    std::optional<bool> shown;
    MapEventSystem::Turntable(false, 100.0f, s.bigProb, s.ids, s.nums, s.small, s.big,
                              [&shown](bool v) { shown = v; });
    // Nine steps are 0.6 s, enough to pass the wait.
    e.arena.Step(9);  // the wheel's 0.5 s wait
    return shown;
}

// A multiset keeps repeated series, which the tests need in order to count how often a candidate
// fills a slot.
std::multiset<std::int32_t> PowerupSlots(const Dialogs& d)
{
    std::multiset<std::int32_t> out;
    for (const auto& slot : d.slots)
    {
        if (slot.type == 5)
        {
            out.insert(slot.ID);
        }
    }
    return out;
}

TEST(Turntable, SixSlotsWithTwoItemsAndThreeCandidatesRepeatOneCandidate)
{
    Events e;
    SpinWheel(e, {.ids = {1001, 3001}, .nums = {30, 1}});
    ASSERT_EQ(e.dialogs.slots.size(), 6u);
    const std::multiset<std::int32_t> powerups = PowerupSlots(e.dialogs);
    EXPECT_EQ(powerups.size(), 4u);
    // Two items leave 6 - 2 = 4 slots for three candidates. Which one comes twice is left to the
    // draw, so each is only required at least once.
    for (const std::int32_t id : {201, 202, 203})
    {
        EXPECT_GE(powerups.count(id), 1u);
    }
    for (const auto& slot : e.dialogs.slots)
    {
        EXPECT_EQ(slot.weight, slot.type == 5 ? 15 : 20) << "60 / 4 and 40 / 2: the normal wheel's weights";
    }
}

TEST(Turntable, OneCandidateFillsEveryPowerupSlot)
{
    Events e;
    e.offers.series = {202};
    SpinWheel(e, {});
    EXPECT_EQ(PowerupSlots(e.dialogs), (std::multiset<std::int32_t>{202, 202, 202, 202, 202, 202}));
}

TEST(Turntable, ABigWheelDrawsItsSpinsOfDistinctSlotsWithTheBigWeights)
{
    Events e;
    SpinWheel(e, {.ids = {1001, 3001}, .nums = {30, 1}, .bigProb = 100.0f});
    EXPECT_EQ(e.dialogs.results.size(), 3u);
    EXPECT_EQ(std::set<std::int32_t>(e.dialogs.results.begin(), e.dialogs.results.end()).size(), 3u);
    for (const auto& slot : e.dialogs.slots)
    {
        // Weights are whole numbers: 90 / 4 = 22.5 is cut to 22.
        EXPECT_EQ(slot.weight, slot.type == 5 ? 22 : 5) << "90 / 4 and 10 / 2: the big wheel's weights";
    }
    Events n;
    SpinWheel(n, {});
    EXPECT_EQ(n.dialogs.results.size(), 1u) << "a normal wheel draws one";
}

TEST(Turntable, ItsDialogPausesUntilTheWheelStopsAndASkipStillCompletes)
{
    Events e;
    std::optional<bool> shown;
    MapEventSystem::Turntable(false, 100.0f, 0.0f, {}, {}, {60, 40}, {60, 40}, [&](bool v) { shown = v; });
    // Six steps are 0.4 s, still short of the wait; three more make it 0.6 s.
    e.arena.Step(6);
    EXPECT_FALSE(e.dialogs.finish) << "0.5 s of scaled time first";
    e.arena.Step(3);
    // Must stop the test on failure, since calling an empty std::function throws.
    ASSERT_TRUE(e.dialogs.finish);
    EXPECT_TRUE(e.Paused());
    e.dialogs.finish();
    EXPECT_FALSE(e.Paused());
    EXPECT_EQ(shown, true);
    // The wheel sends no trigger message, only the closing one.
    EXPECT_EQ(e.log, std::vector<std::string>{"complete"});

    Events s;
    std::optional<bool> skipped;
    // Skipping reports false before any step has run, yet the complete message is still sent for
    // those who wait for it.
    MapEventSystem::Turntable(true, 100.0f, 0.0f, {}, {}, {60, 40}, {60, 40}, [&](bool v) { skipped = v; });
    EXPECT_EQ(skipped, false);
    EXPECT_EQ(s.log, std::vector<std::string>{"complete"});
}

TEST(Turntable, ReplaysFromTheBattlesSeed)
{
    const auto draw = [](std::uint32_t seed)
    {
        Events e;
        // Seeded after the battle is built, so random draws made during setup cannot shift the
        // wheel's.
        e.arena.Context().Reseed(seed);
        // At 50 percent the seed also decides between a normal and a big wheel, that is between
        // one result and three.
        SpinWheel(e, {.ids = {1001}, .nums = {5}, .bigProb = 50.0f});
        // Results and slot IDs go into one list, so a difference in either the draw or the layout
        // breaks the equality.
        std::vector<std::int32_t> out = e.dialogs.results;
        for (const auto& slot : e.dialogs.slots)
        {
            out.push_back(slot.ID);
        }
        return out;
    };
    EXPECT_EQ(draw(3), draw(3));
}

}  // namespace
}  // namespace objects_test
