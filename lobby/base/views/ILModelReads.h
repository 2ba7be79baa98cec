#pragma once

#include "lobby/base/define/ILNeighbours.h"

#include <cstdint>
#include <string>

struct ILCharacterLeagueLevelCfg;
struct ILCharacterLvCfg;
struct ILItemCfg;
struct ILPowerupCfg;
struct ILSkillSeriesCfg;

namespace Quillmere::UI
{

/// The hero record of the hero model; the shared views only hand it back to the hero reads.
class ILCharacterData;

/// What the shared views and widgets show of one hero.
struct ILHeroFacts
{
    /// The server's id; 0 for a hero not owned.
    std::int64_t id = 0;
    std::int32_t modelId = 0;
    std::int32_t trophy = 0;
    /// The `beginMedal` of the next rank; 0 at the top rank.
    std::int32_t nextTrophy = 0;
    std::int32_t rankLevel = 0;
    std::int32_t power = 0;
    bool canUpgrade = false;
    /// The "CharacterLv" row of the current level, or null.
    const ILCharacterLvCfg* lvcfg = nullptr;
};

/// The hero model as the shared views read it, bound by the hero model when one of its systems is made
/// (the start makes them all before any window opens). Main thread only.
class ILHeroReads : public ILNeighbours<ILHeroReads>
{
public:
    virtual ~ILHeroReads() = default;

    /// The owned hero of that server id, or false.
    virtual bool Find(std::int64_t heroId, ILHeroFacts& facts) const = 0;
    /// The hero of that "Character" row (owned or of the catalogue), or false.
    virtual bool FindModel(std::int32_t modelId, ILHeroFacts& facts) const = 0;
    virtual ILHeroFacts FactsOf(const ILCharacterData& hero) const = 0;
    /// The player's current hero (0: none).
    virtual std::int64_t CurrentHeroId() const = 0;
    /// What the hero code counts as held of an item.
    virtual std::int32_t HeldItem(std::int32_t itemId) const = 0;
    virtual const ILSkillSeriesCfg* SkillSeries(std::int32_t powerupId) const = 0;
    virtual std::string Describe(const ILPowerupCfg& cfg) const = 0;
    virtual std::string Describe(const ILSkillSeriesCfg& series, std::int32_t level) const = 0;
    /// The league row a trophy count reaches (the first row below it), or null.
    virtual const ILCharacterLeagueLevelCfg* LeagueRow(std::int32_t trophies) const = 0;
};

/// The inventory as the shared widgets read it; bound by the inventory (as ILHeroReads).
class ILItemReads : public ILNeighbours<ILItemReads>
{
public:
    virtual ~ILItemReads() = default;

    virtual std::int32_t ItemCount(std::int32_t itemId) const = 0;
    virtual std::int64_t CurrencyCount(std::int32_t type) const = 0;
    /// Whether a drop of that type names a linked row (a resource, part, treasure or hero) by its id.
    virtual bool IsLinkedDrop(std::int32_t dropType) const = 0;
    virtual const ILItemCfg* FindByTypeAndLink(std::int32_t type, std::int32_t linkId) const = 0;
    virtual std::string ItemName(const ILItemCfg& cfg) const = 0;
};

/// The worn parts as the shared widgets read them; bound by the part model (as ILHeroReads).
class ILPartReads : public ILNeighbours<ILPartReads>
{
public:
    virtual ~ILPartReads() = default;

    /// Seats wearing a part of the set.
    virtual std::int32_t WornOfSet(std::int32_t setId) const = 0;
};

}  // namespace Quillmere::UI
