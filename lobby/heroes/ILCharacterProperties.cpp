// The property and combat-power side of ILCharacterSystem.
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/pools/ResourceObjectPool.h"
#include "core/time/TimeTool.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/tables/ILRounding.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

namespace
{

// The calculation-type codes of the tables and their slots, refilled from the constants at each start.
std::array<std::int32_t, 3> g_typeCodes{};
// Guards the zero-initialised array above: until InitProperties has run, CalculateTypeSlot answers
// -1 instead of matching a code of 0 to slot 0.
bool g_typesFilled = false;

/// Logs a fault of the tables once per key, so a bad row does not flood every recomputation.
void LogOnce(std::vector<std::int64_t>& seen, std::int64_t key, const std::string& text)
{
    // The list belongs to the caller, and the callers here pass a function-local static. A key is
    // therefore remembered for the life of the process, across Init and Destroy, and the same key
    // may still be logged once by another caller.
    if (std::find(seen.begin(), seen.end(), key) != seen.end())
    {
        return;
    }
    seen.push_back(key);
    BDebug::LogError(text);
}

/// The base set at `level`: the hero row's values, then every level row up to it, added in the order the
/// sums were defined in (both lists from their last element).
void FillBase(const ILCharacterSystem& system, ILPropertyMap& map, const ILCharacterData& hero,
              std::int32_t level)
{
    // Cleared before the null check, so a hero without a table row ends with an empty map; PowerOf
    // then finds no hp or damage in it and answers 0.
    map.clear();
    if (hero.cfg == nullptr)
    {
        return;
    }
    if (hero.cfg->properties)
    {
        const auto& base = *hero.cfg->properties;
        for (auto it = base.rbegin(); it != base.rend(); ++it)
        {
            // The property id travels as a float in x, so its fraction is dropped before it serves
            // as a key: 3.0 becomes 3.
            map.TryAdd(ToInt32(std::trunc(static_cast<double>(it->x))), it->y);
        }
    }
    // Both sources name the same hero, because ApplyLevelAndTrophy refuses a level row whose
    // heroId differs from modelID. The fallback serves heroes without a level row.
    const std::int32_t heroId = hero.lvcfg != nullptr ? hero.lvcfg->heroId : hero.modelID;
    const std::vector<const ILCharacterLvCfg*>* rows = system.GetCharacterLvListById(heroId);
    if (rows == nullptr)
    {
        return;
    }
    // BuildCatalogue stored these rows in reverse table order, so walking them backwards adds them
    // in table order. Float addition depends on order, so a changed walk can alter the last bits
    // of a sum.
    for (auto row = rows->rbegin(); row != rows->rend(); ++row)
    {
        // Level rows are increments, not totals. With a hero row of 100 hp and level rows of 10,
        // 12 and 15, level 2 gives 122 and level 3 gives 137. The loop skips instead of stopping,
        // so the rows need not be sorted by level.
        if ((*row)->lv > level || !(*row)->properties)
        {
            continue;
        }
        const auto& values = *(*row)->properties;
        for (auto it = values.rbegin(); it != values.rend(); ++it)
        {
            const std::int32_t id = ToInt32(std::trunc(static_cast<double>(it->x)));
            if (float* v = map.Find(id))
            {
                *v = *v + it->y;
            }
            else
            {
                // A property the hero row lacks starts from its first level value.
                map.Set(id, it->y);
            }
        }
    }
}

// Weighs the stronger attack and the hp, adds `extra` and rounds the total up. With throw 10.75,
// melee 8, hp 100.25, range weights 2 and 0.5 and extra 3, the rounded form gives 20 + 50.5 + 3 =
// 73.5, so 74; the unrounded form gives 21.5 + 50.125 + 3 = 74.625, so 75.
std::int32_t PowerOf(const ILPropertyMap& map, const ILCharacterCfg& cfg, std::int32_t extra, bool rounded)
{
    const float* t = map.Find(PropertyType::throwDamage);
    const float* m = map.Find(PropertyType::meleeDamage);
    const float* hp = map.Find(PropertyType::hp);
    // One missing value is enough to make the power 0, and `extra` is dropped with it. A property
    // that is present with the value 0 does count as found.
    if (t == nullptr || m == nullptr || hp == nullptr)
    {
        static std::vector<std::int64_t> logged;
        LogOnce(logged, cfg.ID,
                "ILCharacterSystem: hero " + std::to_string(cfg.ID) +
                    " has no hp, throw or melee damage; its power is 0");
        return 0;
    }
    // The melee weights are the starting choice; equal throw and melee damage goes to the range
    // weights. Both weights and the attack value must switch together.
    float atkArg = cfg.power_atk_melee_arg;
    float hpArg = cfg.power_hp_melee_arg;
    float attack = *m;
    if (*t >= *m)  // an undecided comparison (NaN) takes the melee branch
    {
        atkArg = cfg.power_atk_range_arg;
        hpArg = cfg.power_hp_range_arg;
        attack = *t;
    }
    // Attack is rounded down but hp is rounded up, each before it is weighted.
    const float a = rounded ? static_cast<float>(FloorToInt(attack)) : attack;
    const float h = rounded ? static_cast<float>(CeilToInt(*hp)) : *hp;
    // The sum is built in single float steps. Regrouping them may shift the last bit, and the
    // final round-up can turn that into a whole point of power.
    const float attackPart = atkArg * a;
    const float hpPart = hpArg * h;
    const float sum = attackPart + hpPart;
    const float total = sum + static_cast<float>(extra);
    return CeilToInt(total);
}

}  // namespace

// Turns a table code into the index of the three sums kept for each property: 0 for absolute, 1
// for initial percent, 2 for final percent. A code that matches none gives -1, which callers must
// test before indexing.
std::int32_t ILCharacterSystem::CalculateTypeSlot(std::int32_t typeCode)
{
    if (!g_typesFilled)
    {
        return -1;
    }
    for (std::size_t slot = 0; slot < g_typeCodes.size(); ++slot)
    {
        if (g_typeCodes[slot] == typeCode)
        {
            return static_cast<std::int32_t>(slot);
        }
    }
    return -1;
}

void ILCharacterSystem::InitProperties()
{
    // The order is fixed by the passes: AbsPass reads slot 0, and CalculateCharacterProperties
    // runs PercentPass with slots 1 and 2.
    g_typeCodes = {ILConstCfg::property_cal_abs(), ILConstCfg::property_cal_ini_percent(),
                   ILConstCfg::property_cal_final_percent()};
    g_typesFilled = true;
    Subscribe(true);
    // A second start without Destroy would otherwise leave the earlier trigger ticking next to the
    // new one.
    if (timeout)
    {
        timeout->Stop();
    }
    timeout = Quillmere::Resource::ObjectPool<Quillmere::Core::TimeTrigger>::GetObj();
    // The repeat count is the largest 32-bit signed integer, so in practice the tick runs until
    // Stop. It is bound to this object, which is why Destroy has to stop it.
    timeout->Start(kTickSeconds, Quillmere::Core::Action::Bind<&ILCharacterSystem::SecondTick>(this),
                   2147483647);
}

void ILCharacterSystem::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    // The three treasure events share one handler, since treasures feed the PvP sets as well as
    // the PvE set.
    const H pvp = H::Bind<&ILCharacterSystem::UpdatePvpDataChangeHandler>(this);
    HookEvents(
        {{HeroEvents::CharacterChangeSuccess,
          H::Bind<&ILCharacterSystem::CharacterChangeAllSuccessHandler>(this)},
         {HeroEvents::SlotDataIntensify, H::Bind<&ILCharacterSystem::SlotDataChangeHandler>(this)},
         {HeroEvents::PartlistAddDataChange, H::Bind<&ILCharacterSystem::PartListDataAddChangeHandler>(this)},
         {HeroEvents::SlotWearDataChange, H::Bind<&ILCharacterSystem::SlotWearDataChangeHandler>(this)},
         {HeroEvents::TreasureIntensify, pvp},
         {HeroEvents::TreasureDataAdd, pvp},
         {HeroEvents::TreasureWearInfoChange, pvp}},
        on);
}

// Building blocks.

void ILCharacterSystem::CalculateCharacterBaseProperties(ILPropertyMap& map, const ILCharacterData& hero)
{
    FillBase(*Instance(), map, hero, hero.Level());
}

void ILCharacterSystem::CalculateCharacterUpLvBaseProperties(ILPropertyMap& map, const ILCharacterData& hero)
{
    // Where no level row exists for the next level, the result equals the base set of the present
    // level.
    FillBase(*Instance(), map, hero, hero.Level() + 1);
}

// Appends to `entries` without clearing, so several sources can be stacked in one list. A row
// reads as property id, value, kind: {5, 300, 1} becomes a final-percent entry of 300 for property
// 5, which is +3%. Kind 0 gives an absolute entry; initial percent cannot come from here.
void ILCharacterSystem::CollectionSkillProperties(std::span<const std::int32_t> powerups,
                                                  ILPropertyEntries& entries)
{
    static std::vector<std::int64_t> logged;
    for (auto p = powerups.rbegin(); p != powerups.rend(); ++p)
    {
        const ILPowerupCfg* cfg = ILCfgMgr::GetILPowerupCfg(*p);
        if (cfg == nullptr || !cfg->attribute)
        {
            continue;
        }
        const auto& rows = *cfg->attribute;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        {
            if (!*row)
            {
                continue;
            }
            const std::vector<std::int32_t>& r = **row;
            // The size test also covers the reads of r[0] and r[1] below, as a shorter row gets
            // kind -1 and is skipped.
            const std::int32_t kind = r.size() >= 3 ? r[2] : -1;
            if (kind != 0 && kind != 1)
            {
                // The key is the powerup id, so further bad rows of the same powerup are skipped
                // silently.
                LogOnce(logged, *p,
                        "ILCharacterSystem: powerup " + std::to_string(*p) +
                            " has an attribute row of no known kind; the row adds nothing");
                continue;
            }
            entries.push_back(
                {r[0], kind == 0 ? ILConstCfg::property_cal_abs() : ILConstCfg::property_cal_final_percent(),
                 r[1]});
        }
    }
}

void ILCharacterSystem::CollectionCharacterProperties(const ILCharacterData& hero, ILPropertyEntries& entries)
{
    CollectionSkillProperties(hero.unlockAllSkillList, entries);
}

void ILCharacterSystem::CollectionModulesProperties(const ILCharacterData& hero, ILPropertyEntries& entries,
                                                    bool isPVE)
{
    // Hero skills and treasures count in both modes; parts and the PvE treasure entries are added
    // for PvE alone. SlotWearDataChangeHandler relies on this split.
    CollectionCharacterProperties(hero, entries);
    const ILHeroNeighbours& neighbours = ILHeroNeighbours::Get();
    neighbours.CollectionTreasureProperties(entries);
    if (isPVE)
    {
        neighbours.CollectionPartProperties(entries);
        neighbours.CollectionTreasurePveProperties(entries);
    }
}

// Collects every skill open at the next level, not just those that the level adds: at level 4 with
// open levels 1, 5 and 10 it returns the first two. The reference is to a shared member that the
// next call overwrites.
const std::vector<std::int32_t>& ILCharacterSystem::CalculateNewUnlockSkills(const ILCharacterData& hero)
{
    _newUnlockSkills.clear();
    if (hero.cfg != nullptr && hero.cfg->skill && hero.cfg->openSkillLevel)
    {
        const std::vector<std::int32_t>& skills = *hero.cfg->skill;
        const std::vector<std::int32_t>& levels = *hero.cfg->openSkillLevel;
        // The two columns are parallel, so an entry without a partner in the other list is
        // ignored.
        for (std::size_t i = 0; i < std::min(skills.size(), levels.size()); ++i)
        {
            if (levels[i] <= hero.Level() + 1)
            {
                _newUnlockSkills.push_back(skills[i]);
            }
        }
    }
    return _newUnlockSkills;
}

void ILCharacterSystem::CollectionCharacterUpLvProperties(const ILCharacterData& hero,
                                                          ILPropertyEntries& entries)
{
    // This list stands in for unlockAllSkillList and already includes the skills open today.
    // Collecting both would count those twice.
    const std::vector<std::int32_t>& skills = CalculateNewUnlockSkills(hero);
    if (!skills.empty())
    {
        CollectionSkillProperties(skills, entries);
    }
}

// Folds the entries into three sums per property. Absolute entries of 50 and 20 and a final
// percent of 300 on one property give {70, 0, 300}. It adds to whatever `modifiers` holds, so the
// caller clears it beforehand.
void ILCharacterSystem::AdditionProperties(ILPropertyModifiers& modifiers, const ILPropertyEntries& entries)
{
    static std::vector<std::int64_t> logged;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        const std::int32_t slot = CalculateTypeSlot(it->type);
        // A skipped entry creates no modifier, yet DstinctPropertyID still lists its property. The
        // passes therefore have to cope with an id that has no sums.
        if (slot < 0)
        {
            LogOnce(logged, it->type,
                    "ILCharacterSystem: calculation type " + std::to_string(it->type) +
                        " is none of the three; its entries add nothing");
            continue;
        }
        float& sum = modifiers.GetOrAdd(it->id, {0.0f, 0.0f, 0.0f})[static_cast<std::size_t>(slot)];
        sum = sum + static_cast<float>(it->value);
    }
}

// Lists each property id once, in the order met from the end of the entries. The passes depend on
// that, because an id listed twice would have its percent and absolute sums applied twice.
void ILCharacterSystem::DstinctPropertyID(std::vector<std::int32_t>& distinct,
                                          const ILPropertyEntries& entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        if (std::find(distinct.begin(), distinct.end(), it->id) == distinct.end())
        {
            distinct.push_back(it->id);
        }
    }
}

namespace
{

// Percent values are stored in ten-thousandths: 10000 stands for +100%.
constexpr float kTenThousandth = 0.0001f;

void PercentPass(ILPropertyMap& map, const ILPropertyModifiers& modifiers,
                 std::span<const std::int32_t> distinct, std::size_t slot)
{
    for (std::int32_t id : distinct)
    {
        const auto* m = modifiers.Find(id);
        float* v = map.Find(id);
        // A percentage does not create a property; an id missing from the map stays missing.
        if (m == nullptr || v == nullptr)
        {
            continue;
        }
        // A sum of 2500 gives a share of about 0.25 and a factor of about 1.25, taking 200 to
        // about 250. Entries of one type are summed first, so they do not compound with each
        // other.
        const float share = (*m)[slot] * kTenThousandth;
        const float factor = 1.0f + share;
        *v = factor * *v;
    }
}

void AbsPass(ILPropertyMap& map, const ILPropertyModifiers& modifiers, std::span<const std::int32_t> distinct)
{
    for (std::int32_t id : distinct)
    {
        const auto* m = modifiers.Find(id);
        if (m == nullptr)
        {
            continue;  // only entries the types let through
        }
        if (float* v = map.Find(id))
        {
            *v = (*m)[0] + *v;
        }
        else
        {
            // Unlike the percent passes, this one creates the missing property, even with 0 when
            // its entries were percentages alone.
            map.Set(id, (*m)[0]);
        }
    }
}

}  // namespace

// The order decides the result: initial percent scales the base, absolute values come on top, and
// final percent scales both. A base of 100 with 1000 initial, 50 absolute and 2000 final goes 110,
// 160, 192.
void ILCharacterSystem::CalculateCharacterProperties(ILPropertyMap& map, const ILPropertyModifiers& modifiers,
                                                     std::span<const std::int32_t> distinct)
{
    PercentPass(map, modifiers, distinct, 1);
    AbsPass(map, modifiers, distinct);
    PercentPass(map, modifiers, distinct, 2);
}

// Percent sums are ignored, so a part is rated by its flat values on top of the hero's base.
void ILCharacterSystem::CalculateCharacterPropertiesOnlyABS(ILPropertyMap& map,
                                                            const ILPropertyModifiers& modifiers,
                                                            std::span<const std::int32_t> distinct)
{
    AbsPass(map, modifiers, distinct);
}

std::int32_t ILCharacterSystem::CalculateCharacterPower(const ILPropertyMap& map, const ILCharacterCfg& cfg,
                                                        std::int32_t extra)
{
    return PowerOf(map, cfg, extra, true);
}

std::int32_t ILCharacterSystem::CalculateCharacterPower(const ILPropertyMap& map, const ILCharacterData& hero)
{
    if (hero.cfg == nullptr)
    {
        return 0;
    }
    return PowerOf(map, *hero.cfg, ILHeroNeighbours::Get().CalculatePartExtraPower(), true);
}

std::int32_t ILCharacterSystem::CalculatePartPower(const ILPropertyMap& map, const ILCharacterCfg& cfg,
                                                   std::int32_t extra)
{
    return PowerOf(map, cfg, extra, false);
}

std::int32_t ILCharacterSystem::CalculatePartPower(const ILPropertyMap& map, const ILCharacterData& hero,
                                                   const ILPartData& part)
{
    if (hero.cfg == nullptr)
    {
        return 0;
    }
    return PowerOf(map, *hero.cfg, ILHeroNeighbours::Get().SingleCalculatePartExtraPower(part), false);
}

// The sets.

void ILCharacterSystem::ComputeSet(ILPropertySet& set, ILCharacterData& hero, bool upLevel, bool isPVE)
{
    // The collectors and AdditionProperties append or accumulate, so leftovers from the previous
    // hero would be counted again without this.
    set.Clear();
    FillBase(*this, set.result, hero, upLevel ? hero.Level() + 1 : hero.Level());
    // `isPVE` has no effect on this branch: the next-level set takes skills and treasures, without
    // parts.
    if (upLevel)
    {
        CollectionCharacterUpLvProperties(hero, set.entries);
        ILHeroNeighbours::Get().CollectionTreasureProperties(set.entries);
    }
    else
    {
        CollectionModulesProperties(hero, set.entries, isPVE);
    }
    // The sums and the id list must both be complete before the passes run, because each pass
    // walks the ids and looks up its sums.
    AdditionProperties(set.modifiers, set.entries);
    DstinctPropertyID(set.distinct, set.entries);
    CalculateCharacterProperties(set.result, set.modifiers, set.distinct);
}

void ILCharacterSystem::CalculateCharacterPvpProperties(ILCharacterData& hero)
{
    ComputeSet(_pvp, hero, false, false);
}

void ILCharacterSystem::CalculateCharacterPveProperties(ILCharacterData& hero)
{
    ComputeSet(_pve, hero, false, true);
    // The power comes from the PvE result just computed and is stored on the hero, so refreshing
    // the PvE set also refreshes the hero's power.
    hero.power = CalculateCharacterPower(_pve.result, hero);
}

void ILCharacterSystem::CalculateCharacterUpLvPvpProperties(ILCharacterData& hero)
{
    if (hero.lvcfg == nullptr)
    {
        return;
    }
    ComputeSet(_pvpUpLv, hero, true, false);
}

// Recomputes on each call and returns a reference to shared storage. The next PvP computation, for
// whichever hero, overwrites it, so values needed longer must be copied.
const ILPropertyMap& ILCharacterSystem::GetCharacterPvpProperties(ILCharacterData& hero)
{
    CalculateCharacterPvpProperties(hero);
    return _pvp.result;
}

const ILPropertyMap& ILCharacterSystem::GetCharacterUpLvPvpProperties(ILCharacterData& hero)
{
    CalculateCharacterUpLvPvpProperties(hero);
    return _pvpUpLv.result;
}

// Reads the last computed PvE result without recomputing, so the answer belongs to the hero that
// was calculated last. An absent property reads as 0.
float ILCharacterSystem::GetCharacterPropertyByID(std::int32_t propertyId) const
{
    const float* v = _pve.result.Find(propertyId);
    return v == nullptr ? 0.0f : *v;
}

// Expects the hero's base set in `into`, adds the part's flat values to it and stores the
// resulting power on the part. Since `into` is changed, it cannot serve a second part without
// being refilled.
void ILCharacterSystem::RatePart(ILCharacterData& hero, ILPartData& part, ILPropertyMap& into)
{
    // The ratings use the PvE scratch, never the PvE result.
    _pve.ClearScratch();
    const ILHeroNeighbours& neighbours = ILHeroNeighbours::Get();
    neighbours.CollectionSimplePartProperties(part, _pve.entries, false);
    AdditionProperties(_pve.modifiers, _pve.entries);
    DstinctPropertyID(_pve.distinct, _pve.entries);
    CalculateCharacterPropertiesOnlyABS(into, _pve.modifiers, _pve.distinct);
    neighbours.SetPartPower(part, CalculatePartPower(into, hero, part));
}

void ILCharacterSystem::RateParts(ILCharacterData& hero, std::span<ILPartData* const> parts)
{
    FillBase(*this, _charPartProperties, hero, hero.Level());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    {
        if (*it == nullptr)
        {
            continue;
        }
        // The base is summed once for the whole list, and each part starts from a fresh copy;
        // otherwise the values of one part would leak into the next.
        _charPartTmpProperties.CopyFrom(_charPartProperties);
        RatePart(hero, **it, _charPartTmpProperties);
    }
}

void ILCharacterSystem::CalculateCharacterAllPartProperties(ILCharacterData& hero)
{
    RateParts(hero, ILHeroNeighbours::Get().GetPartList());
}

void ILCharacterSystem::CalculateCharacterSlotPartProperties(ILCharacterData& hero, std::int32_t slotId)
{
    RateParts(hero, ILHeroNeighbours::Get().GetPartsDataBySeat(slotId));
}

void ILCharacterSystem::CalculateCharacterSimplePartProperties(ILCharacterData& hero, ILPartData& part)
{
    // With a single part the base map can be used up directly, because both users of
    // _charPartProperties refill it first.
    FillBase(*this, _charPartProperties, hero, hero.Level());
    RatePart(hero, part, _charPartProperties);
}

// Events of the current hero.

void ILCharacterSystem::CharacterChangeAllSuccessHandler(EventData& /*data*/)
{
    if (ILCharacterData* hero = CurrentCharacter())
    {
        CalculateCharacterPvpProperties(*hero);
        CalculateCharacterUpLvPvpProperties(*hero);
        CalculateCharacterPveProperties(*hero);
        CalculateCharacterAllPartProperties(*hero);
    }
}

// Merely records the seat and a deadline; SecondTick does the work. A burst of changes thus costs
// one PvE computation instead of one per change.
void ILCharacterSystem::SlotDataChangeHandler(EventData& data)
{
    if (!isDirty)
    {
        temporaryTime = Drakmoor2::Tools::TimeTool::ServerMillisec() + kSeatDelayMs;
        isDirty = true;
        dirtySeats.clear();
    }
    // A seat changed while one waits joins it: the deadline stays, and every seat is re-rated.
    if (std::find(dirtySeats.begin(), dirtySeats.end(), data.intdata) == dirtySeats.end())
    {
        dirtySeats.push_back(data.intdata);
    }
}

void ILCharacterSystem::PartListDataAddChangeHandler(EventData& data)
{
    ILCharacterData* hero = CurrentCharacter();
    ILPartData* part = ILHeroNeighbours::Get().GetPartInfo(data.longdata);
    // The new part is rated on its own, and the hero's sets are left alone.
    if (hero != nullptr && part != nullptr)
    {
        CalculateCharacterSimplePartProperties(*hero, *part);
    }
}

void ILCharacterSystem::SlotWearDataChangeHandler(EventData& /*data*/)
{
    if (ILCharacterData* hero = CurrentCharacter())
    {
        // Worn parts enter the PvE set alone, so the PvP sets and the part ratings need no
        // refresh.
        CalculateCharacterPveProperties(*hero);
    }
}

void ILCharacterSystem::UpdatePvpDataChangeHandler(EventData& /*data*/)
{
    if (ILCharacterData* hero = CurrentCharacter())
    {
        // Part ratings are not redone here, since they use the hero's base and the part's own
        // entries, without treasures.
        CalculateCharacterPvpProperties(*hero);
        CalculateCharacterUpLvPvpProperties(*hero);
        CalculateCharacterPveProperties(*hero);
    }
}

void ILCharacterSystem::SecondTick()
{
    // The work runs on the first tick at or after the deadline, so the real delay can exceed
    // kSeatDelayMs by up to one tick.
    if (!isDirty || temporaryTime > Drakmoor2::Tools::TimeTool::ServerMillisec())
    {
        return;
    }
    isDirty = false;
    if (ILCharacterData* hero = CurrentCharacter())
    {
        CalculateCharacterPveProperties(*hero);
        for (std::int32_t seat : dirtySeats)
        {
            CalculateCharacterSlotPartProperties(*hero, seat);
        }
        // Published once after the power and the waiting seats are up to date, so listeners read
        // finished values.
        EventsManager::Publish(HeroEvents::CharacterPowerChange);
    }
    dirtySeats.clear();
}

}  // namespace Quillmere::UI
