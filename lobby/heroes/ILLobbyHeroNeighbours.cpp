#include "lobby/heroes/ILLobbyHeroNeighbours.h"

#include "lobby/unlock/ModuleUnlockMgr.h"

#include "generated/lobby/tables/ILCfgMgr.h"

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

const ILCharacterLeagueLevelCfg* ILLobbyHeroNeighbours::LeagueRowOf(std::int32_t trophies)
{
    const auto& rows = ILCfgMgr::GetILCharacterLeagueLevelCfgList();
    const ILCharacterLeagueLevelCfg* reached = nullptr;
    const ILCharacterLeagueLevelCfg* first = nullptr;
    for (const ILCharacterLeagueLevelCfg* row : rows)
    {
        if (first == nullptr || row->beginMedal < first->beginMedal)
        {
            first = row;
        }
        if (row->beginMedal <= trophies && (reached == nullptr || row->beginMedal >= reached->beginMedal))
        {
            reached = row;
        }
    }
    return reached != nullptr ? reached : first;
}

}  // namespace Quillmere::UI
