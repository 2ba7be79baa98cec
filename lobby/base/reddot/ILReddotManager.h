#pragma once

#include "core/pools/ILModuleSystem.h"

#include "ui/system/ReddotManager.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

/// The lobby's side of the badge tree: it registers the thirteen providers, builds the tree, and hands
/// the lobby every badge operation (they forward to ReddotManager unchanged). Main thread.
class ILReddotManager : public Quillmere::Core::ILModuleSystem<ILReddotManager>
{
public:
    /// The providers' places, in registration order.
    enum class Slot
    {
        Character,
        Breakthrough,
        League,
        MainTask,
        Task,
        Treasure,
        Part,
        Shop,
        Challenge,
        TreasureRaid,
        Activity,
        PlayerInfo,
        Adventure,
        Count
    };
    using Maker = std::function<std::shared_ptr<IReddot>()>;

    /// The provider a feature makes for its place, used from the next Init on (an empty maker gives the
    /// place back to its bare provider, which only holds the ids). Main thread.
    static void Provide(Slot slot, Maker maker);

    void Init() override;
    void Destroy() override;
    void RegisterReddotModules();
    const std::vector<std::shared_ptr<IReddot>>& Providers() const { return _reddots; }

    static int GetReddotNum(int id) { return ReddotManager::GetReddotNum(id); }
    static bool GetReddotState(int id) { return ReddotManager::GetReddotState(id); }
    static void UpdateReddot(int id, int count) { ReddotManager::UpdateReddot(id, count); }
    static void Register(int id, dm::engine::scene::Transform* parent, ReddotPositionMode mode)
    {
        ReddotManager::Register(id, parent, mode);
    }
    static void Register(int id, dm::engine::scene::Transform* parent, float x, float y)
    {
        ReddotManager::Register(id, parent, x, y);
    }
    static void RegisterAndShow(int id, dm::engine::scene::Transform* parent, ReddotPositionMode mode)
    {
        ReddotManager::RegisterAndUpdateShow(id, parent, mode);
    }
    static void RegisterAndShow(int id, dm::engine::scene::Transform* parent, float x, float y)
    {
        ReddotManager::RegisterAndUpdateShow(id, parent, x, y);
    }
    static void UnRegister(int id) { ReddotManager::UnRegister(id); }
    static void UpdateReddotShow(int id, bool showNumber = false, bool forceHide = false)
    {
        ReddotManager::UpdateReddotShow(id, showNumber, forceHide);
    }
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent)
    {
        return ReddotManager::Get(parent);
    }
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent, ReddotPositionMode mode)
    {
        return ReddotManager::Get(parent, mode);
    }
    static dm::engine::scene::GameObject* Get(dm::engine::scene::Transform* parent, float x, float y)
    {
        return ReddotManager::Get(parent, x, y);
    }
    static void SetReddotPos(dm::engine::scene::GameObject* badge, ReddotPositionMode mode)
    {
        ReddotManager::SetReddotPos(badge, mode);
    }
    static void SetReddotPos(dm::engine::scene::GameObject* badge, float x, float y)
    {
        ReddotManager::SetReddotPos(badge, dm::engine::scene::Vector2{x, y});
    }
    static void Recycle(dm::engine::scene::GameObject* badge) { ReddotManager::Recycle(badge); }
    static void Recycle(const std::vector<dm::engine::scene::GameObject*>* badges)
    {
        ReddotManager::Recycle(badges);
    }

private:
    static inline std::array<Maker, static_cast<std::size_t>(Slot::Count)> makers_{};
    std::vector<std::shared_ptr<IReddot>> _reddots;
};

}  // namespace Quillmere::UI
