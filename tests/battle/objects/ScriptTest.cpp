/*
 * Checks named script calls and trigger zones. The script tests bind a bare battle context,
 * register objects with the manager and look at the recorded calls and the captured log. The zone
 * tests go through a whole ObjectsArena instead: Zone() writes the level text, the arena loads it,
 * and a hero moved in and out makes events appear in the arena's published list, unless the load
 * itself throws.
 */
#include "battle/entity/BattleContext.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/MapObjectChecks.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/objects/ScriptManager.h"
#include "battle/objects/TriggerZone.h"

#include "tests/battle/objects/support/ObjectsArena.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace objects_test
{
namespace
{

using ScriptAPI::ScriptManager;
using ScriptAPI::ScriptObject;
constexpr auto Error = dm::engine::platform::LogType::Error;

TEST(ScriptManager, CallsRegisteredFunctionsAndKeepsTheFirstOfADuplicateName)
{
    GamePlay::BattleContext battle{1};
    GamePlay::BattleContextScope bound(battle);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    std::vector<std::string> calls;
    auto first = std::make_shared<ScriptObject>();
    first->Define("OpenGate", [&](const std::vector<std::any>& args)
                  { calls.push_back("first " + std::to_string(std::any_cast<int>(args.at(0)))); });
    auto second = std::make_shared<ScriptObject>();
    second->Define("OpenGate", [&](const std::vector<std::any>&) { calls.push_back("second"); });
    EXPECT_FALSE(second->Define("ToString", [](const std::vector<std::any>&) {}))
        << "an object's own operation";
    ScriptManager& scripts = ScriptManager::Instance();
    scripts.RegisterScript(first);
    scripts.RegisterScript(second);
    // The argument has to hold an int exactly, since std::any_cast<int> does not convert. With 3
    // the first object records "first 3", and comparing the whole list also shows that the second
    // object did not run.
    scripts.Call("OpenGate", {std::any(3)});
    EXPECT_EQ(calls, std::vector<std::string>{"first 3"});
    EXPECT_TRUE(logs.Contains(Error, "script function name duplicate:OpenGate"));
    EXPECT_NE(scripts.GetMethodInfo("OpenGate"), nullptr);
}

TEST(ScriptManager, AnUnknownNameIsALoggedNoOpAndAFailingScriptNeverReachesTheCaller)
{
    GamePlay::BattleContext battle{1};
    GamePlay::BattleContextScope bound(battle);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    auto script = std::make_shared<ScriptObject>();
    script->Define("Explode",
                   [](const std::vector<std::any>& args) { (void)std::any_cast<int>(args.at(0)); });
    ScriptManager& scripts = ScriptManager::Instance();
    scripts.RegisterScript(script);
    EXPECT_NO_THROW(scripts.Call("null", {}));
    EXPECT_NO_THROW(scripts.Call("Missing", {}));
    EXPECT_TRUE(logs.Contains(Error, "cannot find script function: Missing"));
    // With no arguments args.at(0) throws std::out_of_range; the string in the next call makes
    // std::any_cast throw std::bad_any_cast instead. One log line from either call satisfies the
    // check below.
    EXPECT_NO_THROW(scripts.Call("Explode", {}));
    EXPECT_NO_THROW(scripts.Call("Explode", {std::any(std::string("not a number"))}));
    EXPECT_TRUE(logs.Contains(Error, "Script call error:"));
    EXPECT_EQ(scripts.GetMethodInfo("Missing"), nullptr);
}

// Starts with a comma because LevelText() puts it straight after the colliders array.
std::string Zone(bool once, const std::string& event = "Battle.Map.Gate")
{
    return R"(, "triggerZones": [{"collider": {"name": "GateZone", "position": [0, 0], "size": [2, 2], "trigger": true},
               "IsOnce": )" +
           std::string(once ? "true" : "false") + R"(, "callEvent": ")" + event + R"("}])";
}

TEST(TriggerZone, AHeroWalkingInPublishesItsEventOnceOrOnEveryEntry)
{
    for (const bool once : {true, false})
    {
        ObjectsArena arena({.level = LevelText(Zone(once)), .spawns = {V(-6, 0), V(6, 6)}});
        for (int visit = 0; visit < 2; ++visit)
        {
            // Two steps inside and two outside per visit make the second placement a new entry:
            // over both visits IsOnce true gives 1 event, false gives 2.
            arena.Place(0, V(0, 0));
            arena.Step(2);
            arena.Place(0, V(-6, 0));
            arena.Step(2);
        }
        const auto n = std::count(arena.published.begin(), arena.published.end(), "Battle.Map.Gate");
        EXPECT_EQ(n, once ? 1 : 2) << (once ? "once" : "every entry");
    }
}

TEST(TriggerZone, ALevelThatPublishesAnEventNotAllowedIsRefused)
{
    try
    {
        // The constructor tears the arena down and rethrows the load error. FAIL() returns from
        // the test, so it does not end up in the handler below.
        ObjectsArena arena({.level = LevelText(Zone(true, "OnPressCancelKey"))});
        FAIL() << "the level loaded";
    }
    catch (const std::runtime_error& e)
    {
        const std::string what = e.what();
        EXPECT_NE(what.find("/triggerZones/0/callEvent"), std::string::npos) << what;
        EXPECT_NE(what.find("OnPressCancelKey"), std::string::npos) << what;
    }
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    GamePlay::InstallSlot<GamePlay::MapObjectServices>(battle);
    // A zone may name no event at all, but the bare prefix is not enough; "Battle.Map.Gate" loaded
    // in the test above.
    EXPECT_TRUE(GamePlay::IsAllowedTriggerEvent(""));
    EXPECT_FALSE(GamePlay::IsAllowedTriggerEvent("Battle.Map."));
}

}  // namespace
}  // namespace objects_test
