/*
 * Answers the ILHeroReads queries from the hero systems: roster lookups go to ILCharacterSystem,
 * skill series and descriptions to ILPowerupSystem, and the current hero, item counts and league
 * rows to ILHeroNeighbours. The adapter keeps no state of its own, so each call asks those systems
 * afresh.
 */
#include "lobby/heroes/ILHeroModelReads.h"

#include "lobby/base/views/ILModelReads.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"

namespace Quillmere::UI
{

namespace
{

class HeroModelReads final : public ILHeroReads
{
public:
    bool Find(std::int64_t heroId, ILHeroFacts& facts) const override
    {
        return Fill(ILCharacterSystem::Instance()->GetCharacterData(heroId), facts);
    }
    bool FindModel(std::int32_t modelId, ILHeroFacts& facts) const override
    {
        // The 32-bit argument selects the lookup by model, which also finds heroes not yet owned;
        // widened to 64 bits, the same number would be taken for a hero id.
        return Fill(ILCharacterSystem::Instance()->GetCharacterData(modelId), facts);
    }
    ILHeroFacts FactsOf(const ILCharacterData& hero) const override
    {
        // These values are matched by position, so their order must follow the fields of
        // ILHeroFacts.
        return {hero.id,        hero.modelID, hero.trophy(),     hero.nextTrophy,
                hero.rankLevel, hero.power,   hero.CanUpgrade(), hero.lvcfg};
    }
    std::int64_t CurrentHeroId() const override { return ILHeroNeighbours::Get().CharacterId(); }
    std::int32_t HeldItem(std::int32_t itemId) const override
    {
        return ILHeroNeighbours::Get().GetItemCountByItemID(itemId);
    }
    const ILSkillSeriesCfg* SkillSeries(std::int32_t powerupId) const override
    {
        return ILPowerupSystem::Instance()->GetSkillSeriesCfg(powerupId);
    }
    std::string Describe(const ILPowerupCfg& cfg) const override
    {
        return ILPowerupSystem::PowerupDescribe(cfg);
    }
    std::string Describe(const ILSkillSeriesCfg& series, std::int32_t level) const override
    {
        return ILPowerupSystem::PowerupDescribe(series, level);
    }
    const ILCharacterLeagueLevelCfg* LeagueRow(std::int32_t trophies) const override
    {
        return ILHeroNeighbours::Get().GetCharacterLevelCfgByTrophy(trophies);
    }

private:
    // For a null hero the caller's facts stay untouched.
    bool Fill(const ILCharacterData* hero, ILHeroFacts& facts) const
    {
        if (hero == nullptr)
        {
            return false;
        }
        facts = FactsOf(*hero);
        return true;
    }
};

}  // namespace

void InstallHeroReads()
{
    // The static object lives until the program ends, so the bound pointer stays valid, and a
    // repeated call binds the same object.
    static HeroModelReads reads;
    ILHeroReads::Bind(&reads);
}

}  // namespace Quillmere::UI
