/*
 * Switches between states and steps the current one. A change must pass CanDisposeState, then the
 * old state is exited and recorded before the new one is entered. Lookups by name go through
 * Table, which needs Enable to have run.
 */
#include "core/flow/StateMachine.h"

void StateMachine::Enable()
{
    isEnabled = true;
    states.emplace();
}

void StateMachine::Disabled()
{
    isEnabled = false;
    states.reset();
}

void StateMachine::OnUpdate(dm::engine::fixmath::Fixed deltaTime)
{
    State::OnUpdate(deltaTime);
    if (isEnabled && currentState)
    {
        // Read after the machine's own callbacks, so a state they entered gets this same time
        // step.
        currentState->OnUpdate(deltaTime);
    }
}

void StateMachine::EnterState(std::shared_ptr<IState> state)
{
    if (!isEnabled)
    {
        return;
    }
    if (!state)
    {
        throw std::invalid_argument("StateMachine::EnterState: no state");
    }
    if (!CanDisposeState(*state))
    {
        return;
    }
    if (currentState)
    {
        currentState->OnExit();
    }
    // Moved only after OnExit, so that hook still finds the old state as current. With no current
    // state, lastState becomes null.
    lastState = currentState;
    currentState = std::move(state);
    currentState->OnEnter();
}

bool StateMachine::CanDispose(const std::type_info& target)
{
    if (!currentState)
    {
        return true;
    }
    const IState& current = *currentState;
    // Compares exact classes: a state derived from the current one's class passes here and is left
    // to Dispose.
    if (typeid(current) == target)
    {
        return false;
    }
    return currentState->Dispose(target);
}

StateMachine::StateTable& StateMachine::Table()
{
    if (!states)
    {
        throw std::logic_error("StateMachine: the state table exists only while the machine is enabled");
    }
    return *states;
}

std::shared_ptr<IState> StateMachine::FindState(std::string_view shortName)
{
    auto& table = Table();
    const auto it = table.find(shortName);
    return it == table.end() ? nullptr : it->second;
}

void StateMachine::StoreState(std::string_view shortName, std::shared_ptr<IState> state)
{
    auto& table = Table();
    const auto it = table.find(shortName);
    if (it != table.end())
    {
        it->second = std::move(state);
        return;
    }
    table.emplace(std::string(shortName), std::move(state));
}
