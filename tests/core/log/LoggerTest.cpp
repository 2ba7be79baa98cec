/*
 * Checks what Logger prints with its debug switch off and on, and how its creation step sets the
 * console's filter. The switch, the clock source, the bound world and the console's settings are
 * all shared by the whole process, so the fixture sets up what it needs and puts everything back.
 * Captured console entries serve as the result.
 */
#include "engine/platform/LogConsole.h"
#include "engine/platform/LogEntry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"
#include "core/log/LocalWallClock.h"
#include "core/log/Logger.h"
#include "core/pools/SceneWorld.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dm::engine::platform::LogConsole;
using dm::engine::platform::LogType;
using Drakmoor2::DM2Logger::Logger;
using Drakmoor2::DM2Logger::LoggerColor;
using Quillmere::Core::LocalTime;
using Quillmere::Core::LocalWallClock;
using Quillmere::Core::SceneWorld;

LocalTime FixedNow()
{
    return LocalTime{2026, 12, 27, 13, 5, 9, 1234};
}

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalWallClock::SetSource(&FixedNow);
        // Printing fetches the logger's scene object, so a world has to be bound before a test
        // logs with the switch on.
        SceneWorld::Bind(&world);
        capture.SilenceAll();
    }
    void TearDown() override
    {
        Logger::_showDebug = false;
        SceneWorld::Bind(nullptr);
        LocalWallClock::SetSource(nullptr);
        // Creating a logger can change the console's filter, so both settings go back to a known
        // state for later tests.
        LogConsole::Global().SetEnabled(true);
        LogConsole::Global().SetFilterLevel(LogType::Log);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& e : capture.Entries())
        {
            out.push_back(e.text);
        }
        return out;
    }

    dm::engine::scene::World world;
    dm::tests::LogCapture capture;
};

TEST_F(LoggerTest, WithTheSwitchOffItIsSilentAndLeavesTheConsoleOn)
{
    // The object is active, so the creation step runs during AddComponent, here with the switch
    // off.
    world.CreateGameObject({.name = "net log"}).AddComponent<Logger>();
    EXPECT_TRUE(LogConsole::Global().Enabled()) << "creating the logger must not silence everyone else";
    Logger::Log("up");
    Logger::LogHead("Net", "up");
    Logger::LogError("down");
    Logger::EditorLogAssertion("never");
    BDebug::Log("still heard");
    Logger::EditorLogWarning("editor warning");
    const auto texts = Texts();
    // Of the six calls, only BDebug's line and the editor warning come through. The editor warning
    // ignores the switch and carries no time prefix.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "[01:05:09.1234][Log] still heard ");
    EXPECT_EQ(texts[1], "editor warning");
    EXPECT_EQ(capture.Entries()[1].type, LogType::Warning);
}

TEST_F(LoggerTest, WithTheSwitchOnItPrintsTimedColouredLines)
{
    Logger::_showDebug = true;
    Logger::LogHead("Net", "up");
    Logger::LogError("down");
    Logger::LogFormat("{0} ms", {42});
    Logger::Log("{braces} kept");
    // The time is on the 24-hour clock, 13:05:09, where BDebug shows 01:05:09. Only LogFormat
    // reads placeholders; Log passes braces through as they are, so arbitrary text cannot raise a
    // format error.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{" 13:05:09 -- [Net]  up", " 13:05:09 -- <color=#FF0000>down</color>",
                                        " 13:05:09 -- 42 ms", " 13:05:09 -- {braces} kept"}));
    EXPECT_NE(world.Find("[Logger]"), nullptr) << "printing fetches (makes) the logger's scene object";
}

TEST_F(LoggerTest, CreationWithTheSwitchOnSetsTheFilterFromTheFirstLevelFlag)
{
    Logger::_showDebug = true;
    // Inactive at first, so that the level flag can be changed before the creation step reads it.
    // On an active object the assignment below would come too late.
    auto& go = world.CreateGameObject({.name = "logger", .active = false});
    Logger& logger = go.AddComponent<Logger>();
    logger.LogTypeLog = false;
    go.SetActive(true);  // the creation step runs when the object first becomes active
    // With the plain log level switched off, the filter moves up to Warning.
    EXPECT_EQ(LogConsole::Global().FilterLevel(), LogType::Warning);
    EXPECT_FALSE(Logger::Silenced());
}

}  // namespace
