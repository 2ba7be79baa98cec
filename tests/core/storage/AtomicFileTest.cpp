#include "core/storage/AtomicFile.h"
#include "core/storage/BackgroundFileWriter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using dm::core::AtomicFile;
using dm::core::BackgroundFileWriter;

class AtomicFileTest : public dm::tests::ScratchFolder
{
};

TEST_F(AtomicFileTest, AWriterKilledBeforeTheRenameLeavesTheOldRecordIntact)
{
    const auto path = Path("setting_main_tb.txt");
    Put(path, "{\"old\":true}");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const std::string next(1 << 16, 'n');
        AtomicFile::Write(path, Bytes(next), AtomicFile::Mode::Replace, [] { ::raise(SIGKILL); });
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(Get(path), "{\"old\":true}");

    EXPECT_TRUE(AtomicFile::Write(path, Bytes("new")).ok);
    EXPECT_EQ(Get(path), "new");
}

TEST_F(AtomicFileTest, KeepExistingNeverTouchesAFileThatIsThere)
{
    const auto path = Path("LOGAPPACTIVEDEVENT.bytes");
    const auto first = AtomicFile::Write(path, Bytes("first"), AtomicFile::Mode::KeepExisting);
    EXPECT_TRUE(first.ok);
    EXPECT_FALSE(first.skipped);
    const auto second = AtomicFile::Write(path, Bytes("second"), AtomicFile::Mode::KeepExisting);
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.skipped);
    EXPECT_EQ(Get(path), "first");
}

TEST_F(AtomicFileTest, FailuresNameThePathAndLeaveNoTemporaryFile)
{
    const auto result = AtomicFile::Write(Path("missing/folder/x.txt"), Bytes("x"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing/folder"), std::string::npos) << result.error;

    std::filesystem::create_directories(Path("target"));
    const auto onFolder = AtomicFile::Write(Path("target"), Bytes("x"));
    EXPECT_FALSE(onFolder.ok);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_))
    {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);  // only the folder itself
}

TEST_F(AtomicFileTest, BackgroundWritesOfOnePathLandInTheOrderAsked)
{
    std::vector<std::function<void()>> handed;
    std::mutex mutex;
    std::vector<std::string> seen;
    {
        BackgroundFileWriter writer(
            [&](std::function<void()> f)
            {
                std::lock_guard lock(mutex);
                handed.push_back(std::move(f));
            });
        const auto path = Path("record.bytes");
        for (int i = 0; i < 50; ++i)
        {
            writer.Write(
                path, Bytes(std::string(static_cast<std::size_t>(50 - i), 'a' + static_cast<char>(i % 26))));
        }
        writer.Write(path, Bytes("last"), AtomicFile::Mode::Replace,
                     [&](const AtomicFile::Result& r) { seen.push_back(r.ok ? "ok" : r.error); });
        writer.Flush();
        EXPECT_EQ(Get(path), "last");
    }
    // Only the write with a completion hands one over, and it runs where the poster puts it.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(seen.empty());
    handed.front()();
    EXPECT_EQ(seen, std::vector<std::string>{"ok"});
}

TEST_F(AtomicFileTest, AFailedBackgroundWriteIsRaisedOnTheMainThread)
{
    std::vector<std::function<void()>> handed;
    {
        BackgroundFileWriter writer([&](std::function<void()> f) { handed.push_back(std::move(f)); });
        writer.Write(Path("no/such/folder/file.bytes"), Bytes("x"));
        writer.Flush();
    }
    ASSERT_EQ(handed.size(), 1u);
    try
    {
        handed.front()();
        FAIL() << "no error raised";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("no/such/folder/file.bytes"), std::string::npos) << e.what();
    }
}

TEST_F(AtomicFileTest, DestroyingTheWriterFinishesEveryQueuedWrite)
{
    {
        BackgroundFileWriter writer;
        for (int i = 0; i < 20; ++i)
        {
            writer.Write(Path("f" + std::to_string(i)), Bytes(std::to_string(i)));
        }
    }
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Get(Path("f" + std::to_string(i))), std::to_string(i));
    }
}
