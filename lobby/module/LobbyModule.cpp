#include "engine/module/ModuleDomain.h"

#include "protocol/runtime/IMessage.h"

#include "app/host/ModuleEntry.h"
#include "lobby/match/ILBattleState.h"
#include "lobby/start/LobbyClasses.h"

#include "generated/protocol/ILMessageFactory.h"

#include <memory>

#ifndef DM_LOBBY_MODULE_VERSION
#error "DM_LOBBY_MODULE_VERSION comes from the build"
#endif

namespace
{

std::shared_ptr<Quillmere::Protocol::IMessage> CreateMessage(int id)
{
    return Quillmere::Protocol::ILMessageFactory::CreateMessage(id);
}

void Define(dm::engine::module::ModuleDomain& domain)
{
    dm::lobby::DefineLobbyClasses(domain);
    // The lobby's message factory by name, for tools that read lobby messages without linking them.
    domain.DefineClass("Quillmere.Protocol.ILMessageFactory", nullptr, {})
        .Static("CreateMessage", &CreateMessage);
    // A desktop window's battles, played by a person (`drakmoor run --window`).
    domain.DefineClass("Quillmere.UI.ILBattleState", nullptr, {})
        .Static("SetWindowPlay", &Quillmere::UI::ILBattleState::SetWindowPlay)
        .Static("SetWindowTurn", &Quillmere::UI::ILBattleState::SetWindowTurn);
}

const dm::app::host::ModuleEntry kEntry{
    .abi = dm::app::host::kModuleAbi,
    .version = DM_LOBBY_MODULE_VERSION,
    .name = "lobby",
    .define = &Define,
};

}  // namespace

DM_MODULE_ENTRY_DECL
{
    return &kEntry;
}
