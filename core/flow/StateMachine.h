#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/flow/State.h"
#include "core/pools/ShortTypeName.h"

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

/// A machine with one current state, itself a state. States are stored by their short class name,
/// made on first use and kept for the machine's life; entering a state of the current state's own
/// class is refused, and the current state may veto a change through `Dispose`. Refusals are silent.
/// One thread at a time.
class StateMachine : public State
{
public:
    template <std::derived_from<StateMachine> T>
    static std::shared_ptr<T> CreatMachine()
    {
        auto machine = std::make_shared<T>();
        machine->Enable();
        return machine;
    }

    /// A new, empty state table (one held before is dropped).
    void Enable();
    /// Forgets every state; the current state is neither exited nor cleared.
    void Disabled();

    /// The machine's own update callbacks, then the current state's step while enabled.
    void OnUpdate(dm::engine::fixmath::Fixed deltaTime) override;

    /// The state stored under T's short name, or null. Needs an enabled machine (std::logic_error);
    /// an entry of that name that is not a T throws std::bad_cast.
    template <typename T>
    std::shared_ptr<T> GetState()
    {
        std::shared_ptr<IState> stored = FindState(Quillmere::Core::ShortTypeNameView<T>());
        if (!stored)
        {
            return nullptr;
        }
        // The entry is nearly always exactly a T: then the cast needs no search of the hierarchy.
        const IState& entry = *stored;
        if (typeid(entry) == typeid(T))
        {
            return std::static_pointer_cast<T>(std::move(stored));
        }
        auto typed = std::dynamic_pointer_cast<T>(stored);
        if (!typed)
        {
            throw std::bad_cast();
        }
        return typed;
    }

    /// A new T stored under its short name (replacing an entry of that name). Needs an enabled machine.
    template <typename T>
    std::shared_ptr<T> CreatState()
    {
        auto state = std::make_shared<T>();
        StoreState(Quillmere::Core::ShortTypeNameView<T>(), state);
        return state;
    }

    template <typename T>
    void EnterState()
    {
        if (!isEnabled)
        {
            return;
        }
        std::shared_ptr<IState> state = GetState<T>();
        if (!state)
        {
            state = CreatState<T>();
        }
        EnterState(std::move(state));
    }

    /// Exits the current state and enters `state` unless the change is refused. A null state on an
    /// enabled machine throws std::invalid_argument before anything changes.
    virtual void EnterState(std::shared_ptr<IState> state);

    template <typename T>
    bool CanDisposeState()
    {
        return CanDispose(typeid(T));
    }
    virtual bool CanDisposeState(const IState& targetState) { return CanDispose(typeid(targetState)); }

    /// When the current state is a T (or derives from T): exit it and leave no current state, enabled
    /// or not.
    template <typename T>
    void BreakState()
    {
        if (std::dynamic_pointer_cast<T>(currentState))
        {
            auto leaving = currentState;
            leaving->OnExit();
            lastState = leaving;
            currentState = nullptr;
        }
    }

    template <typename T>
    bool InState() const
    {
        if (!currentState)
        {
            return false;
        }
        const IState& current = *currentState;
        if (typeid(current) == typeid(T))
        {
            return true;
        }
        // Nothing derives from a final class: another type cannot be one.
        if constexpr (std::is_final_v<T>)
        {
            return false;
        }
        else
        {
            return dynamic_cast<const T*>(&current) != nullptr;
        }
    }

    const std::shared_ptr<IState>& CurrentState() const { return currentState; }
    const std::shared_ptr<IState>& LastState() const { return lastState; }
    bool IsEnabled() const { return isEnabled; }

protected:
    /// Lookup and storage hooks behind GetState / CreatState, for machines that keep states otherwise.
    virtual std::shared_ptr<IState> FindState(std::string_view shortName);
    virtual void StoreState(std::string_view shortName, std::shared_ptr<IState> state);

    std::shared_ptr<IState> currentState;
    std::shared_ptr<IState> lastState;
    /// Looked up by a name's view, with no string made.
    using StateTable = std::map<std::string, std::shared_ptr<IState>, std::less<>>;
    std::optional<StateTable> states;
    bool isEnabled = false;

private:
    bool CanDispose(const std::type_info& target);
    StateTable& Table();
};
