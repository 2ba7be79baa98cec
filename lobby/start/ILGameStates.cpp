/*
 * Publishes the battle-load stage on the game-module event each time the battle state is entered.
 */
#include "lobby/start/ILGameStates.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"

#include <string>

namespace Quillmere::UI
{

namespace
{

void Announce(std::string_view stage)
{
    // The payload is an owning std::string, so a subscriber must any_cast to std::string, not
    // string_view.
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
                                            std::any(std::string(stage)));
}

}  // namespace

void ILBattleState::OnEnter()
{
    Announce(Quillmere::Define::ModuleEventDefine::APP_LOADBATTLE);
}

}  // namespace Quillmere::UI
