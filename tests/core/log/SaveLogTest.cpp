/*
 * Feeds messages straight into a SaveLog component and checks its queue and the bytes it writes. A
 * message is filtered by level, waits in the queue until a file path is set, and leaves once it
 * has been written. Each test has its own world and temporary folder, and the clock is fixed so
 * the time stamps are known.
 */
#include "engine/platform/LogEntry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/log/LocalWallClock.h"
#include "core/log/SaveLog.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using dm::engine::platform::LogType;
using Quillmere::Core::LocalTime;
using Quillmere::Core::LocalWallClock;

LocalTime FixedNow()
{
    return LocalTime{2026, 12, 27, 13, 5, 9, 0};
}

class SaveLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalWallClock::SetSource(&FixedNow);
        // The world owns the component; this pointer is valid only as long as the world is.
        log = &world.CreateGameObject({.name = "log"}).AddComponent<SaveLog>();
    }
    void TearDown() override { LocalWallClock::SetSource(nullptr); }
    std::string Read() const
    {
        // Binary mode keeps the \r\n pairs as written on every platform.
        std::ifstream in(log->file_path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    dm::engine::scene::World world;
    SaveLog* log = nullptr;
    dm::tests::TempFolder folder{"dm_savelog"};
    // Refers into folder, so it has to be declared after it.
    const std::filesystem::path& dir = folder.Root();
};

TEST_F(SaveLogTest, QueuesLinesPerLevelAndWritesThemInOrder)
{
    log->OnReceiveLogMsg("careful", "", LogType::Warning);  // warnings are off by default
    log->OnReceiveLogMsg("broken", "at f()", LogType::Error);
    log->saveStackTrace = true;
    log->OnReceiveLogMsg("boom", "at g()", LogType::Exception);
    EXPECT_EQ(log->Queued(), 2u);

    log->WriteLog();  // no file yet: everything stays queued
    EXPECT_EQ(log->Queued(), 2u);

    log->file_path = dir / "client.log";
    log->WriteLog();
    EXPECT_EQ(log->Queued(), 0u);
    // The first line has no [station] part although saveStackTrace was on by the time of writing:
    // the choice is made when the message is received, not when it is written.
    EXPECT_EQ(Read(),
              "\r\n\n2026-12-27 13:05:09 [MSG]:broken\r\n-[LogType]:error\n"
              "\r\n\n2026-12-27 13:05:09 [MSG]:boom\r\n--[station]:at g()-[LogType]:Exception\n");
    log->ClearFile();
    EXPECT_FALSE(std::filesystem::exists(log->file_path));
    log->ClearFile();  // missing: fine
}

TEST_F(SaveLogTest, AFailedWriteKeepsTheLineQueued)
{
    log->OnReceiveLogMsg("broken", "", LogType::Error);
    // Nothing creates this folder, so the file cannot be opened. The line may leave the queue only
    // after a successful write, otherwise the message would be lost here.
    log->file_path = dir / "missing-folder" / "client.log";
    EXPECT_THROW(log->CheckLogs(), std::runtime_error);
    EXPECT_EQ(log->Queued(), 1u);
}

}  // namespace
