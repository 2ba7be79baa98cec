/*
 * Exercises the calls between the host and a loaded lobby module: static calls by name, object
 * creation, the start object's life and callbacks passed across. The fixture loads a signed test
 * module and binds a scene and frame loop to the core's static pointers. What the start object
 * does comes back as strings on the "TestModule.Call" event and is collected in calls. Init only
 * schedules work, so tests of the start object must run frames before looking at the result.
 */
#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/World.h"

#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"
#include "core/pools/SceneWorld.h"

#include "app/host/HotvmMgr.h"
#include "tests/app/host/SignedModule.h"
#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using dm::engine::module::ModuleObject;

// The test module loaded once into this process, on a scene with a frame loop for the host's
// one-frame wait.
class HostFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto loaded = HotvmMgr::LoadModule(dm::tests::SignedTestModule(dm::tests::PublisherKey()));
        ASSERT_TRUE(loaded.module.has_value()) << loaded.error;
        // The core is handed plain pointers to members of this fixture, so TearDown has to clear
        // them before the members are destroyed.
        Quillmere::Core::SceneWorld::Bind(&world_);
        Quillmere::Core::SceneWorld::BindLoop(&loop_.Coroutines(), &loop_.Tweens());
        Quillmere::Core::EventsManager::Subscrib(
            "TestModule.Call",
            Quillmere::Core::EventsManager::EventHandler::Bind<&HostFixture::OnCall>(this));
    }
    void TearDown() override
    {
        // The handler is built again from the same method and object, which is how the event bus
        // is told which subscription to remove.
        Quillmere::Core::EventsManager::UnSubscrib(
            "TestModule.Call",
            Quillmere::Core::EventsManager::EventHandler::Bind<&HostFixture::OnCall>(this));
        // The host's state is static. Without this reset a start object made by one test would
        // still be there in the next, and the test that expects none would fail.
        HotvmMgr::Reset();
        loop_.Coroutines().StopAll();
        Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
        Quillmere::Core::SceneWorld::Bind(nullptr);
        // Environment variables belong to the process, so the refusal set by one test must not
        // stay for the next.
        unsetenv("DM_TEST_MODULE_REFUSE");
    }
    // The cast needs the event data to be exactly a std::string; another type throws
    // std::bad_any_cast.
    void OnCall(Quillmere::Core::EventData& ev) { calls.push_back(std::any_cast<std::string>(ev.data)); }

    // Looks the method up by name and number of arguments, then invokes it without an instance. An
    // unknown class gives an empty result here, and the cases below show the same for a method
    // that is not found.
    static std::any Call(std::string_view className, std::string_view method, std::vector<std::any> args)
    {
        const auto* type = HotvmMgr::appdomain().FindClass(className);
        return type == nullptr
                   ? std::any()
                   : dm::engine::module::ModuleDomain::Invoke(type->Find(method, args.size()), nullptr, args);
    }

    dm::engine::scene::World world_;
    dm::engine::platform::VirtualClock clock_;
    // Built from the world and the clock, so it must be declared after them. Members are destroyed
    // in reverse order, which ends the loop first.
    dm::engine::loop::FrameLoop loop_{world_, clock_};
    std::vector<std::string> calls;
};

TEST_F(HostFixture, ByNameCallsFindOperationsByNameAndArgumentCountAndCheckTypesFirst)
{
    struct Case
    {
        const char* name;
        const char* className;
        const char* method;
        std::vector<std::any> args;
        std::any expected;  // none: nothing ran
    };
    // Add exists with two parameters only, so one or three arguments find nothing and nothing
    // runs. An empty argument stands for the parameter type's empty value: none plus 2 gives 2.
    const std::vector<Case> cases{
        {"matching call", "Test.Calls", "Add", {1, 2}, 3},
        {"one argument short", "Test.Calls", "Add", {1}, {}},
        {"one argument more", "Test.Calls", "Add", {1, 2, 3}, {}},
        {"a none argument passes as the empty value", "Test.Calls", "Add", {std::any(), 2}, 2},
        {"a text parameter", "Test.Calls", "Echo", {std::string("hi")}, std::string("hi")},
        {"an operation without a result", "Test.Calls", "Nothing", {}, {}},
        {"an unknown operation", "Test.Calls", "Subtract", {1, 2}, {}},
        {"an unknown class", "Test.Nothing", "Add", {1, 2}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::any got = Call(c.className, c.method, c.args);
        // Stops the test on a mismatch, since the casts below would throw on an empty result. When
        // none is expected, its type matches neither branch and there is no more to compare.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (c.expected.type() == typeid(int))
        {
            EXPECT_EQ(std::any_cast<int>(got), std::any_cast<int>(c.expected));
        }
        else if (c.expected.type() == typeid(std::string))
        {
            EXPECT_EQ(std::any_cast<std::string>(got), std::any_cast<std::string>(c.expected));
        }
    }
    // Types must match exactly: the text "1" is not parsed, and the double 2.0 is not narrowed to
    // an int.
    for (const std::vector<std::any>& wrong :
         {std::vector<std::any>{std::string("1"), 2}, std::vector<std::any>{1, 2.0}})
    {
        try
        {
            Call("Test.Calls", "Add", wrong);
            ADD_FAILURE() << "no error for an argument of the wrong type";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), "Parameter type mismatch");
        }
    }
    // A string literal is stored in std::any as const char*, which is a different type from
    // std::string.
    EXPECT_THROW(Call("Test.Calls", "Echo", {"a C string, not a text"}), std::invalid_argument);
}

TEST_F(HostFixture, TypedResultsAndTheOneIntStaticCall)
{
    EXPECT_EQ(HotvmMgr::CallCtxInt1<int>("Test.Calls", "Twice", 21), 42);
    // Here an unknown class throws, unlike InvokeStatic, which for a missing method gives the
    // empty value of the result type.
    EXPECT_THROW(HotvmMgr::InvokeCtxInt1("Test.NotLoaded", "Twice", 1), std::out_of_range);
    EXPECT_EQ((HotvmMgr::InvokeStatic<int>("Test.Calls", "Add", 2, 5)), 7);
    EXPECT_EQ(HotvmMgr::InvokeStatic<std::string>("Test.Calls", "Echo", std::string("x")), "x");
    // None reads as false or empty for what can be empty; a result of another type is an invalid cast.
    EXPECT_FALSE(HotvmMgr::InvokeStatic<bool>("Test.Calls", "Nothing"));
    EXPECT_EQ(HotvmMgr::InvokeStatic<std::string>("Test.Calls", "Missing"), "");
    // An int has no empty form to stand for a missing result, so the cast fails instead of giving
    // 0. The int from Add is not converted to float either.
    EXPECT_THROW(HotvmMgr::InvokeStatic<int>("Test.Calls", "Nothing"), std::bad_any_cast);
    EXPECT_THROW(HotvmMgr::InvokeStatic<float>("Test.Calls", "Add", 1, 2), std::bad_any_cast);
}

TEST_F(HostFixture, InstantiateGivesNoneForAnUnknownClassAndTheTypedFormFails)
{
    EXPECT_EQ(HotvmMgr::Instantiate("Test.Unknown"), nullptr);
    EXPECT_NE(HotvmMgr::Instantiate("Test.Record"), nullptr);
    EXPECT_THROW(HotvmMgr::Instantiate<Quillmere::Core::ILObject>("Test.Unknown"), std::invalid_argument);
    // This class is defined by the module but is not an ILObject, so the object can be made and
    // only the conversion fails. An unknown class gives the other exception.
    EXPECT_THROW(HotvmMgr::Instantiate<Quillmere::Core::ILObject>("Quillmere.Core.ILGameStart"),
                 std::bad_cast);
    EXPECT_NE(HotvmMgr::Instantiate<Quillmere::Core::ILObject>("Test.RecordChild"), nullptr);
}

TEST_F(HostFixture, ForwardersDoNothingBeforeTheStartObjectExists)
{
    HotvmMgr::InvokeILGameMethod("OnLoginState");
    HotvmMgr::OnApplicationPause(true);
    EXPECT_FALSE(HotvmMgr::InvokeILGameFunc("GetPurchaseUSDValue", std::string("gold")).has_value());
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostFixture, TheStartObjectIsMadeOneFrameLaterAndTheCompletionComesOnceAfterItsInit)
{
    int completions = 0;
    std::vector<std::string> seenAtCompletion;
    // The completion copies calls at the moment it runs, which proves that the start object's Init
    // had already been reported.
    HotvmMgr::Init(
        [&]
        {
            ++completions;
            seenAtCompletion = calls;
        },
        [](const std::string& why) { ADD_FAILURE() << why; });
    // Nothing exists until a frame has run. Three frames are more than the one-frame wait needs,
    // so a completion that repeated would be counted.
    EXPECT_EQ(HotvmMgr::GameStart(), nullptr);
    EXPECT_TRUE(calls.empty());
    loop_.Frame();
    loop_.Frame();
    loop_.Frame();
    ASSERT_NE(HotvmMgr::GameStart(), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenAtCompletion, std::vector<std::string>{"Init"});

    HotvmMgr::OnApplicationPause(true);
    HotvmMgr::InvokeILGameMethod("EndLoading", std::any());
    bool called = false;
    // The function is wrapped explicitly because std::any stores the exact type; a bare lambda
    // would be held under its own closure type. The earlier call with an empty value is reported
    // as "EndLoading:none".
    HotvmMgr::InvokeILGameMethod("EndLoading", std::any(std::function<void()>([&] { called = true; })));
    EXPECT_TRUE(called);
    EXPECT_EQ(std::any_cast<float>(HotvmMgr::InvokeILGameFunc("GetPurchaseUSDValue", std::string("gold"))),
              4.99f);
    // The start object has neither: the host's calls find nothing to run.
    HotvmMgr::OnQuit();
    HotvmMgr::DisposeGameStart();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "OnApplicationPause:True", "EndLoading:none",
                                               "EndLoading:callback"}));
}

TEST_F(HostFixture, AStartObjectThatCannotStartIsDroppedAndTheFailureSaysWhy)
{
    // Set before Init, because the module's start object reads it while starting. The text comes
    // back unchanged as the failure reason.
    setenv("DM_TEST_MODULE_REFUSE", "configuration damaged: Cfgs/total", 1);
    int completions = 0;
    std::string reason;
    HotvmMgr::Init([&] { ++completions; }, [&](const std::string& why) { reason = why; });
    for (int i = 0; i < 3; ++i)
    {
        loop_.Frame();
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(reason, "configuration damaged: Cfgs/total");
    EXPECT_EQ(HotvmMgr::GameStart(), nullptr);
}

TEST_F(HostFixture, LobbyCallbacksCrossAsPlainFunctionObjects)
{
    // A lobby handler on the string bus hears the event like a core handler.
    HotvmMgr::InvokeStatic<bool>("Test.Calls", "Subscribe");
    int pong = 0;
    // Kept in a variable because the same handler must be passed to UnSubscrib. It writes to the
    // local pong, so it has to be removed before the test returns.
    const auto handler = Quillmere::Core::EventsManager::EventHandler::From(
        this, [&](Quillmere::Core::EventData& ev) { pong = ev.intdata; });
    Quillmere::Core::EventsManager::Subscrib("TestModule.Pong", handler);
    // The module's subscriber answers 41 with 42 on the other event. The result is checked on the
    // next line, so both events are delivered within this call.
    Quillmere::Core::EventsManager::Publish(41, "TestModule.Ping");
    EXPECT_EQ(pong, 42);
    Quillmere::Core::EventsManager::UnSubscrib("TestModule.Pong", handler);

    // A lobby comparison orders core records as it defines.
    using Pairs = std::vector<std::pair<int, int>>;
    const auto sorted =
        HotvmMgr::InvokeStatic<Pairs>("Test.Calls", "SortPairs", Pairs{{1, 5}, {2, 9}, {3, 5}, {4, 1}});
    // Larger second numbers come first. The pairs 1 and 3 both have 5 and stay in their input
    // order.
    EXPECT_EQ(sorted, (Pairs{{2, 9}, {1, 5}, {3, 5}, {4, 1}}));
}

}  // namespace
