#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// One lobby feature's badge ids, root first by convention, and the event its roots' changes go out on.
class IReddot
{
public:
    virtual ~IReddot() = default;
    virtual void Init() = 0;
    virtual std::vector<int> GetTree() = 0;
    virtual std::string GetEventName() = 0;
    /// Called by the lobby's facade, never by the manager.
    virtual void Destroy() = 0;
};

enum class ReddotPositionMode : int
{
    GreenButton = 1,  ///< the top-right corner, at (-2, -7)
};

/// The notification badges of the lobby. Ids form a tree of two decimal digits a level (the parent of
/// 1101 is 11); a parent's count is the sum of its children's, and each root whose count changed is
/// announced once at the next one-second tick, under its feature's event with the root id as payload.
/// Badges are pooled scene objects of the template "Common/RedPoint" with a child "num". One state per
/// process; main thread only.
class ReddotManager
{
public:
    static constexpr int CALCULATE_NODE_COUNT = 100;
    static constexpr std::string_view REDDOT_RES_ID = "Common/RedPoint";
    static constexpr int REDDOT_INIT_POOL_COUNT = 16;
    static constexpr float NO_NUM_SCALE = 0.8f;
    static constexpr float NUM_SCALE = 2.0f;

    ReddotManager() = delete;

    /// Once until Destroy: the badge pool (unless its root exists) and the one-second publication.
    static void Init();
    static void RegisterIReddot(std::vector<std::shared_ptr<IReddot>> reddots);
    /// Asks every provider, in order, for its ids and event name.
    static void CreateTree();
    /// Ids below 100 are roots; 100 and above are children of id / 100. A change climbs to the root.
    static void UpdateReddot(int id, int count);
    static int GetReddotNum(int id);
    static bool GetReddotState(int id);
    static const std::vector<std::shared_ptr<IReddot>>& GetRedDotList();
    /// Publishes each root queued when the pass begins; roots queued by its handlers wait for the next.
    static void SecondTick();

    static void Register(int id, dm::engine::scene::Transform* parent, ReddotPositionMode mode);
    static void Register(int id, dm::engine::scene::Transform* parent, dm::engine::scene::Vector2 position);
    static void Register(int id, dm::engine::scene::Transform* parent, float x, float y);
    static void RegisterAndUpdateShow(int id, dm::engine::scene::Transform* parent, ReddotPositionMode mode);
    static void RegisterAndUpdateShow(int id, dm::engine::scene::Transform* parent, float x, float y);
    /// Shown when the count is above 0 and not forced hidden; with the number ("···" from 100) at
    /// NUM_SCALE, else at NO_NUM_SCALE.
    static void UpdateReddotShow(int id, bool showNumber, bool forceHide);
    static void UnRegister(int id);

    /// A free badge under the parent, inactive, number hidden, bound to no id; null without a parent or
    /// pool (logged).
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent);
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent, ReddotPositionMode mode);
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent,
                                              dm::engine::scene::Vector2 position);
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent, float x, float y);
    static void SetReddotPos(dm::engine::scene::GameObject* badge, ReddotPositionMode mode);
    static void SetReddotPos(dm::engine::scene::GameObject* badge, dm::engine::scene::Vector2 position);
    /// Back to the pool. A badge that is already there is refused (logged), so one badge never serves
    /// two owners.
    static void Recycle(dm::engine::scene::GameObject* badge);
    /// Last element first.
    static void Recycle(const std::vector<dm::engine::scene::GameObject*>* badges);
    /// Ends the tree; the badge pool and bindings stay.
    static void Destroy();

    /// Free badges in the pool.
    static std::size_t PoolCount();
    /// Roots waiting for the next publication, in order.
    static const std::vector<int>& PendingRoots();
    /// Everything back to start, the pool and its objects too (tests, and a host that starts again).
    static void Reset();
};

}  // namespace Quillmere::UI
