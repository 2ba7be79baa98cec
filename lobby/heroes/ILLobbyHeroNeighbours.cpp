#include "lobby/heroes/ILLobbyHeroNeighbours.h"

#include "lobby/unlock/ModuleUnlockMgr.h"

namespace Quillmere::UI
{

void ILLobbyHeroNeighbours::Install()
{
    static ILLobbyHeroNeighbours lobby;
    Bind(&lobby);
}

bool ILLobbyHeroNeighbours::IsUnlockCache(std::int32_t moduleId) const
{
    return Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlockCache(moduleId);
}

}  // namespace Quillmere::UI
