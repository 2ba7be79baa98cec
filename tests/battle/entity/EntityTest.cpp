#include "battle/entity/Entity.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/entity/PlayerComponent.h"
#include "battle/entity/TimerMgr.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::Entity;
using GamePlay::IGameobjectHelper;

std::vector<std::string>* gLog = nullptr;

// Records its calls; an optional hook runs inside its step.
template <char Name>
class Probe : public GamePlay::EComponent
{
public:
    std::function<void()> onStep;
    void Reset() override { gLog->push_back(std::string("reset ") + Name); }
    void Dispose() override
    {
        gLog->push_back(std::string("dispose ") + Name);
        EComponent::Dispose();
    }

protected:
    void OnSimulate(Fixed) override
    {
        gLog->push_back(std::string(1, Name));
        if (onStep)
        {
            onStep();
        }
    }
};
using A = Probe<'A'>;
using B = Probe<'B'>;
using C = Probe<'C'>;

class FakeWorld : public GamePlay::IEntityWorld
{
public:
    std::vector<Entity*> entitys;
    void AddEntity(Entity* et) override
    {
        if (std::find(entitys.begin(), entitys.end(), et) == entitys.end())
        {
            entitys.push_back(et);
        }
    }
    void RemoveEntity(Entity* et) override { std::erase(entitys, et); }
};

class TestEntity : public Entity
{
};

class FakeStiff : public GamePlay::IStiffBuff
{
public:
    int steps = 0;
    void Simulate(Fixed) override { ++steps; }
};

class EntityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLog = &log;
        Entity::SetBattleWorld(&world);
        entity.Init();
        // The event hub is the first component; the probes come after it.
        a = IGameobjectHelper::AddBComp<A>(entity);
        b = IGameobjectHelper::AddBComp<B>(entity);
        c = IGameobjectHelper::AddBComp<C>(entity);
    }
    void TearDown() override
    {
        entity.Dispose();
        Entity::SetBattleWorld(nullptr);
        gLog = nullptr;
    }

public:
    std::vector<std::string> log;
    FakeWorld world;
    TestEntity entity;
    std::shared_ptr<A> a;
    std::shared_ptr<B> b;
    std::shared_ptr<C> c;
};

TEST_F(EntityFixture, StepsBackwardsResetsForwardsDisposesBackwards)
{
    entity.Simulate(Fixed::One());
    entity.Reset();
    entity.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A", "reset A", "reset B", "reset C", "dispose C",
                                             "dispose B", "dispose A"}));
    EXPECT_TRUE(world.entitys.empty());
    EXPECT_EQ(entity.eventComp(), nullptr);
    EXPECT_FALSE(a->enabel());
}

TEST_F(EntityFixture, WalkSurvivesComponentsRemovedDuringTheirStep)
{
    struct Case
    {
        const char* name;
        std::function<void(EntityFixture&)> arrange;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"B removes C",
         [](EntityFixture& f) { f.b->onStep = [&f] { IGameobjectHelper::RemoveBComp<C>(f.entity); }; },
         {"C", "B", "A"}},
        {"C removes A and B",
         [](EntityFixture& f)
         {
             f.c->onStep = [&f]
             {
                 IGameobjectHelper::RemoveBComp<A>(f.entity);
                 IGameobjectHelper::RemoveBComp<B>(f.entity);
             };
         },
         {"C"}},
        {"C removes itself",
         [](EntityFixture& f) { f.c->onStep = [&f] { IGameobjectHelper::RemoveBComp<C>(f.entity); }; },
         {"C", "B", "A"}},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        TearDown();
        log.clear();
        SetUp();
        tc.arrange(*this);
        entity.Simulate(Fixed::One());
        EXPECT_EQ(log, tc.expected);
        a->onStep = b->onStep = c->onStep = nullptr;
    }
}

TEST_F(EntityFixture, RemovedComponentKeepsItsStateAndAddMakesANewOne)
{
    IGameobjectHelper::RemoveBComp<B>(entity);
    EXPECT_TRUE(b->enabel());
    EXPECT_EQ(b->go(), &entity);
    auto again = IGameobjectHelper::AddBComp<B>(entity);
    EXPECT_NE(again, b);
    EXPECT_EQ(entity.compList().back(), again);
}

TEST_F(EntityFixture, AddingASecondInstanceOfAClassReturnsTheFirst)
{
    auto other = std::make_shared<A>();
    auto got = IGameobjectHelper::AddBComp(entity, other);
    EXPECT_EQ(got, a);
    EXPECT_EQ(other->go(), nullptr);
    EXPECT_FALSE(other->enabel());
}

TEST_F(EntityFixture, PausedEntityStepsOnlyItsStiffBuffAndInactiveNothing)
{
    FakeStiff stiff;
    entity._stffbuff = &stiff;
    entity.Pause(true);
    EXPECT_EQ(entity.timeScale, Fixed::Zero());
    entity.Simulate(Fixed::One());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stiff.steps, 1);

    entity.Pause(false);
    EXPECT_EQ(entity.timeScale, Fixed::One());
    entity.active(false);
    entity.Simulate(Fixed::One());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stiff.steps, 1);
    entity.active(true);
    entity._stffbuff = nullptr;
}

TEST_F(EntityFixture, DisposeInsideDisposeAndSecondDisposeAreHarmless)
{
    struct Reentrant : GamePlay::EComponent
    {
        Entity* owner = nullptr;
        void Dispose() override
        {
            owner->Dispose();
            EComponent::Dispose();
        }
    };
    auto r = IGameobjectHelper::AddBComp<Reentrant>(entity);
    r->owner = &entity;
    dm::tests::LogCapture capture;
    capture.Expect(dm::engine::platform::LogType::Warning, "already being disposed");
    entity.Dispose();
    EXPECT_TRUE(capture.Contains(dm::engine::platform::LogType::Warning, "already being disposed"));
    entity.Dispose();
    EXPECT_EQ(std::count(log.begin(), log.end(), "dispose A"), 1);
    EXPECT_FALSE(entity.enable);
    // A new life after disposal.
    entity.Init();
    EXPECT_NE(entity.eventComp(), nullptr);
    EXPECT_EQ(world.entitys.size(), 1u);
}

TEST(Entity, SettingTheFixedPositionPutsZToZero)
{
    TestEntity e;
    e.position({1.0f, 2.0f, 0.5f});
    e.TS_Position({Fixed::FromInt(3), Fixed::Half()});
    EXPECT_EQ(e.position().z, 0.0f);
    EXPECT_EQ(e.position().x, 3.0f);
    EXPECT_EQ(e.TS_Position().y, Fixed::Half());
}

TEST(Entity, EventsBeforeInitAndAfterDisposeDoNothing)
{
    TestEntity e;
    int calls = 0;
    auto h = GamePlay::EventMgr::Handler::From(&calls, [&calls](GamePlay::EEventData*) { ++calls; });
    e.Register("k", h);
    e.Send("k", true);
    e.Init();
    e.Register("k", h);
    e.Send("k", true);
    e.Dispose();
    e.Send("k", true);
    EXPECT_EQ(calls, 1);
}

// Components for the walks' judgement: what each class declares decides which walks call it.
class Quiet : public GamePlay::EComponent
{
};
class QuietHeroPart : public GamePlay::PlayerComponent
{
};
class UpdatingHeroPart : public GamePlay::PlayerComponent
{
protected:
    void OnUpdate(Fixed) override { gLog->push_back("update"); }
};
class Updating : public GamePlay::EComponent
{
protected:
    void OnUpdate(Fixed) override { gLog->push_back("update"); }
};
class OwnStep : public GamePlay::EComponent
{
public:
    void Simulate(Fixed) override { gLog->push_back("own step"); }
};
class PrivateCallback : public GamePlay::Component
{
private:
    void OnSimulate(Fixed) override {}
};
class InheritsACallback : public A
{
};

TEST(Entity, WalksCallOnlyTheComponentsWhoseClassDoesSomethingInThem)
{
    using GamePlay::ComponentSteps;
    using GamePlay::IComponent;
    constexpr std::uint8_t kSim = IComponent::kSimulateStep;
    constexpr std::uint8_t kUpd = IComponent::kUpdateStep;
    EXPECT_EQ(ComponentSteps::Of<Quiet>(), 0);
    EXPECT_EQ(ComponentSteps::Of<QuietHeroPart>(), 0);
    EXPECT_EQ(ComponentSteps::Of<GamePlay::EventMgr>(), 0);
    EXPECT_EQ(ComponentSteps::Of<UpdatingHeroPart>(), kUpd);
    EXPECT_EQ(ComponentSteps::Of<Updating>(), kUpd);
    EXPECT_EQ(ComponentSteps::Of<OwnStep>(), kSim);
    EXPECT_EQ(ComponentSteps::Of<PrivateCallback>(), kSim);
    EXPECT_EQ(ComponentSteps::Of<InheritsACallback>(), kSim);
    EXPECT_EQ(ComponentSteps::Of<GamePlay::TimerMgr>(), kSim);

    std::vector<std::string> log;
    gLog = &log;
    FakeWorld world;
    Entity::SetBattleWorld(&world);
    TestEntity e;
    e.Init();
    IGameobjectHelper::AddBComp<A>(e);
    auto quiet = IGameobjectHelper::AddBComp<Quiet>(e);
    IGameobjectHelper::AddBComp<OwnStep>(e);
    IGameobjectHelper::AddBComp<Updating>(e);
    IGameobjectHelper::AddBComp<InheritsACallback>(e);
    // One registered without its class known is walked everywhere.
    const std::shared_ptr<GamePlay::Component> unjudged = std::make_shared<QuietHeroPart>();
    IGameobjectHelper::AddBComp(e, unjudged);
    EXPECT_EQ(quiet->walkSteps(), 0);
    EXPECT_EQ(unjudged->walkSteps(), IComponent::kEverySteps);
    e.Simulate(Fixed::One());
    e.DoUpdate(Fixed::One());
    EXPECT_EQ(log, (std::vector<std::string>{"A", "own step", "A", "update"}));
    e.Dispose();
    Entity::SetBattleWorld(nullptr);
    gLog = nullptr;
}

class QuietMade : public GamePlay::EComponent
{
};
class LoudMade : public QuietMade
{
protected:
    void OnSimulate(Fixed) override { gLog->push_back("loud"); }
};

// A component made outside the registry is judged by its exact class when it is known at the call; the
// event hub made ahead of Init is judged like the one Init makes, in each life.
TEST(Entity, MadeComponentsAreJudgedByTheirExactClass)
{
    using GamePlay::IComponent;
    std::vector<std::string> log;
    gLog = &log;
    FakeWorld world;
    Entity::SetBattleWorld(&world);
    TestEntity e;
    e.PrepareEvents(4);
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        e.Init();
        ASSERT_NE(e.eventComp(), nullptr);
        EXPECT_EQ(e.eventComp()->walkSteps(), 0);
        const auto known = std::make_shared<QuietMade>();
        const std::shared_ptr<QuietMade> subclass = std::make_shared<LoudMade>();
        const std::shared_ptr<GamePlay::Component> hidden = std::make_shared<QuietHeroPart>();
        EXPECT_EQ(IGameobjectHelper::AddBComp(e, known), known);
        EXPECT_EQ(IGameobjectHelper::AddBComp(e, subclass), subclass);
        EXPECT_EQ(IGameobjectHelper::AddBComp(e, hidden), hidden);
        EXPECT_EQ(known->walkSteps(), 0);
        EXPECT_EQ(subclass->walkSteps(), IComponent::kEverySteps);
        EXPECT_EQ(hidden->walkSteps(), IComponent::kEverySteps);
        // Already registered under its class: the stored one answers and the new one is left alone.
        const auto second = std::make_shared<QuietMade>();
        EXPECT_EQ(IGameobjectHelper::AddBComp(e, second), known);
        EXPECT_EQ(second->walkSteps(), IComponent::kEverySteps);
        e.Simulate(Fixed::One());
        EXPECT_EQ(log, std::vector<std::string>{"loud"});
        log.clear();
        e.Dispose();
    }
    Entity::SetBattleWorld(nullptr);
    gLog = nullptr;
}

// A walk is skipped while no listed component takes part in it; each way of adding one, in each life,
// makes the walks find it again.
TEST(Entity, EachWayOfAddingAComponentMakesTheWalksFindIt)
{
    struct Case
    {
        const char* name;
        std::function<void(TestEntity&)> add;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"by its class", [](TestEntity& e) { IGameobjectHelper::AddBComp<OwnStep>(e); }, {"own step"}},
        {"made, its class known",
         [](TestEntity& e) { IGameobjectHelper::AddBComp(e, std::make_shared<Updating>()); },
         {"update"}},
        {"made, its class unknown",
         [](TestEntity& e) {
             IGameobjectHelper::AddBComp(e,
                                         std::shared_ptr<GamePlay::Component>(std::make_shared<LoudMade>()));
         },
         {"loud"}},
    };
    std::vector<std::string> log;
    gLog = &log;
    FakeWorld world;
    Entity::SetBattleWorld(&world);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestEntity e;
        e.PrepareEvents(4);
        for (int life = 0; life < 2; ++life)
        {
            SCOPED_TRACE(life);
            e.Init();
            IGameobjectHelper::AddBComp<Quiet>(e);
            e.Simulate(Fixed::One());
            e.DoUpdate(Fixed::One());
            EXPECT_TRUE(log.empty());
            c.add(e);
            e.Simulate(Fixed::One());
            e.DoUpdate(Fixed::One());
            EXPECT_EQ(log, c.log);
            log.clear();
            e.Dispose();
        }
    }
    Entity::SetBattleWorld(nullptr);
    gLog = nullptr;
}

}  // namespace
