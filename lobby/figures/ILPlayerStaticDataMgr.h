#pragma once

#include "battle/world/PlayerStaticData.h"

#include "generated/protocol/session.dm.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ILCharacterCfg;
struct ILFakeCharacterCfg;
struct ILSkillSeriesCfg;
struct ILSlotsLevelCfg;

namespace Quillmere::UI
{
class ILHeroTrilaSkill;
}

namespace Quillmere::Core
{

/// Turns a hero and its equipment into a battle entry: the hero, level, skills, skill series, owned
/// heroes, computed properties, equipped skills and worn treasures of a PlayerStaticData; builds the
/// battle info of the battles the client starts itself and the report numbers of a battle start. The
/// callers set the battle system's match type first: skill usability and the PvE treasure entries read
/// it. Main thread only, one computation at a time (the work lists are shared).
class ILPlayerStaticDataMgr
{
public:
    using SubMemberBattleInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubMemberBattleInfo;
    using SubPartInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo;
    /// The report numbers in their order: "power", "hp", "melee_attack", "throw_attack", "speed".
    using PropertyLog = std::vector<std::pair<std::string, float>>;
    using PropertyMap = std::map<std::int32_t, float>;

    static constexpr std::int32_t entry_powerup = 1;
    static constexpr std::int32_t entry_property = 2;

    static ILPlayerStaticDataMgr& Instance();
    /// Forgets the slot-level index, which points into the tables: called whenever they may have been
    /// loaded again (each start of the lobby's systems); the next lookup files every row afresh.
    void Reset();

    /// The slot-level rows of a slot holding a part of that tier and level, by slot level; null when none.
    const std::map<std::int32_t, const ILSlotsLevelCfg*>* GetSlotLevelCfgList(std::int32_t slotId,
                                                                              std::int32_t tier,
                                                                              std::int32_t level);

    /// Fills `entry` from a battle info; `setBase` also sets the local player's id and name, team 0
    /// and player type 0.
    static void GenerateStaticInfo(const SubMemberBattleInfo& info, PlayerStaticData& entry, bool setBase);
    /// The trial hero of a "HeroTrial" row; `entry` stays as it was when the trial or its fake hero is
    /// missing.
    static void GenerateStaticInfo(std::int32_t heroTrialId, const SubMemberBattleInfo& info,
                                   PlayerStaticData& entry);
    /// The current hero without parts or slots (the simulated PvP road).
    static SubMemberBattleInfo GenerateBattleInfoPVP();
    /// A hero by model id and level with the worn parts and slots (the hero trial's road).
    static SubMemberBattleInfo GenerateBattleInfo(std::int32_t cid, std::int32_t level);
    /// The skill series and treasures only.
    static SubMemberBattleInfo GenerateBattleInfoNotPart();

    static PropertyLog GenerateSubPros(std::int32_t modelId, const PropertyMap& map,
                                       const std::vector<SubPartInfo>* parts);
    static std::int32_t CalculatePower(const ILCharacterCfg* cfg, const PropertyMap& map,
                                       const std::vector<SubPartInfo>* parts);
    static void ClearStaticInfo(PlayerStaticData& entry);
    /// Base properties of a hero model at a level into `map` (emptied first).
    void BaseProperty(std::int32_t modelId, std::int32_t level, PropertyMap& map);
    /// True when the series exists and its usableMatch lists the current match type.
    static bool SkillUsableMatch(std::int32_t seriesId);

private:
    struct Triple
    {
        std::int32_t id;
        std::int32_t type;
        std::int32_t value;
    };

    ILPlayerStaticDataMgr();
    void CleanupCache();
    void MemberProperty(const SubMemberBattleInfo& info, PlayerStaticData& entry);
    void FakeHeroProperty(const ILFakeCharacterCfg& fake, const Quillmere::UI::ILHeroTrilaSkill* skills,
                          PlayerStaticData& entry);
    void SkillProperties(const std::vector<std::int32_t>& skillIds);
    void PowerupPro(const ILSkillSeriesCfg& series, std::int32_t index);
    void PartsProperty(const SubMemberBattleInfo& info);
    void PartPro(const SubPartInfo& part);
    /// One more worn part of set `setId`.
    void CountPartSet(std::int32_t setId);
    void SlotPro(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo& slot,
                 const SubPartInfo& part);
    void SlotTriples(std::int32_t slotId, std::int32_t tier, std::int32_t level, std::int32_t slotLevel);
    void PartSet();
    void TreasuresProperty(const SubMemberBattleInfo& info, PlayerStaticData& entry);
    void AddTriples(const std::optional<std::vector<std::int32_t>>& ids,
                    const std::optional<std::vector<std::int32_t>>& types,
                    const std::optional<std::vector<std::int32_t>>& values);
    void Combine(PropertyMap& map);
    static void AddOwnerCharacterList(PlayerStaticData& entry);
    static void AddSkillSeries(const std::vector<std::int32_t>& series, PlayerStaticData& entry);
    static void SetBasePlayerInfo(PlayerStaticData& entry);
    void BuildSlotIndex();

    bool slotIndexBuilt_ = false;
    std::map<std::int32_t,
             std::map<std::int32_t, std::map<std::int32_t, std::map<std::int32_t, const ILSlotsLevelCfg*>>>>
        slotsLevelDic;
    std::vector<std::int32_t> _powerups;
    std::vector<std::pair<std::int32_t, std::int32_t>> _partSetCountDic;
    std::vector<Triple> _triples;
    std::vector<std::int32_t> replacelist;
    std::map<std::int64_t, const SubPartInfo*> cacheparts;
    std::map<std::int32_t, const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo*> cachetreasures;
};

}  // namespace Quillmere::Core
