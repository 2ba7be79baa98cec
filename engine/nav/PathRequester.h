#pragma once

#include "engine/nav/NavWorld.h"
#include "engine/nav/Path.h"

#include <array>
#include <functional>
#include <vector>

namespace dm::engine::nav
{

class PathModifier;

/// The path search of one agent: at most one search out at a time, answered at the world's next
/// Update, run through the agent's modifiers, then handed to the callback.
///
/// The path handed to the callback is the requester's own buffer, valid until its next answer.
/// Destroying the requester or starting a new search drops a pending one without a callback.
class PathRequester
{
public:
    using Callback = std::function<void(const Path&)>;

    explicit PathRequester(NavWorld& world);
    ~PathRequester();
    PathRequester(const PathRequester&) = delete;
    PathRequester& operator=(const PathRequester&) = delete;

    /// Added to the cost of entering a node of that tag.
    std::array<std::uint32_t, kTagCount> tagPenalties{};
    TagMask traversableTags = kAllTags;
    GraphMask graphMask = kAllGraphs;

    /// Not owned; must outlive the requester or be removed.
    void AddModifier(PathModifier& modifier);
    void RemoveModifier(PathModifier& modifier);

    /// Queues a search from start to end in the graph plane of the allowed graphs.
    void StartPath(FloatVector2 start, FloatVector2 end, Callback onComplete);
    void Cancel();
    bool IsPending() const { return pending_; }
    const Path& LastPath() const { return path_; }

private:
    friend class NavWorld;
    void Answer();

    NavWorld& world_;
    std::vector<PathModifier*> modifiers_;
    PathQuery query_;
    Callback callback_;
    Path path_;
    bool pending_ = false;
};

}  // namespace dm::engine::nav
