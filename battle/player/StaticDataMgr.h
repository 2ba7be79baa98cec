#pragma once

#include "battle/entity/PlayerComponent.h"
#include "battle/world/PlayerStaticData.h"

#include "generated/tables/CoreRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{

/// A hero's match entry with its configuration rows, and the hero's fixed facts read from it.
class StaticDataMgr : public PlayerComponent
{
public:
    std::shared_ptr<PlayerStaticData> _info;
    const CharacterCfg* cfg = nullptr;
    const CharacterLvCfg* cfg_lv = nullptr;

    /// Keeps the entry and looks up its "Character" and "CharacterLv" rows (null when missing).
    void Setup(std::shared_ptr<PlayerStaticData> info);
    /// Why the entry cannot make a hero (a missing hero, level or disc row), or none.
    static std::optional<std::string> CheckRows(const PlayerStaticData& info);

    std::int64_t RoleID() const { return _info ? _info->PlayerID : 0; }
    std::int32_t PlayerType() const { return _info ? _info->PlayerType : 0; }
    std::int32_t Team() const { return _info ? _info->Team : 0; }
    std::int32_t ModelID() const { return _info ? _info->CharacterModeID : 0; }
    std::int64_t CharacterID() const { return _info ? _info->CharacterID : 0; }
    /// The hero's disc: the Character row's default disc, 0 without a row.
    std::int32_t EquipmentID() const { return cfg != nullptr ? cfg->defaultDiscID : 0; }
    std::int32_t CharacterLevel() const { return _info ? _info->CharacterLevelID : 0; }
    std::string PlayerName() const { return _info && _info->PlayerName ? *_info->PlayerName : std::string(); }
    std::int32_t Session() const { return ModelID(); }
    std::int32_t Trophy() const { return _info ? _info->Trophy : 0; }
    std::int32_t AiDifficuId() const { return _info ? _info->AiDifficuId : 0; }
    const std::vector<std::int32_t>& skills() const;
    const std::vector<std::int32_t>& skillSeries() const;
    const std::vector<std::int32_t>& characters() const;
    const std::map<std::int32_t, float>& propertys() const;
    const std::vector<std::int32_t>& equipSkills() const;
    const std::vector<std::array<std::int32_t, 3>>& equipTreasure() const;

    void Dispose() override;
};

}  // namespace GamePlay
