/*
 * Binds a hero's match entry to its configuration rows and serves facts from them. CheckRows tests
 * an entry beforehand, Setup stores it with its rows, and the getters then read the entry, falling
 * back to empty collections without one.
 */
#include "battle/player/StaticDataMgr.h"

#include "generated/tables/CfgMgr.h"

namespace GamePlay
{

namespace
{

// The getters return references, so the fallback must outlive the call; one static entry serves
// them all.
const PlayerStaticData& Empty()
{
    static const PlayerStaticData kEmpty;
    return kEmpty;
}

}  // namespace

// A null entry clears both rows as well, so they never belong to an earlier entry.
void StaticDataMgr::Setup(std::shared_ptr<PlayerStaticData> info)
{
    _info = std::move(info);
    cfg = _info ? CfgMgr::GetCharacterCfg(_info->CharacterModeID) : nullptr;
    cfg_lv = _info ? CfgMgr::GetCharacterLvCfgByUnionKey(_info->CharacterModeID, _info->CharacterLevelID)
                   : nullptr;
}

// Reports the first problem only. The hero row is checked first because the disc check reads
// defaultDiscID from it.
std::optional<std::string> StaticDataMgr::CheckRows(const PlayerStaticData& info)
{
    const std::string who = "participant " + std::to_string(info.PlayerID);
    const CharacterCfg* hero = CfgMgr::GetCharacterCfg(info.CharacterModeID);
    if (hero == nullptr)
    {
        return who + ": hero model " + std::to_string(info.CharacterModeID) + " has no \"Character\" row";
    }
    if (CfgMgr::GetCharacterLvCfgByUnionKey(info.CharacterModeID, info.CharacterLevelID) == nullptr)
    {
        return who + ": hero model " + std::to_string(info.CharacterModeID) +
               " has no \"CharacterLv\" row for level " + std::to_string(info.CharacterLevelID);
    }
    if (CfgMgr::GetEquipmentCfg(hero->defaultDiscID) == nullptr)
    {
        return who + ": \"Character\" row " + std::to_string(hero->ID) + " names disc " +
               std::to_string(hero->defaultDiscID) + ", which no \"Equipment\" row has";
    }
    return std::nullopt;
}

const std::vector<std::int32_t>& StaticDataMgr::skills() const
{
    // Both branches are lvalues, so this yields a reference into the entry and copies nothing.
    // Don't keep it across Setup or Dispose, which let go of the entry.
    return (_info ? *_info : Empty()).skills;
}
const std::vector<std::int32_t>& StaticDataMgr::skillSeries() const
{
    return (_info ? *_info : Empty()).skillSeries;
}
const std::vector<std::int32_t>& StaticDataMgr::characters() const
{
    return (_info ? *_info : Empty()).characters;
}
const std::map<std::int32_t, float>& StaticDataMgr::propertys() const
{
    return (_info ? *_info : Empty()).propertys;
}
const std::vector<std::int32_t>& StaticDataMgr::equipSkills() const
{
    return (_info ? *_info : Empty()).equipSkills;
}
const std::vector<std::array<std::int32_t, 3>>& StaticDataMgr::equipTreasure() const
{
    return (_info ? *_info : Empty()).equipTreasure;
}

void StaticDataMgr::Dispose()
{
    // After this the getters answer as they do without an entry, with zeros and empty collections.
    cfg = nullptr;
    cfg_lv = nullptr;
    _info = nullptr;
    PlayerComponent::Dispose();
}

}  // namespace GamePlay
