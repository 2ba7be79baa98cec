#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/heroes/ILPowerupData.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct ILPowerupCfg;
struct ILSkillSeriesCfg;

namespace Quillmere::UI
{

/// The catalogue of powerups: one entry per "Powerup" row with the player's unlock and new flags, every
/// powerup of every enabled skill series indexed by powerup id, and the first levels offered for
/// selection. Unlocks come from the item system. Main thread only.
class ILPowerupSystem : public Quillmere::Core::ILModuleSystem<ILPowerupSystem>
{
public:
    ILPowerupSystem();

    /// Builds the catalogue from the tables. A powerup row id that occurs twice, or a powerup listed by two
    /// enabled series, is indexed once (the first met in the scan) and logged.
    void Init() override;
    /// Empties everything.
    void Destroy() override;

    /// Unlocks the powerup with the new flag given; an id the catalogue lacks changes nothing.
    void AddSkill(std::int32_t powerupId, bool isNew);
    ILPowerupData* GetPowerupDataByID(std::int32_t powerupId);
    static void ClearNew(ILPowerupData& data) { data.isNew = false; }
    /// In the reverse of the table's order.
    const std::vector<ILPowerupData*>& GetAllPowerupList() const { return _poweruplist; }
    const std::vector<ILPowerupData*>& GetAllSelectionPowerupList() const { return _selectionPowerupList; }
    bool HasNewPowerupData() const;
    /// The entry of the series' powerup at `level` (from 1); null when the id is in no series or the
    /// level is outside the series.
    ILPowerupData* GetPowerupDataByLevel(std::int32_t powerupId, std::int32_t level);
    /// The enabled series that lists the powerup, or null.
    const ILSkillSeriesCfg* GetSkillSeriesCfg(std::int32_t powerupId) const;
    /// Its 0-based index in its series, searched from the last element; 0 when not found.
    std::int32_t GetPowerupSeriesIndex(std::int32_t powerupId) const;

    /// The description text of a powerup.
    static std::string PowerupDescribe(const ILPowerupCfg& cfg);
    /// The description of a series at a level (from 1; 0 counts as 1): empty outside the series or when
    /// that level's powerup has no row. A series key that is empty or "null" gives way to the powerup's.
    static std::string PowerupDescribe(const ILSkillSeriesCfg& series, std::int32_t level);

private:
    std::deque<ILPowerupData> _store;  // stable addresses for the lists and maps below
    std::map<std::int32_t, ILPowerupData*> _powerupdic;
    std::vector<ILPowerupData*> _poweruplist;
    std::vector<ILPowerupData*> _selectionPowerupList;
    std::map<std::int32_t, const ILSkillSeriesCfg*> _powerSeries;
};

}  // namespace Quillmere::UI
