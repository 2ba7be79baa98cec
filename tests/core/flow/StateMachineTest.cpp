/*
 * Tests a state machine that stores one state object per class name and moves between them by
 * type. EnterState asks the current state through Dispose whether it may be left, then runs its
 * exit and the new state's enter. The sample states write these calls to a shared log, whose exact
 * order the tests compare. Disabling stops changes and empties the table, and enabling starts
 * afresh.
 */
#include "core/flow/StateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

using dm::engine::fixmath::Fixed;

namespace
{
// The machine creates the states itself, by type, so they can't be handed a log; they find the
// current test's one here.
std::vector<std::string>* g_log = nullptr;
}

struct Idle : State
{
    void OnEnter() override { g_log->push_back("Idle enter"); }
    void OnExit() override { g_log->push_back("Idle exit"); }
};
struct Walk : State
{
    void OnEnter() override { g_log->push_back("Walk enter"); }
    void OnExit() override { g_log->push_back("Walk exit"); }
    void OnUpdate(Fixed dt) override { g_log->push_back("Walk step " + std::to_string(dt.ToInt())); }
};
// Overrides only the enter step, so leaving a Sprint logs "Walk exit".
struct Sprint : Walk
{
    void OnEnter() override { g_log->push_back("Sprint enter"); }
};
struct Halt final : State
{
};
// Refuses to be left for Idle.
struct Stuck : State
{
    // Compares the exact class, so a class derived from Idle would not be refused.
    bool Dispose(const std::type_info& target) override { return target != typeid(Idle); }
};
namespace other
{
struct Idle : State
{
};
}  // namespace other

namespace
{

class StateMachineTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log = &log; }
    std::vector<std::string> log;
    std::shared_ptr<StateMachine> machine = StateMachine::CreatMachine<StateMachine>();
};

TEST_F(StateMachineTest, EntersStatesByClassAndRefusesTheCurrentOnesOwnClass)
{
    machine->EnterState<Idle>();
    const auto idle = machine->GetState<Idle>();
    EXPECT_EQ(machine->CurrentState(), idle);
    // The first state had nothing before it.
    EXPECT_EQ(machine->LastState(), nullptr);

    machine->EnterState<Idle>();  // refused: no exit, no enter
    machine->EnterState<Walk>();
    machine->EnterState<Idle>();
    EXPECT_EQ(machine->GetState<Idle>(), idle) << "the stored state is reused";
    EXPECT_EQ(machine->LastState(), machine->GetState<Walk>());
    EXPECT_EQ(log,
              (std::vector<std::string>{"Idle enter", "Idle exit", "Walk enter", "Walk exit", "Idle enter"}));
}

TEST_F(StateMachineTest, TheCurrentStateMayVetoAChange)
{
    machine->EnterState<Stuck>();
    // Asks without changing anything; the EnterState that follows is then ignored quietly, without
    // an exception.
    EXPECT_FALSE(machine->CanDisposeState<Idle>());
    machine->EnterState<Idle>();
    EXPECT_TRUE(machine->InState<Stuck>());
    machine->EnterState<Walk>();
    EXPECT_TRUE(machine->InState<Walk>());
}

TEST_F(StateMachineTest, BreakStateLeavesOnlyAMatchingCurrentState)
{
    machine->EnterState<Sprint>();
    EXPECT_TRUE(machine->InState<Walk>()) << "a base class of the current state matches";
    machine->BreakState<Idle>();
    EXPECT_TRUE(machine->InState<Sprint>());
    // The current state is a Sprint, which counts as a Walk, so it is left and becomes the last
    // state.
    machine->BreakState<Walk>();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprint>(machine->LastState()));
    // With no current state, nobody can object.
    EXPECT_TRUE(machine->CanDisposeState<Sprint>());
}

TEST_F(StateMachineTest, InStateAnswersForExactFinalAndBaseClasses)
{
    EXPECT_FALSE(machine->InState<Halt>()) << "no current state";
    machine->EnterState<Halt>();
    EXPECT_TRUE(machine->InState<Halt>());
    EXPECT_TRUE(machine->InState<State>());
    EXPECT_FALSE(machine->InState<Walk>());
    machine->EnterState<Sprint>();
    EXPECT_FALSE(machine->InState<Halt>());
    EXPECT_TRUE(machine->InState<Walk>());
    EXPECT_EQ(machine->GetState<Halt>(), machine->LastState()) << "the exact class is cast without a search";
}

TEST_F(StateMachineTest, StepsTheCurrentStateOnlyWhileEnabled)
{
    int own = 0;
    // The listener counts the OnUpdate calls reaching the machine itself, apart from the current
    // state's steps.
    machine->AddOnUpdate(State::UpdateListener::From(&own, [&own](Fixed) { ++own; }));
    machine->EnterState<Walk>();
    machine->OnUpdate(Fixed::FromInt(2));
    machine->Disabled();
    machine->OnUpdate(Fixed::FromInt(3));
    machine->EnterState<Idle>();
    // Both updates reach the listener, also the one made while disabled, but only the first
    // reaches Walk. The EnterState while disabled has left no trace in the log.
    EXPECT_EQ(own, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"Walk enter", "Walk step 2"}));
    EXPECT_TRUE(machine->InState<Walk>()) << "disabling exits nothing";
    EXPECT_THROW(machine->GetState<Walk>(), std::logic_error);
    machine->Enable();
    EXPECT_EQ(machine->GetState<Walk>(), nullptr) << "enabling starts with an empty table";
}

TEST_F(StateMachineTest, CreatStateReplacesTheStoredObjectButNotTheCurrentOne)
{
    machine->EnterState<Idle>();
    const auto entered = machine->GetState<Idle>();
    const auto fresh = machine->CreatState<Idle>();
    EXPECT_NE(fresh, entered);
    EXPECT_EQ(machine->GetState<Idle>(), fresh);
    // The machine goes on with the object it entered; the fresh one is only what the table now
    // holds.
    EXPECT_EQ(machine->CurrentState(), entered);
}

// Entries found before are found again as the table holds them now, in this machine's table only.
TEST_F(StateMachineTest, AStateFoundAgainIsTheOneItsOwnTableHoldsNow)
{
    const auto idle = machine->CreatState<Idle>();
    const auto walk = machine->CreatState<Walk>();
    // These lookups come before the copy, so a result remembered from them would show as stale in
    // the checks below.
    EXPECT_EQ(machine->GetState<Idle>(), idle);
    EXPECT_EQ(machine->GetState<Walk>(), walk);
    // The copy has a table of its own, but its entries point to the same state objects: Walk stays
    // identical in both, while replacing Idle affects the copy alone.
    StateMachine copy = *machine;
    const auto replaced = copy.CreatState<Idle>();
    EXPECT_EQ(copy.GetState<Idle>(), replaced);
    EXPECT_EQ(machine->GetState<Idle>(), idle);
    EXPECT_EQ(copy.GetState<Walk>(), walk);
    // Empties the copy's table; the original still finds its Walk.
    copy.Disabled();
    copy.Enable();
    EXPECT_EQ(copy.GetState<Idle>(), nullptr);
    EXPECT_EQ(machine->GetState<Walk>(), walk);
}

TEST_F(StateMachineTest, BadRequestsFailBeforeAnythingChanges)
{
    EXPECT_THROW(machine->EnterState(nullptr), std::invalid_argument);
    // Two classes of one short name share an entry; asking for the other one is a conversion error.
    machine->CreatState<other::Idle>();
    EXPECT_THROW(machine->GetState<Idle>(), std::bad_cast);
    // A machine made this way starts disabled, unlike the one from CreatMachine, so the state
    // passed in is not entered and "Idle enter" is not logged.
    StateMachine disabled;
    disabled.EnterState(std::make_shared<Idle>());
    EXPECT_EQ(disabled.CurrentState(), nullptr);
    EXPECT_TRUE(log.empty());
}

}  // namespace
