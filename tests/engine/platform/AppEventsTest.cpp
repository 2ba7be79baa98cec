/*
 * Checks that what a host raises on an AppEventSource reaches the handlers game code subscribed
 * through AppEvents, in the order raised, and that the handler list may change while one of its
 * handlers runs.
 */
#include "engine/platform/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::engine::platform
{
namespace
{

TEST(AppEvents, HostRaisedEventsReachSubscribersInOrder)
{
    AppEventSource source;
    AppEvents& events = source;  // what game code holds
    std::vector<std::string> seen;
    events.SubscribeFocus([&](bool has) { seen.push_back(has ? "focus" : "blur"); });
    events.SubscribePause([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    const auto back = events.SubscribeBackKey([&] { seen.push_back("back"); });
    events.SubscribeBackKey([&] { seen.push_back("back 2"); });

    source.RaiseFocus(false);
    source.RaisePause(true);
    source.RaisePause(false);
    source.RaiseFocus(true);
    source.RaiseBackKey();
    // Drops one handler by its id. The next raise therefore adds just "back 2", which makes seven
    // entries in all.
    events.UnsubscribeBackKey(back);
    source.RaiseBackKey();

    EXPECT_EQ(seen,
              (std::vector<std::string>{"blur", "pause", "resume", "focus", "back", "back 2", "back 2"}));
}

TEST(AppEvents, HandlerMayUnsubscribeItselfAndAddOthersWhileRunning)
{
    AppEventSource source;
    int once = 0;
    int added = 0;
    // Declared before the subscription because the handler captures it by reference. It is read
    // when the event is raised, after the id has been assigned.
    AppEvents::Id self = 0;
    self = source.SubscribeBackKey(
        [&]
        {
            ++once;
            source.UnsubscribeBackKey(self);
            source.SubscribeBackKey([&] { ++added; });
        });
    source.RaiseBackKey();  // the handler added now first runs on the next event
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 0);
    source.RaiseBackKey();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace dm::engine::platform
