/*
 * Covers the string-keyed event bus, in which a publish fills a pooled EventData record, passes it
 * to the key's handlers in subscription order and then returns it cleaned to the pool. The tests
 * log each call as text and compare the whole sequence, which shows order, repeats and payload at
 * once. Others watch the pool's size to see when a record comes back: after the handlers, after a
 * posted call has run, or not at all when a handler throws.
 */
#include "engine/platform/MainThreadQueue.h"

#include "core/events/EventsManager.h"
#include "core/events/ThreadContextManager.h"
#include "core/pools/ResourceObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Core::TInvokeAttribute;
using Pool = Quillmere::Resource::ObjectPool<EventData>;

// Records what it was called with; handlers built from one Recorder and tag compare equal.
struct Recorder
{
    // Not owned. It points at the fixture's log, so several recorders write into one sequence.
    std::vector<std::string>* log;
    std::string tag;
    // Writes tag, key and number, such as "h:<key>:1". A publish without a number shows 0.
    void On(EventData& ev) { log->push_back(tag + ":" + ev.type + ":" + std::to_string(ev.intdata)); }
    // A separate function although it does the same, because the main-thread marker is set per
    // function. Marking On itself would turn the other tests' direct calls into posted ones.
    void OnMain(EventData& ev) { On(ev); }
    // The handler holds this recorder's address, so the recorder must stay alive and in place
    // while a publish can reach it.
    EventsManager::EventHandler Handler() { return EventsManager::EventHandler::Bind<&Recorder::On>(this); }
};

// Every test publishes keys of its own: the bus is process-wide.
class EventsManagerTest : public ::testing::Test
{
protected:
    // Adds the test's name to the key, so handlers left behind by one test are not called by
    // another.
    std::string Key(const std::string& name) const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + name;
    }
    std::vector<std::string> log;
};

TEST_F(EventsManagerTest, CallsAHandlerSubscribedTwiceTwiceAndOneUnsubscribeRemovesTheLater)
{
    Recorder h{&log, "h"};
    Recorder g{&log, "g"};
    const std::string key = Key("k");
    EventsManager::Subscrib(key, h.Handler());
    EventsManager::Subscrib(key, g.Handler());
    EventsManager::Subscrib(key, h.Handler());
    EventsManager::Publish(1, key);
    // Subscription order is kept and the repeated handler is not merged with the first.
    EXPECT_EQ(log, (std::vector<std::string>{"h:" + key + ":1", "g:" + key + ":1", "h:" + key + ":1"}));

    log.clear();
    EventsManager::UnSubscrib(key, h.Handler());
    EventsManager::Publish(2, key);
    // h still comes before g, so the third subscription was the one removed; removing the first
    // would have left g before h.
    EXPECT_EQ(log, (std::vector<std::string>{"h:" + key + ":2", "g:" + key + ":2"}));
}

TEST_F(EventsManagerTest, ChangesMadeDuringADispatchTakeEffectAtTheNextPublish)
{
    const std::string key = Key("k");
    Recorder late{&log, "late"};
    Recorder added{&log, "added"};
    // Kept in a variable so that the very same handler can be unsubscribed below.
    auto changer = EventsManager::EventHandler::From(this,
                                                     [&](EventData&)
                                                     {
                                                         log.push_back("changer");
                                                         EventsManager::UnSubscrib(key, late.Handler());
                                                         EventsManager::Subscrib(key, added.Handler());
                                                     });
    EventsManager::Subscrib(key, changer);
    EventsManager::Subscrib(key, late.Handler());

    EventsManager::Publish(key);
    // late still runs although it was removed before its turn, and added does not run although it
    // was subscribed: the dispatch works on the handlers as they stood when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"changer", "late:" + key + ":0"}));
    log.clear();
    // Left in place, changer would run again and subscribe added a second time.
    EventsManager::UnSubscrib(key, changer);
    EventsManager::Publish(key);
    EXPECT_EQ(log, (std::vector<std::string>{"added:" + key + ":0"}));
}

TEST_F(EventsManagerTest, ANestedPublishCompletesBeforeTheOuterDispatchGoesOn)
{
    const std::string outer = Key("outer");
    const std::string inner = Key("inner");
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    Recorder i1{&log, "i1"};
    Recorder i2{&log, "i2"};
    EventsManager::Subscrib(outer, a.Handler());
    EventsManager::Subscrib(
        outer, EventsManager::EventHandler::From(this,
                                                 [&](EventData& ev)
                                                 {
                                                     // Publishes from inside a handler. The inner event
                                                     // uses a record of its own, so ev still carries the
                                                     // outer key and data afterwards.
                                                     EventsManager::Publish(7, inner);
                                                     log.push_back("after inner, outer still " + ev.type);
                                                 }));
    EventsManager::Subscrib(outer, b.Handler());
    EventsManager::Subscrib(inner, i1.Handler());
    EventsManager::Subscrib(inner, i2.Handler());

    EventsManager::Publish(1, outer);
    // Both inner handlers come between a and b: the inner publish runs to its end within the outer
    // handler's call.
    EXPECT_EQ(log, (std::vector<std::string>{"a:" + outer + ":1", "i1:" + inner + ":7", "i2:" + inner + ":7",
                                             "after inner, outer still " + outer, "b:" + outer + ":1"}));
}

TEST_F(EventsManagerTest, ReturnsTheRecordCleanedToItsPoolAndReusesIt)
{
    const std::string key = Key("k");
    std::shared_ptr<EventData> seen;
    EventsManager::Subscrib(key, EventsManager::EventHandler::From(this,
                                                                   [&](EventData& ev)
                                                                   {
                                                                       seen = nullptr;
                                                                       (void)ev;
                                                                   }));

    // The test keeps its own pointer to the record, so it can look at the fields after the bus has
    // given it back.
    auto ev = Pool::GetObj();
    ev->type = key;
    ev->intdata = 3;
    ev->datas = {std::any(1), std::any(2), std::any(3), std::any(4)};
    EventsManager::Publish(ev);
    // The handler list has run by now, and the fields filled above are back at their defaults.
    // Without this a later event could carry this one's data.
    EXPECT_TRUE(ev->type.empty());
    EXPECT_EQ(ev->intdata, 0);
    EXPECT_TRUE(ev->datas.empty());
    // Compares pointers, not contents.
    EXPECT_EQ(Pool::GetObj(), ev) << "the next take hands out the same record";

    // Nobody listens: the record still goes back to the pool.
    Pool::Cleanup();
    EventsManager::Publish(Key("nobody"));
    // The pool was emptied just before, so the one record in it can only come from the publish
    // without listeners.
    EXPECT_EQ(Pool::GetSize(), 1);
}

TEST_F(EventsManagerTest, AFailingHandlerEndsTheDispatchAndTheRecordIsDropped)
{
    const std::string key = Key("k");
    Recorder after{&log, "after"};
    EventsManager::Subscrib(key, EventsManager::EventHandler::From(
                                     this, [](EventData&) { throw std::runtime_error("handler failed"); }));
    EventsManager::Subscrib(key, after.Handler());
    // Starts the pool at zero, so that a record returned by the failing publish would be seen
    // below.
    Pool::Cleanup();
    // The exception passes through Publish to the caller. The handler after the failing one is not
    // called, and the size stays 0 because the record skips its return.
    EXPECT_THROW(EventsManager::Publish(key), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Pool::GetSize(), 0);
}

TEST_F(EventsManagerTest, BadInputChangesNothingOrFailsBeforeAnyHandler)
{
    const std::string key = Key("k");
    Recorder h{&log, "h"};
    // Unsubscribing from an unknown key is ignored and, as the next check shows, doesn't create
    // the key.
    EventsManager::UnSubscrib(Key("never"), h.Handler());
    EXPECT_FALSE(EventsManager::HasKey(Key("never")));
    EventsManager::Subscrib(key, {});
    EXPECT_TRUE(EventsManager::HasKey(key)) << "an empty callback still makes the entry";
    EXPECT_EQ(EventsManager::HandlerCount(key), 0u);
    EventsManager::Subscrib(key, h.Handler());
    // A handler for the same function but bound to another object is not equal, so h stays. The
    // temporary recorder is only compared here, not called.
    EventsManager::UnSubscrib(key, Recorder{&log, "other"}.Handler());
    EXPECT_EQ(EventsManager::HandlerCount(key), 1u);

    // The explicit types choose the overload under test: first a null record, then an empty key.
    // Both are refused with an exception.
    EXPECT_THROW(EventsManager::Publish(std::shared_ptr<EventData>{}), std::invalid_argument);
    EXPECT_THROW(EventsManager::Publish(std::string_view{}), std::invalid_argument);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsManagerTest, APayloadOverloadSetsOnlyItsField)
{
    const std::string key = Key("k");
    // Each publish adds one string naming the fields that differ from their defaults, every name
    // followed by a space.
    std::vector<std::string> fields;
    EventsManager::Subscrib(key,
                            EventsManager::EventHandler::From(this,
                                                              [&](EventData& ev)
                                                              {
                                                                  std::string f;
                                                                  f += ev.intdata != 0 ? "int " : "";
                                                                  f += !ev.intdatas.empty() ? "ints " : "";
                                                                  f += ev.longdata != 0 ? "long " : "";
                                                                  f += !ev.longdatas.empty() ? "longs " : "";
                                                                  f += ev.booldata ? "bool " : "";
                                                                  f += !ev.booldatas.empty() ? "bools " : "";
                                                                  f += ev.data.has_value() ? "data " : "";
                                                                  f += !ev.datas.empty() ? "datas " : "";
                                                                  fields.push_back(f);
                                                              }));
    // Each payload is non-zero, true or non-empty, since a default value would look the same as an
    // unset field. The publishes run one after another, so a value left over in a reused record
    // would show up as a second word, such as "data int ".
    EventsManager::Publish(key);
    EventsManager::Publish(key, std::any(std::string("AppStart")));
    EventsManager::Publish(std::int32_t{4}, key);
    EventsManager::Publish(std::vector<std::int32_t>{1, 2}, key);
    EventsManager::Publish(std::int64_t{5}, key);
    EventsManager::Publish(std::vector<std::int64_t>{6}, key);
    EventsManager::Publish(key, std::vector<std::any>{std::any(1)});
    EventsManager::Publish(true, key);
    EventsManager::Publish(std::vector<bool>{true}, key);
    EXPECT_EQ(fields, (std::vector<std::string>{"", "data ", "int ", "ints ", "long ", "longs ", "datas ",
                                                "bool ", "bools "}));
}

TEST_F(EventsManagerTest, AMainThreadMarkerPostsTheHandlerAndKeepsTheRecordUntilItRan)
{
    dm::engine::platform::MainThreadQueue queue;
    // Marked handlers are posted to this queue, so it must be installed before the publish.
    Quillmere::Core::ThreadContextManager::InitThread(&queue);
    const std::string key = Key("k");
    Recorder now{&log, "now"};
    Recorder posted{&log, "posted"};
    // The marker belongs to the function, whatever object it is bound to.
    const auto mainHandler = EventsManager::EventHandler::Bind<&Recorder::OnMain>(&posted);
    EventsManager::SetInvokeMarkers(mainHandler,
                                    {TInvokeAttribute{std::string(TInvokeAttribute::MAIN_THREAD)}});
    EventsManager::Subscrib(key, mainHandler);
    EventsManager::Subscrib(key, now.Handler());

    Pool::Cleanup();
    EventsManager::Publish(9, key);
    // mainHandler was subscribed first but its line is still absent: it waits in the queue, while
    // the unmarked handler has already run within Publish.
    EXPECT_EQ(log, std::vector<std::string>{"now:" + key + ":9"});
    EXPECT_EQ(Pool::GetSize(), 0) << "held for the posted call";
    queue.Drain();
    // The posted call still sees the key and the number 9, which is why the record can't be
    // cleaned when Publish returns.
    EXPECT_EQ(log, (std::vector<std::string>{"now:" + key + ":9", "posted:" + key + ":9"}));
    // With the last posted call done, the record goes back to the pool.
    EXPECT_EQ(Pool::GetSize(), 1);
    // The queue is local to this test, so the context must drop it before it is destroyed.
    Quillmere::Core::ThreadContextManager::InitThread(nullptr);
}

}  // namespace
