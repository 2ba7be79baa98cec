/*
 * Keeps the powerup skills a player holds during a battle: it gains, upgrades, replaces and
 * removes them, steps them each simulation tick and answers combat's questions about them. A
 * series row leads through its level to a powerup row, and the factory turns the series' type
 * string into the powerup object that carries the behaviour. Each skill and its powerup live
 * together in an Entry; the map by series ID, the gain-ordered list and the ultimate pointers only
 * refer to it, so they must change together. Setup takes the hero's starting and equipped skills,
 * AddSkill handles later gains, and Dispose drops everything and unhooks the manager from its
 * actor.
 */
#include "battle/combat/powerups/SkillMgr.h"

#include "core/log/BDebug.h"

#include "tables/blob/TableError.h"

#include "battle/combat/powerups/DashMeleePowerups.h"
#include "battle/combat/powerups/DefensivePowerups.h"
#include "battle/combat/powerups/DiscPowerups.h"
#include "battle/combat/powerups/HitKillPowerups.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillFactory.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay
{

namespace
{

// Runs a table read and turns a TableException into a log line and an empty result, which is a
// null pointer for both row lookups below. Other exceptions pass through.
template <typename F>
auto Read(const char* what, F&& read) -> decltype(read())
{
    try
    {
        return read();
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("SkillMgr: ") + what + ": " + e.what());
        return {};
    }
}

const SkillSeriesCfg* SeriesRow(std::int32_t id)
{
    return Read("skill series row",
                [id]() -> const SkillSeriesCfg* { return CfgMgr::GetSkillSeriesCfg(id); });
}

const PowerupCfg* PowerupRow(std::int32_t id)
{
    return Read("powerup row", [id]() -> const PowerupCfg* { return CfgMgr::GetPowerupCfg(id); });
}

bool IsUltimateType(std::string_view type)
{
    return type.starts_with("Ultimate_");
}

}  // namespace

// The bytes in roomBlock_ start uninitialized and room_ is built over them, so roomBlock_ has to
// be declared before room_. The reserves and spare entries cover the first kSkillsAhead skills;
// later ones still work, but CreatSkill then allocates an Entry for each.
SkillMgr::SkillMgr()
    : roomBlock_(std::make_unique_for_overwrite<std::byte[]>(kRoomBytes)), room_(roomBlock_.get(), kRoomBytes)
{
    extraUpgradeSkillList.reserve(16);
    skillsList_.reserve(kSkillsAhead);
    entries_.reserve(kSkillsAhead);
    spareEntries_.reserve(kSkillsAhead);
    for (std::size_t i = 0; i < kSkillsAhead; ++i)
    {
        spareEntries_.push_back(std::make_unique<Entry>());
    }
    skillNodes_.Make(kSkillsAhead);
    entryNodes_.Make(kSkillsAhead);
    logNodes_.Make(kSkillsAhead);
}

SkillMgr::~SkillMgr() = default;

// Looks an entry up by the skill's address. That address stays valid while entries_ grows, because
// the vector moves only the owning pointers. Null for a skill that CreatSkill did not register.
SkillMgr::Entry* SkillMgr::EntryOf(const Skill& skill)
{
    const auto it = entryOf_.find(reinterpret_cast<std::uintptr_t>(&skill));
    return it == entryOf_.end() ? nullptr : it->second;
}

void SkillMgr::InitializeSkill(Skill& skill, const SkillSeriesCfg& cfg, std::int32_t level, bool isInitial)
{
    // The skill keeps the address of cfg, so the row has to outlive it. ResetLevel comes last
    // because it reads the series row, ID and level set here.
    skill.m_player = m_player_;
    skill.skillSeriesCfg = &cfg;
    skill.ID = cfg.ID;
    skill.level = level;
    skill.isInitialPowerup = isInitial;
    skill.isEnable = true;
    skill.abilityType = PowerupTypeFromName(cfg.type);
    ResetLevel(skill);
}

// Brings a skill to the row of its current level. The powerup object is made once, on the first
// successful call with a player; later levels keep that object and only run OnGain again, so
// OnGain has to cope with repeated calls. With a bad level or a missing row it logs and leaves the
// former cfgLevel in place.
void SkillMgr::ResetLevel(Skill& skill)
{
    const SkillSeriesCfg* cfg = skill.skillSeriesCfg;
    // Levels count from 1: with three skillIDs, level 3 reads index 2, while levels 0 and 4 are
    // refused.
    if (cfg == nullptr || !cfg->skillIDs || skill.level < 1 ||
        static_cast<std::size_t>(skill.level - 1) >= cfg->skillIDs->size())
    {
        BDebug::LogError("技能初始化数据错误。SkillSeries id : " + std::to_string(skill.ID) +
                         " ,level : " + std::to_string(skill.level));
        return;
    }
    const std::int32_t rowId = (*cfg->skillIDs)[static_cast<std::size_t>(skill.level - 1)];
    const PowerupCfg* row = PowerupRow(rowId);
    if (row == nullptr)
    {
        BDebug::LogError("技能初始化数据错误。SkillSeries id : " + std::to_string(skill.ID) + " ,level : " +
                         std::to_string(skill.level) + ",powerup id : " + std::to_string(rowId));
        return;
    }
    skill.cfgLevel = row;
    Entry* entry = EntryOf(skill);
    if (entry == nullptr)
    {
        return;
    }
    if (!entry->powerup && m_player_ != nullptr)
    {
        // The scope covers making and initializing the powerup; it has ended by the time OnGain
        // runs below.
        const Powerup::Powerup::RoomScope scope(&room_);
        entry->powerup = SkillFactory::CreatPowerup(cfg->type);
        // Set before Initialize, so that the powerup can already be reached through its skill
        // there.
        skill.powerup = entry->powerup.get();
        entry->powerup->Initialize(*m_player_, skill);
    }
    if (entry->powerup)
    {
        entry->powerup->OnGain();
    }
}

void SkillMgr::OnUpgrade(Skill& skill)
{
    // A Recover skill never rises in level; gaining it again just repeats its effect.
    if (skill.abilityType == PowerupType::Recover)
    {
        if (auto* powerup = static_cast<Powerup::Powerup*>(skill.powerup))
        {
            powerup->OnGain();
        }
        return;
    }
    if (skill.CanUpgrade())
    {
        // Raised first, since ResetLevel picks the row from skill.level.
        ++skill.level;
        ResetLevel(skill);
    }
}

// Detaches a skill without destroying it: the Entry still owns the powerup object, so a powerup
// that removes its own skill in mid-step is not deleted under its own feet. Dispose runs first,
// while the skill still has its player and rows.
void SkillMgr::DisposeSkill(Skill& skill)
{
    if (auto* powerup = static_cast<Powerup::Powerup*>(skill.powerup))
    {
        powerup->Dispose();
    }
    skill.powerup = nullptr;
    skill.m_player = nullptr;
    skill.skillSeriesCfg = nullptr;
    skill.cfgLevel = nullptr;
    skill.isEnable = false;
}

Skill* SkillMgr::CreatSkill(const SkillSeriesCfg& cfg, std::int32_t level, bool isInitial)
{
    if (spareEntries_.empty())
    {
        entries_.push_back(std::make_unique<Entry>());
    }
    else
    {
        entries_.push_back(std::move(spareEntries_.back()));
        spareEntries_.pop_back();
    }
    Skill& skill = entries_.back()->skill;
    // Must be registered before InitializeSkill, because ResetLevel finds the entry through this
    // map and would otherwise make no powerup.
    entryNodes_.At(entryOf_, reinterpret_cast<std::uintptr_t>(&skill)) = entries_.back().get();
    InitializeSkill(skill, cfg, level, isInitial);
    skill.Index = static_cast<std::int32_t>(skillsList_.size());
    // Listed only after initializing, so a search made from the powerup's first OnGain does not
    // find this skill yet.
    skillNodes_.At(skills_, cfg.ID) = &skill;
    skillsList_.push_back(&skill);
    if (IsUltimateType(cfg.type))
    {
        // Both ultimate pointers are set or both are null: a type with the prefix whose powerup is
        // no IUltimate clears the pair.
        ultimatePowerup_ = static_cast<Powerup::Powerup*>(skill.powerup);
        ultimate_ = dynamic_cast<IUltimate*>(ultimatePowerup_);
        if (ultimate_ == nullptr)
        {
            ultimatePowerup_ = nullptr;
        }
    }
    return &skill;
}

// Returns true when a held skill rules this series out. Otherwise it also removes the skill that
// the series replaces, so it is more than a query; the exclusions are checked first so that a
// refused series leaves the replaced skill untouched.
bool SkillMgr::Exclusion(const SkillSeriesCfg& cfg)
{
    if (cfg.exclusionIDs)
    {
        for (const std::int32_t id : *cfg.exclusionIDs)
        {
            if (skills_.count(id) != 0)
            {
                return true;
            }
        }
    }
    if (skills_.count(cfg.replaceID) != 0)
    {
        Remove(cfg.replaceID);
    }
    return false;
}

// Grants one free level to a Selection skill whose colour has an upgrade count above zero on the
// player. Each series gets it once until ResetPowerups: with a red count of 1, a new red skill
// that can upgrade goes from level 1 to 2 at once, and its next gain adds just one level.
void SkillMgr::ExtraUpgrade(Skill& skill)
{
    const SkillSeriesCfg* cfg = skill.skillSeriesCfg;
    if (cfg == nullptr || cfg->usingType != static_cast<std::int32_t>(SkillUseType::Selection) ||
        !skill.CanUpgrade() ||
        std::find(extraUpgradeSkillList.begin(), extraUpgradeSkillList.end(), skill.ID) !=
            extraUpgradeSkillList.end() ||
        m_player_ == nullptr)
    {
        return;
    }
    Fixed counter;
    switch (static_cast<SkillColor>(cfg->skillColor))
    {
        case SkillColor::Red:
            counter = m_player_->skill_AttackSkillUpgradeCount;
            break;
        case SkillColor::Blue:
            counter = m_player_->skill_TechniqueSkillUpgradeCount;
            break;
        case SkillColor::Green:
            counter = m_player_->skill_SurvivalSkillUpgradeCount;
            break;
        default:
            return;
    }
    if (counter > Fixed::Zero())
    {
        extraUpgradeSkillList.push_back(skill.ID);
        OnUpgrade(skill);
    }
}

Skill* SkillMgr::AddSkill(std::int32_t seriesId)
{
    return AddSkill(SeriesRow(seriesId));
}

Skill* SkillMgr::AddSkill(const SkillSeriesCfg& cfg)
{
    return AddSkill(&cfg);
}

// The common path of a gain in play: a held series is upgraded, a new one starts at level 1.
// Returns null for a missing row, a series the catalog refuses or an excluded one. The trigger is
// sent before the exclusion check, so listeners also hear of a Selection skill that is then
// excluded.
Skill* SkillMgr::AddSkill(const SkillSeriesCfg* cfg)
{
    if (cfg == nullptr)
    {
        BDebug::LogError("tablePowerup is null !");
        return nullptr;
    }
    if (const std::string* why = PowerupCatalog::Current().Refused(cfg->ID))
    {
        BDebug::LogError("SkillMgr: " + *why);
        return nullptr;
    }
    if (cfg->usingType == static_cast<std::int32_t>(SkillUseType::Selection) && m_player_ != nullptr)
    {
        m_player_->Send("AbilityTriggerType.OnAddSkill");
    }
    Skill* skill = FindSkill(cfg->ID);
    if (skill != nullptr)
    {
        OnUpgrade(*skill);
    }
    else
    {
        if (Exclusion(*cfg))
        {
            return nullptr;
        }
        skill = CreatSkill(*cfg, 1, false);
    }
    ExtraUpgrade(*skill);
    return skill;
}

// Unlike AddSkill, this sends no trigger, gives no extra upgrade and starts at the level passed
// in.
void SkillMgr::AddInitSkill(const SkillSeriesCfg& cfg, std::int32_t level)
{
    if (PowerupCatalog::Current().Refused(cfg.ID) != nullptr || Exclusion(cfg))
    {
        return;
    }
    CreatSkill(cfg, level, true);
}

void SkillMgr::Setup()
{
    if (EventMgr* hub = m_player_ != nullptr ? m_player_->eventComp() : nullptr)
    {
        // The trigger keys the powerups gained in play listen to first.
        hub->ReserveKeys(kKeysAhead, kKeyRoom);
    }
    // The cast also gives null for a null player, so this one check covers both.
    auto* hero = dynamic_cast<IHeroCombat*>(m_player_);
    if (hero == nullptr)
    {
        return;
    }
    if (const std::vector<std::int32_t>* starting = hero->StartingSkills())
    {
        for (const std::int32_t powerupId : *starting)
        {
            int level = 0;
            const int series = BattleUtil::GetPowerupGroup(powerupId, level);
            if (series < 0)
            {
                // A negative group means that no series is taken for this powerup ID, and it is
                // skipped.
                continue;
            }
            if (const SkillSeriesCfg* row = SeriesRow(series))
            {
                AddInitSkill(*row, level);
            }
        }
    }
    if (std::vector<std::int32_t>* equip = hero->EquipSkills())
    {
        // Equipped skills are added from last to first, which fixes their place in skillsList_ and
        // so the order of stepping and hashing. The list is emptied afterwards, so a second call
        // would not add them again.
        for (auto it = equip->rbegin(); it != equip->rend(); ++it)
        {
            AddSkill(*it);
        }
        equip->clear();
    }
}

void SkillMgr::Remove(std::int32_t seriesId)
{
    const auto it = skills_.find(seriesId);
    if (it == skills_.end())
    {
        return;
    }
    Skill* skill = it->second;
    // Compared before DisposeSkill, which clears skill->powerup and would hide the match.
    if (skill->powerup != nullptr && skill->powerup == ultimatePowerup_)
    {
        ultimate_ = nullptr;
        ultimatePowerup_ = nullptr;
    }
    DisposeSkill(*skill);
    skillsList_.erase(std::remove(skillsList_.begin(), skillsList_.end(), skill), skillsList_.end());
    skillNodes_.Erase(skills_, it);
}

Skill* SkillMgr::FindSkill(PowerupType type) const
{
    for (Skill* skill : skillsList_)
    {
        if (skill->abilityType == type)
        {
            return skill;
        }
    }
    return nullptr;
}

Skill* SkillMgr::FindSkill(std::int32_t seriesId) const
{
    const auto it = skills_.find(seriesId);
    return it == skills_.end() ? nullptr : it->second;
}

// A disabled skill does not count, and only the first skill of the type is looked at.
bool SkillMgr::Contains(PowerupType type) const
{
    const Skill* skill = FindSkill(type);
    return skill != nullptr && skill->isEnable;
}

bool SkillMgr::Contains(std::int32_t seriesId) const
{
    // Asks by type, so another held series of the same type also answers true; FindSkill with an
    // ID matches the exact series.
    return Contains(BattleUtil::GetPowerupType(seriesId));
}

void SkillMgr::ResetPowerups()
{
    for (auto it = skillsList_.rbegin(); it != skillsList_.rend(); ++it)
    {
        DisposeSkill(**it);
    }
    skillNodes_.Clear(skills_);
    skillsList_.clear();
    extraUpgradeSkillList.clear();
    current = nullptr;
    ultimate_ = nullptr;
    ultimatePowerup_ = nullptr;
}

// Returns true when a DorderDeath powerup not yet marked isUesed steps in; otherwise HP is left
// alone.
bool SkillMgr::LastStand()
{
    auto* last = FindSkill<Powerup::DorderDeath>(PowerupType::DorderDeath);
    if (last == nullptr || last->isUesed || m_player_ == nullptr)
    {
        return false;
    }
    m_player_->HP(Fixed::One());
    last->Enable();
    return true;
}

void SkillMgr::RecoveryForFriend(Actor& teammate)
{
    if (auto* overExcited = FindSkill<Powerup::OverExcited>(PowerupType::OverExcited))
    {
        overExcited->RecoveryForFriend(teammate);
    }
}

// On false, both outputs keep the caller's values.
bool SkillMgr::MultipleMelee(Fixed& meleeCount, Fixed& meleeTick) const
{
    const auto* strikes = FindSkill<Powerup::MultipleMelee>(PowerupType::MultipleMelee);
    if (strikes == nullptr)
    {
        return false;
    }
    meleeCount = strikes->meleeCount;
    meleeTick = strikes->meleeTick;
    return true;
}

SkillMgr::Fixed SkillMgr::ExplosionProbability() const
{
    const auto* explosive = FindSkill<Powerup::ExplosiveDisc>(PowerupType::ExplosiveDisc);
    return explosive != nullptr ? explosive->ExplosionProbability : Fixed::Zero();
}

// Folds in list order, so two runs agree only if they gained their skills in the same order.
// Missing rows fold as 0. The counts in logchoosecount stay out of the hash.
void SkillMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::uint64_t>(skillsList_.size()));
    for (const Skill* skill : skillsList_)
    {
        hasher.Fold(skill->skillSeriesCfg != nullptr ? skill->skillSeriesCfg->ID : 0);
        hasher.Fold(skill->cfgLevel != nullptr ? skill->cfgLevel->ID : 0);
        hasher.Fold(skill->isEnable);
        if (skill->powerup != nullptr)
        {
            static_cast<const Powerup::Powerup*>(skill->powerup)->FoldState(hasher);
        }
    }
    hasher.Fold(waitUpgradePowerupCount);
}

void SkillMgr::LogChooseSkill(std::int32_t seriesId)
{
    ++logNodes_.At(logchoosecount, seriesId);
}

void SkillMgr::OnSimulate(Fixed dt)
{
    PlayerComponent::OnSimulate(dt);
    // By index from the last: a powerup's step may remove skills.
    for (std::size_t i = skillsList_.size(); i-- > 0;)
    {
        // Several skills may go in one step: if index 2 of three removes two skills, one is left,
        // index 1 is skipped and index 0 still runs.
        if (i >= skillsList_.size())
        {
            continue;
        }
        Skill* skill = skillsList_[i];
        if (skill->isEnable && skill->powerup != nullptr)
        {
            static_cast<Powerup::Powerup*>(skill->powerup)->OnSimulate(dt);
        }
    }
}

void SkillMgr::Dispose()
{
    ResetPowerups();
    logNodes_.Clear(logchoosecount);
    // Cleared only when it still points here, so another manager set on the actor keeps its link.
    if (m_player_ != nullptr && m_player_->skillMrg == this)
    {
        m_player_->skillMrg = nullptr;
    }
    PlayerComponent::Dispose();
}

void AddSkillMgr(Actor& hero)
{
    const std::shared_ptr<SkillMgr> mgr = AddPlayerComp<SkillMgr>(hero);
    hero.skillMrg = mgr.get();
}

}  // namespace GamePlay
