/*
 * Subscribes to the current battle's match events and keeps each token beside its battle, so Clear
 * returns it there even if another battle is current.
 */
#include "battle/hud/core/HudListens.h"

#include "battle/match/MatchServices.h"

namespace Quillmere::UI
{

void HudListens::Match(std::string_view key, std::function<void(Quillmere::Core::EventData&)> handler)
{
    GamePlay::BattleContext& battle = GamePlay::BattleContext::Current();
    match_.emplace_back(&battle,
                        battle.Slot<GamePlay::World::MatchEvents>().Subscribe(key, std::move(handler)));
}

void HudListens::Clear()
{
    bus_.clear();
    for (const auto& [battle, token] : match_)
    {
        if (auto* events = battle->FindSlot<GamePlay::World::MatchEvents>())
        {
            events->Unsubscribe(token);
        }
    }
    // With the list emptied, a second Clear, such as the destructor's, does nothing.
    match_.clear();
}

}  // namespace Quillmere::UI
