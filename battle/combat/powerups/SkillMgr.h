#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/combat/powerups/Powerup.h"
#include "battle/combat/powerups/SpareNodes.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/PlayerComponent.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <vector>

namespace GamePlay
{

/// SkillSeries usingType: only Selection series are choosable (the add event, the extra upgrade).
enum class SkillUseType : std::int32_t
{
    Selection = 0,
    ActiveSkill = 1,
    InActiveSkill = 2,
    TreasureMajor = 3,
    TreasureMinor = 4,
    Part = 5,
    Events = 6,
    Cancel = 99,
};

enum class SkillColor : std::int32_t
{
    None = 0,
    Red = 1,
    Blue = 2,
    Green = 3,
};

/// A hero's skills: the starting and equipment skills of its match entry, the series it gains during
/// the match with their exclusions, replacements, upgrades and one extra upgrade each, stepped every
/// battle step. Skills and their powerups stay allocated until the manager goes, so a handler list
/// that was being walked when one was disposed never reaches freed memory.
class SkillMgr : public PlayerComponent, public ISkillMgr
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    SkillMgr();
    ~SkillMgr() override;

    Skill* current = nullptr;
    /// Powerup choices still owed to the hero.
    std::int32_t waitUpgradePowerupCount = 0;
    std::vector<std::int32_t> extraUpgradeSkillList;
    std::map<std::int32_t, std::int32_t> logchoosecount;

    const std::vector<Skill*>& skillsList() const override { return skillsList_; }
    const std::map<std::int32_t, Skill*>& skills() const override { return skills_; }

    void Setup() override;
    void AddInitSkill(const SkillSeriesCfg& cfg, std::int32_t level);
    Skill* AddSkill(std::int32_t seriesId);
    Skill* AddSkill(const SkillSeriesCfg& cfg) override;
    Skill* AddSkill(const SkillSeriesCfg* cfg);
    Skill* CreatSkill(const SkillSeriesCfg& cfg, std::int32_t level, bool isInitial);
    /// True when an owned series bars cfg; otherwise removes the series it replaces.
    bool Exclusion(const SkillSeriesCfg& cfg);
    void ExtraUpgrade(Skill& skill);
    void Remove(std::int32_t seriesId);
    bool Contains(PowerupType type) const;
    bool Contains(std::int32_t seriesId) const;
    Skill* FindSkill(PowerupType type) const;
    Skill* FindSkill(std::int32_t seriesId) const;
    template <typename T>
    T* FindSkill(PowerupType type) const
    {
        const Skill* skill = FindSkill(type);
        return skill != nullptr ? dynamic_cast<T*>(skill->powerup) : nullptr;
    }
    void EnableAllPowerup() {}
    void ResetPowerups() override;
    void FoldState(StateHasher& hasher) const override;
    void LogChooseSkill(std::int32_t seriesId) override;
    const std::map<std::int32_t, std::int32_t>& GetLogSkill() const { return logchoosecount; }

    IUltimate* ultimate() const override { return ultimate_; }
    bool LastStand() override;
    void RecoveryForFriend(Actor& teammate) override;
    bool MultipleMelee(Fixed& meleeCount, Fixed& meleeTick) const override;
    Fixed ExplosionProbability() const override;
    Powerup::Powerup* UltimatePowerup() const { return ultimatePowerup_; }

    // The life of a skill record.
    void InitializeSkill(Skill& skill, const SkillSeriesCfg& cfg, std::int32_t level, bool isInitial);
    void OnUpgrade(Skill& skill);
    void ResetLevel(Skill& skill);
    void DisposeSkill(Skill& skill);

    void Dispose() override;

protected:
    void OnSimulate(Fixed dt) override;

private:
    struct Entry
    {
        Skill skill;
        std::unique_ptr<Powerup::Powerup> powerup;
    };

    Entry* EntryOf(const Skill& skill);

    // Skills a hero may gain in a match before its lists and maps grow: their records and nodes are
    // made with the manager, so a powerup gained in play takes them.
    static constexpr std::size_t kSkillsAhead = 16;
    // Keys of the hero's event hub made ahead, and their room ("AbilityTriggerType.OnCastUltimate"):
    // the 16 trigger keys powerups listen to, and a few the hero's other listeners take first.
    static constexpr std::size_t kKeysAhead = 20;
    static constexpr std::size_t kKeyRoom = 40;

    // The powerups' objects and ledgers, made in a block kept with the manager (declared before the
    // entries, so it goes after them). Their memory is given back only with the manager: powerups
    // stay until then anyway.
    static constexpr std::size_t kRoomBytes = 16 * 1024;
    std::unique_ptr<std::byte[]> roomBlock_;
    std::pmr::monotonic_buffer_resource room_;

    std::map<std::int32_t, Skill*> skills_;
    std::vector<Skill*> skillsList_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    // Each entry by its skill's address, for EntryOf: a look through every entry on each skill made
    // would make a hero given many skills quadratic. Only looked up, never walked: no order to keep.
    std::map<std::uintptr_t, Entry*> entryOf_;
    SpareNodes<std::map<std::uintptr_t, Entry*>> entryNodes_;
    SpareNodes<std::map<std::int32_t, Skill*>> skillNodes_;
    SpareNodes<std::map<std::int32_t, std::int32_t>> logNodes_;
    IUltimate* ultimate_ = nullptr;
    Powerup::Powerup* ultimatePowerup_ = nullptr;
};

/// Gives a hero its skill manager and points skillMrg at it.
void AddSkillMgr(Actor& hero);

}  // namespace GamePlay
