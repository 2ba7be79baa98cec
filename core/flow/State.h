/*
 * Forwards enter, exit and update of a state to listeners, so behaviour can be attached without a
 * subclass. Enter and exit share the static helpers; update has its own list because its listeners
 * take the time step.
 */
#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/events/Delegate.h"
#include "core/flow/IState.h"

#include <optional>
#include <vector>

/// A concrete state whose hooks call listeners; it never vetoes a change.
class State : public BaseState
{
public:
    using Listener = Quillmere::Core::Action;
    using UpdateListener = Quillmere::Core::Delegate<dm::engine::fixmath::Fixed>;

    void OnEnter() override { Call(_onEnter); }
    void OnExit() override { Call(_onExit); }
    bool Dispose(const std::type_info&) override { return true; }
    void OnUpdate(dm::engine::fixmath::Fixed deltaTime) override;

    void AddOnEnter(Listener l) { Add(_onEnter, std::move(l)); }
    // Takes away one registration, the latest equal one; a listener added twice still runs once
    // after this.
    void RemoveOnEnter(const Listener& l) { Remove(_onEnter, l); }
    void AddOnExit(Listener l) { Add(_onExit, std::move(l)); }
    void RemoveOnExit(const Listener& l) { Remove(_onExit, l); }
    void AddOnUpdate(UpdateListener l);
    void RemoveOnUpdate(const UpdateListener& l);

private:
    static void Add(std::optional<std::vector<Listener>>& list, Listener l);
    static void Remove(std::optional<std::vector<Listener>>& list, const Listener& l);
    static void Call(const std::optional<std::vector<Listener>>& list);

    // None until the first listener is added.
    std::optional<std::vector<Listener>> _onEnter;
    std::optional<std::vector<Listener>> _onExit;
    // A plain vector, since an empty list is all OnUpdate has to test for.
    std::vector<UpdateListener> onUpdate;
};
