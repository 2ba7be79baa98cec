#pragma once

#include "lobby/base/views/ILModelReads.h"

namespace dm::tests
{

/// The shared views' model reads of a lobby without heroes, inventory or parts: nothing found, held or
/// worn, no text. Bound by the lobby harness for the kinds no model has bound, so a widget test needs no
/// model systems.
class EmptyHeroReads final : public Quillmere::UI::ILHeroReads
{
public:
    bool Find(std::int64_t, Quillmere::UI::ILHeroFacts&) const override { return false; }
    bool FindModel(std::int32_t, Quillmere::UI::ILHeroFacts&) const override { return false; }
    Quillmere::UI::ILHeroFacts FactsOf(const Quillmere::UI::ILCharacterData&) const override { return {}; }
    std::int64_t CurrentHeroId() const override { return 0; }
    std::int32_t HeldItem(std::int32_t) const override { return 0; }
    const ILSkillSeriesCfg* SkillSeries(std::int32_t) const override { return nullptr; }
    std::string Describe(const ILPowerupCfg&) const override { return {}; }
    std::string Describe(const ILSkillSeriesCfg&, std::int32_t) const override { return {}; }
    const ILCharacterLeagueLevelCfg* LeagueRow(std::int32_t) const override { return nullptr; }
};

class EmptyItemReads final : public Quillmere::UI::ILItemReads
{
public:
    std::int32_t ItemCount(std::int32_t) const override { return 0; }
    std::int64_t CurrencyCount(std::int32_t) const override { return 0; }
    bool IsLinkedDrop(std::int32_t) const override { return false; }
    const ILItemCfg* FindByTypeAndLink(std::int32_t, std::int32_t) const override { return nullptr; }
    std::string ItemName(const ILItemCfg&) const override { return {}; }
};

class EmptyPartReads final : public Quillmere::UI::ILPartReads
{
public:
    std::int32_t WornOfSet(std::int32_t) const override { return 0; }
};

/// Binds the empty reads of each kind nobody bound; UnbindEmptyModelReads drops those still bound.
void BindEmptyModelReads();
void UnbindEmptyModelReads();

}  // namespace dm::tests
