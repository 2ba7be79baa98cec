// A script's waits on the client's events, driven frame by frame on the virtual clock.
#include "core/events/EventsManager.h"

#include "app/cli/RunCommandScript.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

namespace dm::tests
{
namespace
{

class RunScriptWait : public ShellFixture
{
protected:
    // Runs the script until its end or its failure, the client publishing `atFrame3` (once each) on the
    // third frame and `inPicture` while a picture is taken; the error, empty when it ran to its end.
    std::string Run(const std::string& text, const std::vector<std::string>& atFrame3,
                    const std::string& inPicture = {})
    {
        std::string error;
        auto steps = app::ParseRunScript(text, error);
        EXPECT_TRUE(steps.has_value()) << error;
        if (!steps)
        {
            return error;
        }
        std::ostringstream out;
        app::RunScript script(std::move(*steps), Host(), out);
        // The picture's frame handles a burst of answers, as a loaded host's client does.
        script.picture = [&](const std::string&)
        {
            if (!inPicture.empty())
            {
                Quillmere::Core::EventsManager::Publish(inPicture);
            }
        };
        int frame = 0;
        RunUntil(
            [&]
            {
                if (++frame == 3)
                {
                    for (const std::string& event : atFrame3)
                    {
                        Quillmere::Core::EventsManager::Publish(event);
                    }
                }
                script.Step();
                // A wait fails once its time has passed on the real clock too, as in `drakmoor run`.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return script.Done();
            },
            600.0);
        EXPECT_TRUE(script.Done()) << out.str();
        return script.Failed() ? script.Error() : std::string();
    }
};

// A reconnection's log-in road can be done in the frame of the picture taken between its two waits: the
// second wait counts publishes from the first wait's start (the script's for the first wait), and each
// publish meets one wait only.
TEST_F(RunScriptWait, AWaitCountsPublishesFromThePreviousWaitsStartEachOnce)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
    EXPECT_EQ(Run("wait-event Reconnected 5\npicture reconnecting\nwait-event AllData 5\n", {"Reconnected"},
                  "AllData"),
              "");
    EXPECT_EQ(Run("wait-event Reconnected 0.3\nwait-event Reconnected 0.3\n", {"Reconnected", "Reconnected"}),
              "");
    // Published before the previous wait began: an answer of an earlier exchange.
    EXPECT_EQ(Run("publish AllData\nwait-event Reconnected 0.3\nwait-event AllData 0.3\n", {"Reconnected"}),
              "line 3 (wait-event): AllData was not published in time");
    // One publish, two waits.
    EXPECT_EQ(Run("wait-event Reconnected 0.3\nwait-event Reconnected 0.3\n", {"Reconnected"}),
              "line 2 (wait-event): Reconnected was not published in time");
}

}  // namespace
}  // namespace dm::tests
