/*
 * Runs a World through its frame phases by hand and compares the callbacks that components write
 * into a log with the exact list expected, so order counts as much as presence. Recorder carries
 * hooks such as onUpdate and onDestroy, through which a test changes the world in the middle of a
 * walk; the smaller local components override one or two callbacks to show which walks a class
 * takes part in. Tick runs a full frame, while UpdatesOfAFrame runs a shorter one and keeps just
 * the Update labels. Creating, enabling and destroying objects also writes to the log, so tests
 * clear it before the stretch they compare.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Recorder.h"

namespace dm::engine::scene
{
namespace
{

using testing::Recorder;
using Log = std::vector<std::string>;

// The part of a frame the scene runs, in the loop's order.
void Tick(World& world, int fixedSteps = 1)
{
    // Starts come first, so a component made since the last frame has had its Start before its
    // first FixedUpdate or Update.
    world.RunStarts();
    // With 0 steps the frame has no FixedUpdate at all, which keeps the expected logs short where
    // fixed steps don't matter.
    for (int i = 0; i < fixedSteps; ++i)
    {
        world.RunFixedUpdate();
    }
    world.RunUpdate();
    world.RunLateUpdate();
    // The flush comes last, so an object passed to Destroy during the frame still gets the rest of
    // that frame's callbacks.
    world.FlushDestroyed();
}

TEST(World, RunsCallbacksInLifecycleOrder)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& go = world.CreateGameObject({.name = "A"});
    go.AddComponent<Recorder>(log, "a");
    go.AddComponent<Recorder>(log, "b");
    // Awake and OnEnable run inside AddComponent itself: a has had both before b exists. Start is
    // not among them, as it waits for RunStarts.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    log.clear();
    Tick(world, 2);
    // A phase visits every component before the next phase begins, and two fixed steps are two
    // whole walks: a, b, a, b rather than a, a, b, b.
    EXPECT_EQ(log, (Log{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate",
                        "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    log.clear();
    world.Destroy(go);
    // Destroy just queues the object; no callback runs until the flush.
    EXPECT_TRUE(log.empty());
    world.FlushDestroyed();
    // At the flush the whole object is disabled before anything in it is destroyed, so b is
    // already disabled when a.OnDestroy runs.
    EXPECT_EQ(log, (Log{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST(World, InactiveObjectAwakesOnlyWhenFirstActivated)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& parent = world.CreateGameObject({.name = "P", .active = false});
    // The child's own flag is on; it is inactive through its parent alone, so its callbacks depend
    // on the whole chain above it.
    GameObject& child = world.CreateGameObject({.name = "C", .parent = &parent.GetTransform()});
    child.AddComponent<Recorder>(log, "c");
    Tick(world);
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    // Activating the parent reaches down to the child's component and runs the Awake held back
    // since AddComponent.
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake is not repeated on the second activation; only the OnDisable and OnEnable pair follows
    // the switch.
    EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnEnable"}));
    log.clear();
    Tick(world, 0);
    // No frame has run since the activation, so Start is still due, and turning the parent off and
    // on in between neither lost nor doubled it.
    EXPECT_EQ(log, (Log{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(World, DisabledComponentGetsNoFrameCallbacksAndStartsWhenEnabled)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& go = world.CreateGameObject();
    auto& r = go.AddComponent<Recorder>(log, "r");
    r.SetEnabled(false);
    // Drops the Awake, OnEnable and OnDisable that adding and then disabling have already logged.
    log.clear();
    Tick(world, 1);
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    Tick(world, 0);
    // The frame that ran while r was disabled did not use up its Start; it comes in the first
    // frame after enabling, ahead of Update.
    EXPECT_EQ(log, (Log{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(World, ComponentAddedDuringAWalkFirstTicksNextFrame)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& go = world.CreateGameObject();
    auto& spawner = go.AddComponent<Recorder>(log, "s");
    // Without this flag s would add another component in each Update, and the second frame would
    // log more than n.
    bool added = false;
    spawner.onUpdate = [&](Recorder& self)
    {
        if (!added)
        {
            added = true;
            self.GetGameObject().AddComponent<Recorder>(log, "n");
        }
    };
    Tick(world, 0);
    // n is awake and enabled at once, in the middle of the walk, yet gets neither Update nor
    // LateUpdate in this frame because its Start has not run.
    EXPECT_EQ(log,
              (Log{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    log.clear();
    Tick(world, 0);
    // One frame later n has its Start and then follows s in both walks, the order in which they
    // were created.
    EXPECT_EQ(log, (Log{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST(World, DestroyWaitsForTheEndOfTheFrameWhileDestroyImmediateDoesNot)
{
    struct Case
    {
        bool immediate;
        bool aliveAfterCall;
        Log laterCallbacks;  // what the doomed component still gets in the same frame
    };
    for (const Case& c :
         {Case{false, true, {"v.LateUpdate", "v.OnDisable", "v.OnDestroy"}}, Case{true, false, {}}})
    {
        Log log;  // outlives the world, whose destruction still reports
        World world;
        GameObject& killer = world.CreateGameObject({.name = "K"});
        GameObject& victim = world.CreateGameObject({.name = "V"});
        GameObject& child = world.CreateGameObject({.name = "VC", .parent = &victim.GetTransform()});
        auto& k = killer.AddComponent<Recorder>(log, "k");
        victim.AddComponent<Recorder>(log, "v");
        Ref<GameObject> victimRef = &victim;
        Ref<GameObject> childRef = &child;
        // The victim has to be started before the frame under test, since an unstarted component
        // would get no LateUpdate and the deferred case could not show one. The clear then removes
        // the setup callbacks.
        world.RunStarts();
        log.clear();

        k.onUpdate = [&](Recorder&)
        {
            if (c.immediate)
            {
                world.DestroyImmediate(victim);
                log.push_back("--");
            }
            else
            {
                world.Destroy(victim);
            }
        };
        world.RunUpdate();
        // Refs turn false as soon as their object is gone: still true after Destroy, already false
        // after DestroyImmediate.
        EXPECT_EQ(bool(victimRef), c.aliveAfterCall) << c.immediate;
        // The child was never named in the call; it shares the fate and the timing of its parent.
        EXPECT_EQ(bool(childRef), c.aliveAfterCall) << c.immediate;
        // Removes what the Update walk logged, including v's OnDisable and OnDestroy in the
        // immediate case, so that only callbacks after the walk are compared.
        log.clear();
        world.RunLateUpdate();
        world.FlushDestroyed();
        Log expected = c.laterCallbacks;
        // The killer was created before the victim, so its LateUpdate comes first. In the deferred
        // case the full list is k.LateUpdate, v.LateUpdate, v.OnDisable, v.OnDestroy.
        expected.insert(expected.begin(), "k.LateUpdate");
        if (c.immediate)
        {
            expected = {"k.LateUpdate"};
        }
        EXPECT_EQ(log, expected) << c.immediate;
        EXPECT_TRUE(victimRef.IsDestroyed());
        EXPECT_TRUE(childRef.IsDestroyed());
        EXPECT_EQ(world.Find("V"), nullptr);
    }
}

TEST(World, ComponentMayDestroyItselfImmediatelyFromItsOwnUpdate)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& go = world.CreateGameObject();
    auto& r = go.AddComponent<Recorder>(log, "r");
    auto& other = go.AddComponent<Recorder>(log, "o");
    // The component is destroyed while its own Update is still running, so the walk has to cope
    // with its current entry vanishing and still go on to the next.
    r.onUpdate = [&](Recorder& self) { world.DestroyImmediate(self); };
    Ref<Recorder> ref = &r;
    world.RunStarts();
    log.clear();
    world.RunUpdate();
    // r's teardown is logged between the two Updates, and o is neither skipped nor called twice.
    EXPECT_EQ(log, (Log{"r.Update", "r.OnDisable", "r.OnDestroy", "o.Update"}));
    EXPECT_TRUE(ref.IsDestroyed());
    // The lookup by type now passes over r and finds the second Recorder, without waiting for a
    // flush.
    EXPECT_EQ(go.GetComponent<Recorder>(), &other);
    EXPECT_EQ(world.ComponentCount(), 1u);
}

TEST(World, StaleHandleOfAReusedSlotIsRefused)
{
    World world;
    GameObject& first = world.CreateGameObject({.name = "first"});
    Ref<GameObject> stale = &first;
    // Copied out before the destroy, so the later checks need not touch the old object.
    ObjectId oldId = first.Id();
    world.DestroyImmediate(first);
    GameObject& second = world.CreateGameObject({.name = "second"});
    // This has to hold for the next check to mean anything: with equal indices, something other
    // than the index must tell the two ids apart.
    EXPECT_EQ(second.Id().index, oldId.index);  // the slot is reused...
    EXPECT_EQ(world.Resolve(oldId), nullptr);   // ...but the old handle does not reach the new object
    EXPECT_TRUE(stale.IsDestroyed());
    // A default id resolves to nothing, and an empty Ref reports itself destroyed just as a stale
    // one does.
    EXPECT_EQ(world.Resolve(ObjectId{}), nullptr);
    EXPECT_TRUE(Ref<GameObject>{}.IsDestroyed());
}

TEST(World, OnDestroyMayDestroyMoreInTheSameFlush)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& a = world.CreateGameObject({.name = "A"});
    GameObject& b = world.CreateGameObject({.name = "B"});
    auto& ra = a.AddComponent<Recorder>(log, "a");
    b.AddComponent<Recorder>(log, "b");
    Ref<GameObject> refB = &b;
    // The hook runs inside FlushDestroyed, so b joins the queue while the queue is being worked
    // through.
    ra.onDestroy = [&](Recorder&)
    {
        world.Destroy(b);
        world.Destroy(b);  // twice is harmless
    };
    world.Destroy(a);
    world.FlushDestroyed();
    // One flush is enough: b is gone without a second call, and the count below shows that the
    // double request left nothing queued.
    EXPECT_TRUE(refB.IsDestroyed());
    EXPECT_EQ(world.PendingDestroyCount(), 0u);
}

TEST(World, FindsActiveObjectsByNameAndByPathFromARoot)
{
    World world;
    GameObject& level = world.CreateGameObject({.name = "Level"});
    GameObject& floor = world.CreateGameObject({.name = "Floor", .parent = &level.GetTransform()});
    GameObject& tile = world.CreateGameObject({.name = "Tile", .parent = &floor.GetTransform()});
    GameObject& hidden =
        world.CreateGameObject({.name = "Hidden", .parent = &level.GetTransform(), .active = false});
    struct Case
    {
        const char* query;
        GameObject* expected;
    };
    // A bare name matches at any depth, so "Tile" is found two levels down. A query with a slash
    // is a path that starts at a root, with or without a leading slash: "Level/Floor/Tile"
    // matches, but "Floor/Tile" doesn't because Floor has a parent. Inactive objects are not found
    // either way.
    for (const Case& c :
         {Case{"Level", &level}, Case{"Tile", &tile}, Case{"Level/Floor/Tile", &tile},
          Case{"/Level/Floor", &floor}, Case{"Level/Nope", nullptr}, Case{"Floor/Tile", nullptr},
          Case{"Hidden", nullptr}, Case{"Level/Hidden", nullptr}, Case{"Nope", nullptr}})
    {
        EXPECT_EQ(world.Find(c.query), c.expected) << c.query;
    }
    EXPECT_EQ(level.GetTransform().Find("Hidden"),
              &hidden.GetTransform());  // a transform finds inactive ones
}

TEST(World, DontDestroyOnLoadObjectsSurviveUnloadingTheirScene)
{
    World world;
    int level = world.CreateScene("Level");
    // Objects made without a parent go into the active scene, so Level must be active before the
    // three objects are created.
    ASSERT_TRUE(world.SetActiveScene(level));
    GameObject& keeper = world.CreateGameObject({.name = "Keeper"});
    GameObject& child = world.CreateGameObject({.name = "Child", .parent = &keeper.GetTransform()});
    GameObject& doomed = world.CreateGameObject({.name = "Doomed"});
    Ref<GameObject> keeperRef = &keeper;
    Ref<GameObject> doomedRef = &doomed;
    world.DontDestroyOnLoad(child);  // moves its root
    ASSERT_TRUE(world.UnloadScene(level));
    EXPECT_TRUE(doomedRef.IsDestroyed());
    // An ASSERT rather than an EXPECT, because the lines below use keeper and child directly and
    // must not run if they are gone.
    ASSERT_FALSE(keeperRef.IsDestroyed());
    EXPECT_EQ(world.FindScene(keeper.SceneHandle())->name, World::kDontDestroyOnLoadScene);
    EXPECT_EQ(world.Find("Keeper/Child"), &child);
    // The scene that holds the surviving objects refuses to be unloaded.
    EXPECT_FALSE(world.UnloadScene(keeper.SceneHandle()));
    EXPECT_EQ(world.FindScene("Level"), nullptr);
}

TEST(World, FindsComponentsOfATypeInCreationOrder)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& a = world.CreateGameObject();
    GameObject& b = world.CreateGameObject({.active = false});
    auto& ra = a.AddComponent<Recorder>(log, "a");
    auto& rb = b.AddComponent<Recorder>(log, "b");
    auto& ra2 = a.AddComponent<Recorder>(log, "a2");
    // The default search leaves out rb, whose object is inactive; passing true includes it.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&ra, &ra2}));
    // The order is that of creation across the whole world, not object by object: rb on b stands
    // between ra and ra2, which are both on a.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&ra, &rb, &ra2}));
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &ra);
}

// Frame callbacks declared in different ways, for the per-frame walks.
class PlainComponent : public Component
{
};

// Overrides Update and no other frame callback, so it belongs to the update walk alone. It logs no
// Awake or Start, which keeps the expected lists short.
class UpdateOnly : public Component
{
public:
    UpdateOnly(Log& log, std::string label) : log_(log), label_(std::move(label)) {}
    void Update() override { log_.push_back(label_ + ".Update"); }

protected:
    // Held by reference, so the log must be declared before the world that owns the component.
    Log& log_;
    std::string label_;
};

// A private override below a class that has the other callback.
class UpdateAndLate : public UpdateOnly
{
public:
    using UpdateOnly::UpdateOnly;

private:
    // Being private does not keep this override out of the late walk: the call goes through the
    // virtual function of the base, and the static_assert below checks that WalksOf counts it.
    void LateUpdate() override { log_.push_back(label_ + ".LateUpdate"); }
};

// Inherits every override of its base.
class DerivedRecorder : public Recorder
{
public:
    using Recorder::Recorder;
};

// WalksOf works out at compile time, as a set of bits, which walks a class needs. A class that
// overrides nothing gets 0, and overrides inherited from a base count as the class's own.
static_assert(Component::WalksOf<PlainComponent>() == 0);
static_assert(Component::WalksOf<UpdateOnly>() == Component::kUpdateWalk);
static_assert(Component::WalksOf<UpdateAndLate>() == (Component::kUpdateWalk | Component::kLateUpdateWalk));
static_assert(Component::WalksOf<Recorder>() == Component::kEveryWalk);
static_assert(Component::WalksOf<DerivedRecorder>() == Component::kEveryWalk);

TEST(World, FrameWalksReachEveryOverrideInCreationOrderAcrossDestroysAndAttaches)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& go = world.CreateGameObject();
    go.AddComponent<PlainComponent>();
    go.AddComponent<UpdateOnly>(log, "u");
    auto& doomed = go.AddComponent<UpdateAndLate>(log, "d");
    go.AddComponent<DerivedRecorder>(log, "r");
    go.Attach(std::make_unique<UpdateAndLate>(log, "a"));  // class unknown to the world: every walk
    go.AddComponent<UpdateAndLate>(log, "l");
    log.clear();
    Tick(world);
    // The plain component leaves no trace, and the others keep creation order in each walk they
    // share. The attached a stands between r and l, although it came in by another route.
    EXPECT_EQ(log, (Log{"r.Start", "r.FixedUpdate", "u.Update", "d.Update", "r.Update", "a.Update",
                        "l.Update", "d.LateUpdate", "r.LateUpdate", "a.LateUpdate", "l.LateUpdate"}));

    world.Destroy(doomed);
    // This frame still updates doomed and removes it in its flush; its log is thrown away, so the
    // next frame is the first one without d.
    Tick(world);
    log.clear();
    go.AddComponent<UpdateOnly>(log, "n");
    Tick(world);
    // The gap left by d closes without disturbing the rest, and n takes its place at the end of
    // the update walk.
    EXPECT_EQ(log, (Log{"r.FixedUpdate", "u.Update", "r.Update", "a.Update", "l.Update", "n.Update",
                        "r.LateUpdate", "a.LateUpdate", "l.LateUpdate"}));
    // Seven components were added and d was destroyed, which leaves the plain one, u, r, a, l and
    // n.
    EXPECT_EQ(world.ComponentCount(), 6u);
}

// Runs `act` in the first Update `part` gets from now on.
void OnceInUpdate(Recorder& part, std::function<void()> act)
{
    // The flag lives inside the closure, so the lambda has to be mutable. It is set before act
    // runs, so the action counts as done even while it is still changing the world.
    part.onUpdate = [ran = false, act = std::move(act)](Recorder&) mutable
    {
        if (!ran)
        {
            ran = true;
            act();
        }
    };
}

// The labels whose Update ran in one frame's starts, update walk and destroys, in order.
Log UpdatesOfAFrame(World& world, Log& log)
{
    log.clear();
    world.RunStarts();
    world.RunUpdate();
    world.FlushDestroyed();
    Log seen;
    for (const std::string& line : log)
    {
        // The dot is part of the test: "b.Update" passes and is cut to "b", while "b.LateUpdate"
        // would not pass. Start and OnEnable lines are dropped here too.
        if (line.ends_with(".Update"))
        {
            seen.push_back(line.substr(0, line.size() - std::string_view(".Update").size()));
        }
    }
    return seen;
}

TEST(World, UpdateWalkSeesComponentsTurnedOnOrOffByAnEarlierUpdate)
{
    // These act from b's Update, when the walk has already gone past a and has yet to reach c and
    // d. A change to a later part therefore shows in the same frame, a change to an earlier one in
    // the next.
    enum class Act
    {
        Disable,
        Enable,
        Deactivate,
        Activate,
        Destroy,
    };
    using Steps = std::vector<std::pair<Act, std::size_t>>;  // on parts a, b, c, d: 0 to 3
    struct Case
    {
        const char* name;
        Steps before;  // after every part has started
        Steps during;  // in b's Update
        Log frame;     // the Updates of the frame in which `during` runs
        Log next;      // and of the frame after
    };
    const Log all = {"a", "b", "c", "d"};
    // Take "one before and one after enabled again": a and d start the frame disabled and b
    // enables both. The walk is past a but not d, so the frame gives b, c, d and the next one a,
    // b, c, d.
    const std::vector<Case> cases = {
        {"a later one disabled", {}, {{Act::Disable, 2}}, {"a", "b", "d"}, {"a", "b", "d"}},
        {"a later one enabled again", {{Act::Disable, 2}}, {{Act::Enable, 2}}, all, all},
        {"an earlier one enabled again", {{Act::Disable, 0}}, {{Act::Enable, 0}}, {"b", "c", "d"}, all},
        {"one before and one after enabled again",
         {{Act::Disable, 0}, {Act::Disable, 3}},
         {{Act::Enable, 0}, {Act::Enable, 3}},
         {"b", "c", "d"},
         all},
        {"a later one disabled and enabled again", {}, {{Act::Disable, 2}, {Act::Enable, 2}}, all, all},
        {"a later object deactivated and activated again",
         {},
         {{Act::Deactivate, 3}, {Act::Activate, 3}},
         all,
         all},
        {"b itself disabled and enabled again", {}, {{Act::Disable, 1}, {Act::Enable, 1}}, all, all},
        {"b destroys a later one", {}, {{Act::Destroy, 2}}, {"a", "b", "d"}, {"a", "b", "d"}},
    };
    for (const Case& test : cases)
    {
        Log log;  // outlives the world, whose destruction still reports
        World world;
        std::vector<Recorder*> parts;
        for (const char* label : {"a", "b", "c", "d"})
        {
            // Every part gets an object of its own, so deactivating one object silences one part.
            parts.push_back(&world.CreateGameObject().AddComponent<Recorder>(log, label));
        }
        auto run = [&](const Steps& steps)
        {
            for (const auto& [act, i] : steps)
            {
                Recorder& part = *parts[i];
                switch (act)
                {
                    case Act::Disable:
                        part.SetEnabled(false);
                        break;
                    case Act::Enable:
                        part.SetEnabled(true);
                        break;
                    case Act::Deactivate:
                        part.GetGameObject().SetActive(false);
                        break;
                    case Act::Activate:
                        part.GetGameObject().SetActive(true);
                        break;
                    case Act::Destroy:
                        // The pointer in parts is stale from here on, so no later step of a case
                        // may use that part; in the table, Destroy is the last step of its case.
                        world.DestroyImmediate(part);
                        break;
                }
            }
        };
        // Gives every part its Start. A part still waiting for it would miss the Update even when
        // enabled ahead of the walk, and the cases would then test something else.
        Tick(world);
        run(test.before);
        // Once only, so that the second frame shows the settled state instead of repeating the
        // steps.
        OnceInUpdate(*parts[1], [&] { run(test.during); });
        EXPECT_EQ(UpdatesOfAFrame(world, log), test.frame) << test.name;
        EXPECT_EQ(UpdatesOfAFrame(world, log), test.next) << test.name;
    }
}

// Out of the update walk until it asks to join.
class OnRequest : public UpdateOnly
{
public:
    using UpdateOnRequest = OnRequest;
    using UpdateOnly::UpdateOnly;
    // Lets a test make the request from outside the component, at a moment it chooses.
    void Join() { JoinUpdateWalk(); }
    void Update() override { UpdateOnly::Update(); }
};

class DerivedOnRequest : public OnRequest
{
public:
    using OnRequest::OnRequest;
};

static_assert(Component::WalksOf<OnRequest>() == 0);
// The opt-out does not pass down: DerivedOnRequest inherits the alias, which still names
// OnRequest, and is in the update walk from the start.
static_assert(Component::WalksOf<DerivedOnRequest>() == Component::kUpdateWalk);

TEST(World, ComponentJoiningTheUpdateWalkIsCalledInItsPlaceAsIfItHadAlwaysBeenThere)
{
    // Bits that combine: kEarlier | kLater | kTwice is 1 + 2 + 8 = 11, which makes x and y join
    // and repeats both requests.
    enum Join : unsigned
    {
        kEarlier = 1,  // x, made before b
        kLater = 2,    // y, made after b
        kMade = 4,     // z, made in b's Update
        kTwice = 8,    // each asked twice
    };
    struct Case
    {
        const char* name;
        unsigned before;  // joined once every part has started
        unsigned during;  // joined in b's Update
        Log frame;        // the Updates of the frame in which `during` runs
        Log next;         // and of the frame after
    };
    // A joining component takes the place its creation gave it, not the end of the walk. When x
    // and y join during b's Update, y still lies ahead and runs in that frame, while x is already
    // passed and first appears in the next. Asking twice yields one call per frame, not two.
    const std::vector<Case> cases = {
        {"nothing joins", 0, 0, {"a", "b", "d"}, {"a", "b", "d"}},
        {"both joined before", kEarlier | kLater, 0, {"x", "a", "b", "y", "d"}, {"x", "a", "b", "y", "d"}},
        {"a later one joins", 0, kLater, {"a", "b", "y", "d"}, {"a", "b", "y", "d"}},
        {"an earlier one joins", 0, kEarlier, {"a", "b", "d"}, {"x", "a", "b", "d"}},
        {"both join, each twice",
         0,
         kEarlier | kLater | kTwice,
         {"a", "b", "y", "d"},
         {"x", "a", "b", "y", "d"}},
        {"one made in the walk joins", 0, kMade, {"a", "b", "d"}, {"a", "b", "d", "z"}},
        {"all three join",
         0,
         kEarlier | kLater | kMade,
         {"a", "b", "y", "d"},
         {"x", "a", "b", "y", "d", "z"}},
    };
    for (const Case& test : cases)
    {
        Log log;  // outlives the world, whose destruction still reports
        World world;
        auto& x = world.CreateGameObject().AddComponent<OnRequest>(log, "x");
        world.CreateGameObject().AddComponent<UpdateOnly>(log, "a");
        auto& b = world.CreateGameObject().AddComponent<Recorder>(log, "b");
        auto& y = world.CreateGameObject().AddComponent<OnRequest>(log, "y");
        world.CreateGameObject().AddComponent<UpdateOnly>(log, "d");
        auto join = [&](unsigned which)
        {
            for (int time = 0; time < ((which & kTwice) != 0 ? 2 : 1); ++time)
            {
                if ((which & kEarlier) != 0)
                {
                    x.Join();
                }
                if ((which & kLater) != 0)
                {
                    y.Join();
                }
            }
            if ((which & kMade) != 0)
            {
                // z asks to join right after it is added, before its Start, so its first Update
                // comes in the following frame, behind d.
                world.CreateGameObject().AddComponent<OnRequest>(log, "z").Join();
            }
        };
        // The parts are started here, but x and y stay out of the update walk until they ask, as
        // the "nothing joins" case shows.
        Tick(world);
        join(test.before);
        OnceInUpdate(b, [&] { join(test.during); });
        EXPECT_EQ(UpdatesOfAFrame(world, log), test.frame) << test.name;
        EXPECT_EQ(UpdatesOfAFrame(world, log), test.next) << test.name;
    }
}

TEST(World, ComponentTurnedOffBeforeItsFirstStartWaitsForItInTheWalk)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    auto& a = world.CreateGameObject().AddComponent<UpdateOnly>(log, "a");
    auto& b = world.CreateGameObject().AddComponent<UpdateOnly>(log, "b");
    // Disabled before any RunStarts, so b goes through the first frame with its Start still due.
    b.SetEnabled(false);
    Tick(world);
    EXPECT_EQ(log, (Log{"a.Update"}));
    log.clear();
    // With a switched off through its object and b switched on, b is the only one left to call; it
    // must get its late Start and its Update in this same frame.
    a.GetGameObject().SetActive(false);
    b.SetEnabled(true);
    Tick(world);
    EXPECT_EQ(log, (Log{"b.Update"}));
}

TEST(World, AComponentMadeForAttachGetsEveryCallbackOfItsClass)
{
    struct Case
    {
        // A factory instead of a finished component, because each case has its own log and the
        // component needs that log when it is built.
        std::function<std::unique_ptr<Component>(Log&)> make;
        Log expected;  // one frame after its Start
    };
    const std::vector<Case> cases = {
        {[](Log& log) { return Component::Make<UpdateOnly>(log, "x"); }, {"x.Update"}},
        {[](Log& log) { return Component::Make<UpdateAndLate>(log, "x"); }, {"x.Update", "x.LateUpdate"}},
        {[](Log& log) { return Component::Make<DerivedRecorder>(log, "x"); },
         {"x.FixedUpdate", "x.Update", "x.LateUpdate"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        Log log;  // outlives the world, whose destruction still reports
        World world;
        // Attach receives a plain Component pointer that no longer shows the class, so the
        // callbacks seen below must not depend on the static type at this call.
        world.CreateGameObject().Attach(cases[i].make(log));
        // The first frame takes up Start and the setup callbacks; the second, after the clear,
        // holds nothing but the regular frame callbacks.
        Tick(world);
        log.clear();
        Tick(world);
        EXPECT_EQ(log, cases[i].expected) << i;
    }
}

}  // namespace
}  // namespace dm::engine::scene
