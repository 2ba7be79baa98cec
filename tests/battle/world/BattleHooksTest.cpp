/*
 * Exercises a registry of named callbacks kept per battle point: the order a run calls them in,
 * what adding a taken name does, and when a change made during a run takes effect. The callbacks
 * append a word to a vector, and the tests compare that vector with the expected sequence after
 * the runs. Registry and vector are locals of each test, so nothing carries over between tests.
 */
#include "battle/world/BattleHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using GamePlay::World::BattleHook;
using GamePlay::World::BattleHooks;

TEST(BattleHooks, RunByOrderThenNameAndReplaceByName)
{
    BattleHooks hooks;
    std::vector<std::string> ran;
    // The returned callback owns a copy of its word but holds ran by reference, so ran has to
    // outlive the runs.
    const auto say = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    hooks.Add(BattleHook::CleanUpRound, 30, "cells", say("cells"));
    hooks.Add(BattleHook::CleanUpRound, 10, "particles", say("particles"));
    hooks.Add(BattleHook::CleanUpRound, 10, "aaa", say("aaa"));
    hooks.Add(BattleHook::CleanUpRound, 20, "decals", say("decals"));
    // A name is the key within its point, so "cells" leaves place 30 together with its first
    // callback. The run then goes aaa and particles (both 10, so by name), decals (20), cells
    // again (40).
    hooks.Add(BattleHook::CleanUpRound, 40, "cells", say("cells again"));  // replaces, now last
    hooks.Add(BattleHook::DestroyManager, 10, "level", say("level"));
    hooks.Run(BattleHook::CleanUpRound);
    EXPECT_EQ(ran, (std::vector<std::string>{"aaa", "particles", "decals", "cells again"}));
    ran.clear();
    hooks.Remove(BattleHook::CleanUpRound, "decals");
    // Removing a name from a point that never had it must do nothing, and so must running that
    // point.
    hooks.Remove(BattleHook::WorldStart, "decals");
    hooks.Run(BattleHook::CleanUpRound);
    hooks.Run(BattleHook::WorldStart);
    EXPECT_EQ(ran, (std::vector<std::string>{"aaa", "particles", "cells again"}));
    // What the tear-down's log names: the services in their run order.
    EXPECT_EQ(hooks.Names(BattleHook::CleanUpRound), (std::vector<std::string>{"aaa", "particles", "cells"}));
    EXPECT_TRUE(hooks.Names(BattleHook::WorldStart).empty());
    EXPECT_TRUE(hooks.Empty(BattleHook::WorldStart));
    EXPECT_FALSE(hooks.Empty(BattleHook::DestroyManager));
}

TEST(BattleHooks, AServiceThatChangesTheListChangesTheNextRunOnly)
{
    BattleHooks hooks;
    std::vector<std::string> ran;
    hooks.Add(BattleHook::PreStep, 1, "first",
              [&]
              {
                  ran.push_back("first");
                  // The callback removes itself while it is being called, so the run has to work
                  // on the list as it stood at the start. That is why "second" still runs after
                  // its removal below, and "late" waits despite its order of 0.
                  hooks.Remove(BattleHook::PreStep, "first");
                  hooks.Remove(BattleHook::PreStep, "second");
                  hooks.Add(BattleHook::PreStep, 0, "late", [&] { ran.push_back("late"); });
                  // A run of another point nested in this one finishes before the outer run goes
                  // on, which puts "nested" between "first" and "second".
                  hooks.Run(BattleHook::QuitMatch);
              });
    hooks.Add(BattleHook::PreStep, 2, "second", [&] { ran.push_back("second"); });
    hooks.Add(BattleHook::QuitMatch, 1, "nested", [&] { ran.push_back("nested"); });
    hooks.Run(BattleHook::PreStep);
    hooks.Run(BattleHook::PreStep);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "nested", "second", "late"}));
}

TEST(BattleHooks, EachChangeOfAPointIsWhatItsNextRunRuns)
{
    BattleHooks hooks;
    std::vector<std::string> ran;
    const auto say = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    struct Change
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> runs;
        bool empty;
    };
    // One registry lives through the whole table, so each row builds on the rows before it and
    // their order matters. The first row adds a callback with no target: the run must skip it, yet
    // the point no longer counts as empty.
    const std::vector<Change> changes = {
        {"an empty service", [&] { hooks.Add(BattleHook::WorldStart, 1, "a", {}); }, {}, false},
        {"a second", [&] { hooks.Add(BattleHook::WorldStart, 2, "b", say("b")); }, {"b"}, false},
        {"the empty one filled",
         [&] { hooks.Add(BattleHook::WorldStart, 1, "a", say("a")); },
         {"a", "b"},
         false},
        {"moved behind", [&] { hooks.Add(BattleHook::WorldStart, 3, "a", say("a2")); }, {"b", "a2"}, false},
        {"another point's", [&] { hooks.Add(BattleHook::QuitMatch, 0, "q", say("q")); }, {"b", "a2"}, false},
        {"a name it lacks", [&] { hooks.Remove(BattleHook::WorldStart, "q"); }, {"b", "a2"}, false},
        {"one gone", [&] { hooks.Remove(BattleHook::WorldStart, "b"); }, {"a2"}, false},
        {"the last gone", [&] { hooks.Remove(BattleHook::WorldStart, "a"); }, {}, true},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        c.change();
        ran.clear();
        hooks.Run(BattleHook::WorldStart);
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(hooks.Empty(BattleHook::WorldStart), c.empty);
    }
}

}  // namespace
