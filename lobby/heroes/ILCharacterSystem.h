#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"
#include "core/time/TimeTrigger.h"

#include "tables/blob/TableValue.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterStarupData.h"
#include "lobby/heroes/ILPropertySet.h"

#include "generated/protocol/session.dm.h"

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

struct ILCharacterCfg;
struct ILCharacterLvCfg;

namespace Quillmere::UI
{

class ILPartData;

/// The hero roster and the heroes' properties and combat power.
///
/// The roster holds one record per enabled "Character" row from `Init` to `Destroy`; the server's hero
/// lists (log-in, rewards, battle awards) make records owned and set their levels and trophies.
///
/// The properties of a hero are computed from its row, its level rows, its unlocked skills, the owned
/// treasures and, for the PvE set, the worn parts and the current plan's treasures, in single precision
/// with a fixed order of operations. Four sets live here, each overwritten by its next computation
/// whatever hero that is for: PvP, PvE (which also writes the hero's power), next-level PvP and the part
/// ratings (which write each rated part's power). The sets of the current hero follow the events of
/// selection, parts and treasures; seat level changes are coalesced behind a 200 ms deadline tested on a
/// 0.3 s ticker, and every seat changed meanwhile is re-rated. Main thread only.
class ILCharacterSystem : public Quillmere::Core::ILModuleSystem<ILCharacterSystem>,
                          public Quillmere::Core::ILocateTo,
                          public ILSubscriber
{
public:
    using SubCharacterInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubCharacterInfo;
    using SubCharacterTrialAwardStatusInfo =
        Com::Quillmere::Drakmoor2::Protocol::Msg::SubCharacterTrialAwardStatusInfo;

    /// How long a seat level change waits before the recomputation, and how often that is tested.
    static constexpr std::int64_t kSeatDelayMs = 200;
    static constexpr double kTickSeconds = 0.3;

    ILCharacterSystem();

    /// The property machinery (types, subscriptions, ticker), then the catalogue of every enabled hero.
    void Init() override;
    /// Empties the roster, drops the subscriptions and the ticker. Trial statuses stay.
    void Destroy() override;
    /// Jumps 1 and 2 with argument 0 open the hero window; any other argument opens nothing. Always true.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    // The roster.
    /// Applies a server hero list; `isdrop` for the heroes of a reward. An element naming no catalogue entry
    /// left (an unknown model, a second id of an owned model) or with an id not above 0 is logged and
    /// skipped; an unknown level row leaves the hero's level as it was. Publishes "CharacterDataChange"
    /// once, then "ObtainNewCharacter" (object: std::vector<std::int64_t> of the ids a reward made owned).
    void ReciveCharacterList(std::span<const SubCharacterInfo> list, bool isdrop);
    /// One owned hero after a battle; nothing for an id not owned.
    void UpdateChacater(const SubCharacterInfo& info);
    ILCharacterData* GetCharacterData(std::int64_t id) const;
    /// The catalogue entry while the model is not owned, else the owned record; null for a model outside
    /// the catalogue.
    ILCharacterData* GetCharacterData(std::int32_t modelId) const;
    bool HasCharacter(std::int64_t id) const { return GetCharacterData(id) != nullptr; }
    /// Every enabled hero, owned or not (last table row first).
    const std::vector<ILCharacterData*>& GetCharacterList() const { return _characterlist; }
    /// Owned heroes in order of arrival.
    const std::vector<ILCharacterData*>& GetOwnerCharacterList() const { return _hcharacterlist; }
    /// The hero's level rows (last table row first), or null.
    const std::vector<const ILCharacterLvCfg*>* GetCharacterLvListById(std::int32_t modelId) const;
    /// The owned hero whose id is the player's current hero, or null.
    ILCharacterData* CurrentCharacter() const;

    void ReciveCharacterTrialListData(std::span<const SubCharacterTrialAwardStatusInfo> list);
    void ReciveCharacterTrialData(const SubCharacterTrialAwardStatusInfo* info);
    /// 0 never won, 1 won with the reward waiting, 2 and above collected; 0 for a model without status.
    std::int32_t GetCharacterTrialStatus(std::int32_t modelId) const;
    bool HasAbleUpgrade() const;
    ILCharacterData* FindCharacterDataByPowerupID(std::int32_t powerupId) const;
    /// The first skill that unlocks exactly at the next level, or 0.
    static std::int32_t GetNextLevelActivePowerup(const ILCharacterData& hero);
    /// The unlock level of the first skill equal to the id, scanning from the first; kNoSkill when none.
    static std::int32_t GetPowerupActiveLevel(const ILCharacterData& hero, std::int32_t powerupId);
    /// The index of the last hero piece among the items, or -1.
    static std::int32_t FindDebrisIndex(const dm::tables::IntArray& items);
    ILCharacterStarupData& GetStarupData();

    // The property sets.
    void CalculateCharacterPvpProperties(ILCharacterData& hero);
    void CalculateCharacterPveProperties(ILCharacterData& hero);
    /// Nothing when the hero has no level row.
    void CalculateCharacterUpLvPvpProperties(ILCharacterData& hero);
    void CalculateCharacterAllPartProperties(ILCharacterData& hero);
    void CalculateCharacterSlotPartProperties(ILCharacterData& hero, std::int32_t slotId);
    void CalculateCharacterSimplePartProperties(ILCharacterData& hero, ILPartData& part);
    /// Computes, then returns the set itself (valid until its next computation).
    const ILPropertyMap& GetCharacterPvpProperties(ILCharacterData& hero);
    const ILPropertyMap& GetCharacterUpLvPvpProperties(ILCharacterData& hero);
    /// As last computed.
    const ILPropertyMap& GetCharacterPveProperties() const { return _pve.result; }
    /// The PvE value, 0 when absent.
    float GetCharacterPropertyByID(std::int32_t propertyId) const;
    /// The part-rating base and the map the last part was rated into (tests and the part windows).
    const ILPropertyMap& GetCharacterPartProperties() const { return _charPartProperties; }

    // Building blocks, shared with the battle entries.
    /// Fills `map` (emptied first) with the base set at the hero's level, or at level + 1.
    static void CalculateCharacterBaseProperties(ILPropertyMap& map, const ILCharacterData& hero);
    static void CalculateCharacterUpLvBaseProperties(ILPropertyMap& map, const ILCharacterData& hero);
    /// The skills' entries, then the treasures', then with `isPVE` the worn parts' and the plan's PvE ones.
    static void CollectionModulesProperties(const ILCharacterData& hero, ILPropertyEntries& entries,
                                            bool isPVE);
    /// Each powerup from the last, its attribute rows from the last: kind 0 adds an Abs entry, kind 1 a
    /// FinalPercent one; a row of another kind, or too short, is skipped (logged once per powerup).
    static void CollectionSkillProperties(std::span<const std::int32_t> powerups, ILPropertyEntries& entries);
    static void CollectionCharacterProperties(const ILCharacterData& hero, ILPropertyEntries& entries);
    /// Every skill of the hero row unlocked at level + 1, in index order (the list is reused).
    const std::vector<std::int32_t>& CalculateNewUnlockSkills(const ILCharacterData& hero);
    void CollectionCharacterUpLvProperties(const ILCharacterData& hero, ILPropertyEntries& entries);
    /// Sums the entries from the last into the modifier slots; an entry whose type code is none of the
    /// three is skipped (logged once per code).
    static void AdditionProperties(ILPropertyModifiers& modifiers, const ILPropertyEntries& entries);
    static void DstinctPropertyID(std::vector<std::int32_t>& distinct, const ILPropertyEntries& entries);
    /// The three passes (InitPercent on present ids, Abs, FinalPercent) into `map`.
    static void CalculateCharacterProperties(ILPropertyMap& map, const ILPropertyModifiers& modifiers,
                                             std::span<const std::int32_t> distinct);
    /// The Abs pass alone.
    static void CalculateCharacterPropertiesOnlyABS(ILPropertyMap& map, const ILPropertyModifiers& modifiers,
                                                    std::span<const std::int32_t> distinct);
    /// The hero power of a set with the worn parts' extra power.
    static std::int32_t CalculateCharacterPower(const ILPropertyMap& map, const ILCharacterData& hero);
    /// The hero power: floor of the attack and ceiling of hp, then everything in single precision; 0 for
    /// a set without hp, throw or melee damage.
    static std::int32_t CalculateCharacterPower(const ILPropertyMap& map, const ILCharacterCfg& cfg,
                                                std::int32_t extra);
    /// The part power: attack and hp as they are.
    static std::int32_t CalculatePartPower(const ILPropertyMap& map, const ILCharacterData& hero,
                                           const ILPartData& part);
    static std::int32_t CalculatePartPower(const ILPropertyMap& map, const ILCharacterCfg& cfg,
                                           std::int32_t extra);
    /// The modifier slot of a type code, or -1 for a code that is none of the three.
    static std::int32_t CalculateTypeSlot(std::int32_t typeCode);

    // The deferred seat recomputation (tests may run the tick directly).
    void SecondTick();
    bool IsDirty() const { return isDirty; }

private:
    void InitProperties();
    void OnSubscribe(bool on) override;
    void BuildCatalogue();
    void ApplyLevelAndTrophy(ILCharacterData& hero, const SubCharacterInfo& info);
    void ComputeSet(ILPropertySet& set, ILCharacterData& hero, bool upLevel, bool isPVE);
    void RatePart(ILCharacterData& hero, ILPartData& part, ILPropertyMap& into);
    void RateParts(ILCharacterData& hero, std::span<ILPartData* const> parts);

    void CharacterChangeAllSuccessHandler(Quillmere::Core::EventData& data);
    void SlotDataChangeHandler(Quillmere::Core::EventData& data);
    void PartListDataAddChangeHandler(Quillmere::Core::EventData& data);
    void SlotWearDataChangeHandler(Quillmere::Core::EventData& data);
    void UpdatePvpDataChangeHandler(Quillmere::Core::EventData& data);

    // Roster.
    std::vector<std::unique_ptr<ILCharacterData>> _records;
    std::vector<ILCharacterData*> _characterlist;
    std::vector<ILCharacterData*> _hcharacterlist;
    std::map<std::int64_t, ILCharacterData*> _hcharacterdic;
    std::map<std::int32_t, ILCharacterData*> _ncdic;
    std::map<std::int32_t, std::vector<const ILCharacterLvCfg*>> _charlv_cid_dic;
    std::vector<std::int64_t> _tempcharacterids;
    std::unique_ptr<ILCharacterStarupData> starupdata;
    std::map<std::int32_t, std::int32_t> _charactertrialstatus;

    // Property sets.
    ILPropertyMap _charPartProperties{ILPropertySet::kMapCapacity};
    ILPropertyMap _charPartTmpProperties{ILPropertySet::kMapCapacity};
    ILPropertySet _pve;
    ILPropertySet _pvp;
    ILPropertySet _pvpUpLv;
    std::vector<std::int32_t> _newUnlockSkills;

    // Deferred seat recomputation.
    bool isDirty = false;
    std::int64_t temporaryTime = 0;
    /// Every seat changed while a recomputation waits, in order of first change.
    std::vector<std::int32_t> dirtySeats;
    std::shared_ptr<Quillmere::Core::TimeTrigger> timeout;
};

}  // namespace Quillmere::UI
