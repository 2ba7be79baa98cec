#pragma once

#include "core/events/EventData.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleContext.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The subscriptions one HUD piece holds in the battle of the calling thread: gameplay-bus keys and
/// match events (the battle's framework bus). Clear, or the holder's end, takes off exactly those; a
/// battle that went first is simply gone (each keeps its battle, not the bus).
class HudListens
{
public:
    HudListens() = default;
    ~HudListens() { Clear(); }
    HudListens(const HudListens&) = delete;
    HudListens& operator=(const HudListens&) = delete;

    template <typename... Args>
    void Bus(std::string_view key, std::type_identity_t<std::function<void(Args...)>> handler)
    {
        GamePlay::BattleContext& battle = GamePlay::BattleContext::Current();
        bus_.emplace_back(battle,
                          battle.Slot<GamePlay::BattleBus>().Register<Args...>(key, std::move(handler)));
    }
    void Match(std::string_view key, std::function<void(Quillmere::Core::EventData&)> handler);
    void Clear();
    std::size_t Count() const { return bus_.size() + match_.size(); }

private:
    std::vector<GamePlay::BusSubscription> bus_;
    std::vector<std::pair<GamePlay::BattleContext*, std::uint64_t>> match_;
};

}  // namespace Quillmere::UI
