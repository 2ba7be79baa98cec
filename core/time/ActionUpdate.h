#pragma once

#include "core/events/Delegate.h"
#include "core/time/IUpdate.h"

#include <memory>
#include <vector>

/// The one updater the system registers with `AllUpdate`: it calls a shared ordered list of plain
/// actions every frame, so per-frame callbacks do not each register. Main thread only.
class ActionUpdate : public Quillmere::Core::IUpdate
{
public:
    static void AddAction(Quillmere::Core::Action action);
    /// Removes the last equal action; none there: nothing.
    static void RemoveAction(const Quillmere::Core::Action& action);
    /// Calls the actions in the order added; changes made by an action apply from the next frame.
    void Tick() override;

    static ActionUpdate& Instance();
    static std::size_t ActionCount();

private:
    ActionUpdate();

    // Copy-on-write, so an action that adds or removes actions cannot disturb the walk it runs in.
    std::shared_ptr<const std::vector<Quillmere::Core::Action>> actions;
};
