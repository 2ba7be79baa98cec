#pragma once

#include "tables/blob/TableValue.h"

#include <cstdint>
#include <vector>

struct ILCharacterCfg;
struct ILCharacterLvCfg;

namespace Quillmere::UI
{

/// One hero of the roster, made for every enabled "Character" row at start-up. A hero is owned when its
/// server id is above 0; until then the record is a catalogue entry that windows show as locked, and the
/// roster moves this very record to the owned side when the server reports the hero, so references stay
/// valid. Main thread only.
class ILCharacterData
{
public:
    static constexpr std::int32_t kNoSkill = 2147483647;

    /// The server's id of the owned hero; 0 for a catalogue entry.
    std::int64_t id = 0;
    /// The "Character" row.
    std::int32_t modelID = 0;
    /// The "CharacterLv" row of the current level, as the server sent it.
    std::int32_t levelID = 0;
    /// The hero's disc, from the row's default.
    std::int32_t equipmentId = 0;
    /// One unlocked powerup per skill series (the one with the highest skill index), by ascending index.
    std::vector<std::int32_t> unlockSkillList;
    /// Every unlocked powerup, by descending skill index.
    std::vector<std::int32_t> unlockAllSkillList;
    /// The combat power, written whenever the PvE set of this hero is computed; 0 until then.
    std::int32_t power = 0;
    const ILCharacterCfg* cfg = nullptr;
    const ILCharacterLvCfg* lvcfg = nullptr;
    /// The league rank row id, set with the trophies.
    std::int32_t rankLevel = 0;
    /// The `beginMedal` of the next rank; 0 at the top rank.
    std::int32_t nextTrophy = 0;

    std::int32_t Level() const { return _level; }
    /// Recomputes the unlocked skills; only the roster sets it.
    void SetLevel(std::int32_t value);
    std::int32_t ActiveSkillId() const { return _activeSkillId; }
    std::int32_t trophy() const { return _trophy; }
    /// Also sets `rankLevel` and `nextTrophy`.
    void SetTrophy(std::int32_t value);

    bool IsOwned() const { return id > 0; }
    /// Owned, not at the last level, and every item of the level-up cost held.
    bool CanUpgrade() const;
    /// No level row after the current one.
    bool IsMaxLv() const;
    /// 0 when every synthesis cost is held, else the id of a short item (the one with the highest index).
    std::int32_t CanSynthesis() const;
    /// Whether every amount of a cost is held, walking from the last index (an id without an amount at its
    /// index costs nothing); true for no cost.
    static bool HoldsCost(const dm::tables::IntArray& items, const dm::tables::IntArray& amounts);
    /// The unlock level of the powerup, scanning the row's skills from the last; kNoSkill when absent.
    std::int32_t GetSkillUnlockLevel(std::int32_t powerupId) const;

private:
    std::int32_t _level = 0;
    std::int32_t _activeSkillId = 0;
    std::int32_t _trophy = 0;
};

}  // namespace Quillmere::UI
