/*
 * Checks in which order and in which step a state runs the hooks of its preparation, cast and
 * recovery. The machine makes the states itself, so Phased reaches the fixture's list through the
 * global gHooks, which SetUp must set before a hook can run. Run stores three lengths in the
 * state, enters it and updates it step by step, and returns what entry and each step added to the
 * list.
 */
#include "battle/entity/ActorStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;

// A fifteenth of a second, rounded up a little, so three steps reach 0.2 and not just short of it.
const Fixed kStep = Fixed::FromFloat(0.06666667f);

std::vector<std::string>* gHooks = nullptr;

class Phased : public GamePlay::StateBase
{
public:
    Fixed p, c, r;
    void OnEnter() override
    {
        // The lengths must be in place before the base entry, because phases of length zero run
        // their hooks during entry, before the first update.
        SetTimer(p, c, r);
        StateBase::OnEnter();
    }

protected:
    void OnPreparationing() override { gHooks->push_back("prep"); }
    void OnCastStart() override
    {
        gHooks->push_back("castStart");
        StateBase::OnCastStart();
    }
    void OnCasting() override { gHooks->push_back("casting"); }
    void OnRecoverStart() override
    {
        gHooks->push_back("recoverStart");
        StateBase::OnRecoverStart();
    }
    void OnRecovering() override { gHooks->push_back("recovering"); }
    void OnRecoverEnd() override { gHooks->push_back("recoverEnd"); }
};

class Other : public GamePlay::StateBase
{
};
class NotAction : public State
{
};

class Phases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHooks = &hooks;
        machine = StateMachine::CreatMachine<GamePlay::ActorStateMachine>();
    }
    void TearDown() override { gHooks = nullptr; }

    // Enters the state with the given lengths and returns the hooks of entry and of each step.
    std::vector<std::vector<std::string>> Run(float p, float c, float r, int steps)
    {
        auto s = machine->GetState<Phased>();
        s->p = Fixed::FromFloat(p);
        s->c = Fixed::FromFloat(c);
        s->r = Fixed::FromFloat(r);
        std::vector<std::vector<std::string>> out;
        machine->EnterState<Phased>();
        out.push_back(hooks);
        for (int i = 0; i < steps; ++i)
        {
            hooks.clear();
            s->OnUpdate(kStep);
            out.push_back(hooks);
        }
        hooks.clear();
        return out;
    }

    std::vector<std::string> hooks;
    std::shared_ptr<GamePlay::ActorStateMachine> machine;
};

TEST_F(Phases, HooksRunAtTheWorkedSteps)
{
    using V = std::vector<std::vector<std::string>>;
    struct Case
    {
        const char* name;
        float p, c, r;
        int steps;
        V expected;
    };
    // In the first case the cast starts in step 3, and that step already counts for it: 0.067 is
    // below 0.1, so casting runs, and step 4 brings 0.133 and ends it. Recovery counts step 4 in
    // the same way and ends in step 5.
    const std::vector<Case> cases = {
        {"0.2 / 0.1 / 0.1", 0.2f, 0.1f, 0.1f, 6,
         V{{},
           {"prep"},
           {"prep"},
           {"castStart", "casting"},
           {"recoverStart", "recovering"},
           {"recoverEnd"},
           {}}},
        {"no lengths", 0, 0, 0, 1, V{{"castStart", "recoverStart", "recoverEnd"}, {}}},
        {"cast only", 0, 0.1f, 0, 2, V{{"castStart"}, {"casting"}, {"recoverStart", "recoverEnd"}}},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        machine->EnterState<Other>();
        EXPECT_EQ(Run(tc.p, tc.c, tc.r, tc.steps), tc.expected);
        EXPECT_FALSE(machine->GetState<Phased>()->isRunning());
    }
}

TEST_F(Phases, StatesAreMadeOnceAndLinkedToTheirMachine)
{
    auto fresh = machine->GetState<Other>();
    EXPECT_TRUE(fresh->isRunning());  // never entered: the cast timer starts at 0.25
    EXPECT_EQ(fresh->castTimer, Fixed::FromFloat(0.25f));
    EXPECT_EQ(machine->GetState<Other>(), fresh);
    EXPECT_EQ(fresh->machine, machine.get());
    machine->EnterState<Other>();
    EXPECT_FALSE(fresh->isRunning());
    auto plain = machine->CreatState<NotAction>();
    EXPECT_NE(plain, nullptr);
}

TEST_F(Phases, ZeroStepCallsTheRunningPhasesHook)
{
    auto s = machine->GetState<Phased>();
    s->p = Fixed::One();
    machine->EnterState<Phased>();
    // No time passes, yet the hook of the current phase runs, so a hook call doesn't mean that the
    // timer moved.
    s->OnUpdate(Fixed::Zero());
    EXPECT_EQ(hooks, (std::vector<std::string>{"prep"}));
    EXPECT_EQ(s->preparationTimer, Fixed::One());
}

}  // namespace
