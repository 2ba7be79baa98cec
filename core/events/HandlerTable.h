#pragma once

#include "engine/text/StringHash.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillmere::Core
{

/// Key text to an ordered handler list, shared by the buses. Lists are copy-on-write: a dispatch holds
/// the list of its moment, so handlers that subscribe or unsubscribe during it change the next dispatch
/// only, and a dispatch neither copies nor allocates. A list no snapshot shares is changed in place.
/// Keys are never removed.
/// Changes and dispatches run on the main thread; `HasKey` may be asked from any thread.
template <typename Handler>
class HandlerTable
{
public:
    using List = std::vector<Handler>;
    using Snapshot = std::shared_ptr<const List>;

    /// Appends `handler` (when it is set) under `key`; a new key gets an entry either way.
    void Add(std::string_view key, Handler handler)
    {
        std::lock_guard lock(keyMutex_);
        auto it = map_.find(key);
        if (it == map_.end())
        {
            it = map_.emplace(std::string(key), std::make_shared<List>()).first;
        }
        if (!static_cast<bool>(handler))
        {
            return;
        }
        Writable(it->second).push_back(std::move(handler));
    }

    /// Removes the last handler equal to `handler`; a missing key or handler changes nothing.
    void RemoveLast(std::string_view key, const Handler& handler)
    {
        std::lock_guard lock(keyMutex_);
        const auto it = map_.find(key);
        if (it == map_.end())
        {
            return;
        }
        const List& current = *it->second;
        const auto found = std::find(current.rbegin(), current.rend(), handler);
        if (found == current.rend())
        {
            return;
        }
        const auto at = std::distance(found, current.rend()) - 1;
        List& next = Writable(it->second);
        next.erase(next.begin() + at);
    }

    /// The list of this moment (null for a key never seen). Main thread.
    Snapshot Find(std::string_view key) const
    {
        const auto it = map_.find(key);
        return it == map_.end() ? Snapshot{} : it->second;
    }

    /// Whether the key was ever used, empty list or not. Any thread.
    bool HasKey(std::string_view key) const
    {
        std::lock_guard lock(keyMutex_);
        return map_.find(key) != map_.end();
    }

private:
    // The list to change: the held one when the table is its only owner (no dispatch or caller keeps a
    // snapshot of it, and only the main thread copies snapshots), else a copy that replaces it. Every
    // list is made non-const, so the in-place change is of a mutable object.
    static List& Writable(Snapshot& held)
    {
        if (held.use_count() != 1)
        {
            held = std::make_shared<List>(*held);
        }
        return const_cast<List&>(*held);
    }

    // Changes take the lock so a reader on another thread sees a whole table; the main thread's own
    // reads need none, since only it writes.
    mutable std::mutex keyMutex_;
    std::unordered_map<std::string, Snapshot, dm::engine::text::StringHash, std::equal_to<>> map_;
};

}  // namespace Quillmere::Core
