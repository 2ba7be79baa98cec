#include "net/connection/NetEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Drakmoor2::Network::NetEventManager;

namespace
{

/// Records what reaches it, as "name:payload" or "name".
struct Listener
{
    std::vector<std::string>* log;
    std::string tag;

    void OnParam(const std::any& payload)
    {
        log->push_back(tag + ":" + (payload.has_value() ? std::any_cast<std::string>(payload) : "none"));
    }
    void OnPlain() { log->push_back(tag); }

    NetEventManager::ParamHandler Param()
    {
        return NetEventManager::ParamHandler::Bind<&Listener::OnParam>(this);
    }
    NetEventManager::Handler Plain() { return NetEventManager::Handler::Bind<&Listener::OnPlain>(this); }
};

void SendFromAnotherThread(NetEventManager& events, const std::vector<std::string>& payloads,
                           bool withPayload)
{
    std::thread socket(
        [&]
        {
            for (const std::string& p : payloads)
            {
                if (withPayload)
                {
                    events.Send("Event.Network.ConnectionLost", std::any(p));
                }
                else
                {
                    events.Send(p);
                }
            }
        });
    socket.join();
}

TEST(NetEventManager, MainThreadSendDeliversAtOnceInRegistrationOrder)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    events.Send("Event.Network.ConnectionConnected", std::any(std::string("x")));  // nobody listens yet
    events.Register("Event.Network.ConnectionConnected", a.Param());
    events.Register("Event.Network.ConnectionConnected", b.Param());
    events.Send("Event.Network.ConnectionConnected", std::any(std::string("1")));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(events.QueuedCount(), 0u);
}

TEST(NetEventManager, OtherThreadEventsWaitForTheNextUpdateInOrder)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    events.Register("Event.Network.ConnectionLost", a.Param());
    SendFromAnotherThread(events, {"1", "2", "3"}, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events.QueuedCount(), 3u);
    // A main-thread event overtakes what the socket thread queued earlier.
    events.Send("Event.Network.ConnectionLost", std::any(std::string("main")));
    events.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:main", "a:1", "a:2", "a:3"}));
    events.Update();
    EXPECT_EQ(log.size(), 4u);
}

TEST(NetEventManager, PayloadDecidesWhichListenersHear)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener withArg{&log, "param"};
    Listener noArg{&log, "plain"};
    events.Register("Event.Network.ConnectionLost", withArg.Param());
    events.Register("Event.Network.ConnectionLost", noArg.Plain());
    SendFromAnotherThread(events, {"Event.Network.ConnectionLost"}, false);
    SendFromAnotherThread(events, {"p"}, true);
    events.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "param:p"}));
}

TEST(NetEventManager, UnregisteringTheLastListenerRemovesTheName)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    events.Register("n", a.Plain());
    events.UnRegister("n", a.Plain());  // rebuilt delegate: equal by target and function
    events.UnRegister("n", a.Plain());  // absent: nothing
    events.Send("n");
    EXPECT_TRUE(log.empty());
    events.Register("n", a.Plain());
    events.Send("n");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(NetEventManager, ListenerChangesTakeEffectFromTheNextDelivery)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Listener second{&log, "second"};
    int firstCalls = 0;
    auto first = NetEventManager::Handler::From(&firstCalls,
                                                [&]
                                                {
                                                    ++firstCalls;
                                                    events.Register("n", late.Plain());
                                                    events.UnRegister("n", second.Plain());
                                                });
    events.Register("n", first);
    events.Register("n", second.Plain());
    events.Send("n");
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    log.clear();
    events.UnRegister("n", first);
    events.Send("n");
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(NetEventManager, EventsQueuedDuringUpdateArriveInTheSamePass)
{
    NetEventManager events;
    std::vector<std::string> log;
    Listener tail{&log, "tail"};
    events.Register("tail", tail.Plain());
    auto head = NetEventManager::Handler::From(&log,
                                               [&]
                                               {
                                                   log.push_back("head");
                                                   SendFromAnotherThread(events, {"tail"}, false);
                                               });
    events.Register("head", head);
    SendFromAnotherThread(events, {"head"}, false);
    events.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"head", "tail"}));
}

TEST(NetEventManager, TheFirstUserIsTheMainThread)
{
    NetEventManager::DestroyInstance();
    bool mainOnOther = true;
    std::thread other([&] { mainOnOther = NetEventManager::Instance().IsMainThread(); });
    other.join();
    EXPECT_TRUE(mainOnOther);
    EXPECT_FALSE(NetEventManager::Instance().IsMainThread());
    NetEventManager::DestroyInstance();
    EXPECT_TRUE(NetEventManager::Instance().IsMainThread());
    NetEventManager::DestroyInstance();
}

}  // namespace
