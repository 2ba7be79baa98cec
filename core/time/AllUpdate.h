#pragma once

#include "core/time/IUpdate.h"

#include <vector>

/// The per-frame update list. Each tick first samples the frame clock, then applies pending removals,
/// then ticks from the last registered updater to the first. Updaters are not owned: one must be removed
/// (and a tick must have passed) before it is destroyed. Main thread only.
class AllUpdate
{
public:
    AllUpdate() = delete;

    /// Appends; a listed updater only has a pending removal cancelled. Null logs "update is null".
    static void AddUpdate(Quillmere::Core::IUpdate* update);
    /// Queued until the next tick.
    static void RemoveUpdate(Quillmere::Core::IUpdate* update);
    static void Tick();

    static bool IsListed(const Quillmere::Core::IUpdate* update);
    static void Reset();

    /// The listed updates, set aside while another owner of the process's UI runs its own.
    struct Listed
    {
        std::vector<Quillmere::Core::IUpdate*> updates;
        std::vector<Quillmere::Core::IUpdate*> removed;
    };
    /// Exchanges the lists in use with `other` (a second exchange puts them back).
    static void SwapListed(Listed& other)
    {
        updateList.swap(other.updates);
        removeList.swap(other.removed);
    }

private:
    static inline std::vector<Quillmere::Core::IUpdate*> updateList;
    static inline std::vector<Quillmere::Core::IUpdate*> removeList;
};
