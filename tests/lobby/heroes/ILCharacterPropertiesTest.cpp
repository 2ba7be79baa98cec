/*
 * Checks how property sets and power are worked out, from the bare arithmetic up to the events
 * that trigger it. The first tests call the static passes on small hand-made maps and compare them
 * with a file of reference cases. The later ones own hero 1 over the fixture's tables, give the
 * fake neighbours treasures, worn entries and parts, and read the PvP, PvE, next-level and part
 * sets. The last ones publish events and watch power and the rating count, including the delayed
 * recomputation after seat changes.
 */
#include "core/events/EventsManager.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "tests/lobby/heroes/HeroFixture.h"

#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

namespace
{

using namespace dm::tests::heroes;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ILPropertyModifiers;
namespace Events = Quillmere::UI::HeroEvents;

using HeroProperties = HeroTest;

// Comparisons with NaN are false, so as a throw value it can never count as at least the melee
// value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a map from id and value pairs; a property left out is absent, which the passes treat
// differently from one that is present with 0.
ILPropertyMap MapOf(std::initializer_list<std::pair<std::int32_t, float>> values)
{
    ILPropertyMap map;
    for (const auto& [id, v] : values)
    {
        map.Set(id, v);
    }
    return map;
}

/// The three passes over a base map and entries, as the sets run them.
ILPropertyMap Combine(ILPropertyMap map, const ILPropertyEntries& entries, bool absOnly = false)
{
    // Entries are first summed by property and calculation type. The list of distinct ids then
    // lets the last pass combine each property once, however many entries name it.
    ILPropertyModifiers modifiers;
    std::vector<std::int32_t> distinct;
    ILCharacterSystem::AdditionProperties(modifiers, entries);
    ILCharacterSystem::DstinctPropertyID(distinct, entries);
    if (absOnly)
    {
        // This variant leaves both percentages out and adds the absolute sums only; part ratings
        // are built on it.
        ILCharacterSystem::CalculateCharacterPropertiesOnlyABS(map, modifiers, distinct);
    }
    else
    {
        ILCharacterSystem::CalculateCharacterProperties(map, modifiers, distinct);
    }
    return map;
}

// The order is attack then hp, range before melee in each pair. All four are floats, so swapped
// arguments would still compile.
ILCharacterCfg Coefficients(float rangeAtk, float meleeAtk, float rangeHp, float meleeHp)
{
    ILCharacterCfg cfg;
    cfg.power_atk_range_arg = rangeAtk;
    cfg.power_atk_melee_arg = meleeAtk;
    cfg.power_hp_range_arg = rangeHp;
    cfg.power_hp_melee_arg = meleeHp;
    return cfg;
}

TEST_F(HeroProperties, CombinesInitialPercentThenAbsoluteThenFinalPercent)
{
    struct Case
    {
        const char* what;
        ILPropertyEntries entries;
        float expected;
    };
    // Percent entries count in ten-thousandths, so 10000 adds 100 %. The second row runs 50 x 2 =
    // 100, + 10 = 110, x 2 = 220; the third sums its absolutes first, (50 + 4 + 6) x 1.5 = 90.
    const Case cases[] = {
        {"initial percent and absolute", {{2, kInit, 10000}, {2, kAbs, 10}}, 110.0f},
        {"then the final percent", {{2, kInit, 10000}, {2, kAbs, 10}, {2, kFinal, 10000}}, 220.0f},
        {"entries of one slot add up", {{2, kAbs, 4}, {2, kAbs, 6}, {2, kFinal, 5000}}, 90.0f},
        {"a negative percent", {{2, kInit, -5000}}, 25.0f},
    };
    for (const Case& c : cases)
    {
        const ILPropertyMap result = Combine(MapOf({{2, 50.0f}}), c.entries);
        EXPECT_EQ(*result.Find(2), c.expected) << c.what;
    }
}

TEST_F(HeroProperties, APropertyGivenOnlyByModulesSkipsTheInitialPercent)
{
    // Property 7 has no base value for the initial percent to raise, so only 30 x 1.5 = 45
    // remains.
    const ILPropertyMap result =
        Combine(MapOf({}),
                {{7, kInit, 10000}, {7, kAbs, 30}, {7, kFinal, 5000}, {8, kInit, 5000}, {8, kFinal, 5000}});
    EXPECT_EQ(*result.Find(7), 45.0f);
    ASSERT_NE(result.Find(8), nullptr);  // percentages alone: present, and 0
    EXPECT_EQ(*result.Find(8), 0.0f);
}

TEST_F(HeroProperties, EntriesOfNoKnownCalculationTypeAddNothing)
{
    const ILPropertyMap result = Combine(MapOf({{2, 50.0f}}), {{2, 99, 10000}, {9, 0, 5}, {2, kAbs, 1}});
    EXPECT_EQ(*result.Find(2), 51.0f);
    // A property named only by an unknown type is not even created, whereas one with known
    // percentages alone is present with 0.
    EXPECT_EQ(result.Find(9), nullptr);
}

TEST_F(HeroProperties, HeroPowerRoundsTheInputsAndPartPowerUsesThemAsTheyAre)
{
    // Both powers round their final sum up. With melee 10.8 and hp 20.2 the hero sum 30 + 5.25 + 2
    // = 37.25 gives 38, and the part sum 39.45 gives 40.
    const ILCharacterCfg cfg = Coefficients(2.0f, 3.0f, 0.5f, 0.25f);
    struct Case
    {
        const char* what;
        float t, m, hp;
        std::int32_t extra, hero, part;
    };
    const Case cases[] = {
        // Range: 2 x floor(10.8) + 0.5 x ceil(20.2) = 30.5; raw 2 x 10.8 + 0.5 x 20.2 = 31.7.
        {"throw above melee", 10.8f, 5.0f, 20.2f, 0, 31, 32},
        {"throw equal to melee takes the range coefficients", 10.8f, 10.8f, 20.2f, 0, 31, 32},
        // Melee: 3 x 10 + 0.25 x 21 = 35.25 + 2; raw 3 x 10.8 + 0.25 x 20.2 + 2 = 39.45.
        {"melee above throw", 4.0f, 10.8f, 20.2f, 2, 38, 40},
        {"an undecided comparison takes melee", kNaN, 10.8f, 20.2f, 2, 38, 40},
        {"nothing to round", 10.0f, 1.0f, 20.0f, 5, 35, 35},
    };
    for (const Case& c : cases)
    {
        // Power reads three properties: 2 is hp, 35 is throw and 36 is melee.
        const ILPropertyMap map = MapOf({{2, c.hp}, {35, c.t}, {36, c.m}});
        EXPECT_EQ(ILCharacterSystem::CalculateCharacterPower(map, cfg, c.extra), c.hero) << c.what;
        EXPECT_EQ(ILCharacterSystem::CalculatePartPower(map, cfg, c.extra), c.part) << c.what;
    }
    // A set without one of the three has no power rather than a made-up one.
    EXPECT_EQ(ILCharacterSystem::CalculateCharacterPower(MapOf({{2, 1.0f}, {35, 1.0f}}), cfg, 0), 0);
    // Values past int32 saturate instead of wrapping.
    const ILCharacterCfg large = Coefficients(2.0f, 3.0f, 4.0f, 4.0f);
    EXPECT_EQ(
        ILCharacterSystem::CalculateCharacterPower(MapOf({{2, 1e30f}, {35, 1.0f}, {36, 0.0f}}), large, 0),
        std::numeric_limits<std::int32_t>::max());
}

TEST_F(HeroProperties, MatchesTheSinglePrecisionReferenceBitForBit)
{
    std::ifstream in(DM_PROPERTY_CASES);
    ASSERT_TRUE(in) << DM_PROPERTY_CASES;
    const nlohmann::json cases = nlohmann::json::parse(in);
    // Guards against an empty or shortened file, with which the loop below would pass after
    // checking little or nothing.
    ASSERT_GE(cases.size(), 100U);
    const auto read = [](const nlohmann::json& pairs)
    {
        ILPropertyMap map;
        for (const auto& pair : pairs)
        {
            // Floats are stored as their 32-bit patterns, so no decimal conversion can shift a
            // last digit.
            map.Set(pair[0].get<std::int32_t>(), std::bit_cast<float>(pair[1].get<std::uint32_t>()));
        }
        return map;
    };
    const auto bitsOf = [](const ILPropertyMap& map)
    {
        // Comparing bit patterns tells 0 from -0 and lets equal NaNs match, which float equality
        // would not do. The ids and their iteration order are compared as well.
        std::vector<std::pair<std::int32_t, std::uint32_t>> out;
        for (const auto& [id, v] : map)
        {
            out.emplace_back(id, std::bit_cast<std::uint32_t>(v));
        }
        return out;
    };
    int index = 0;
    for (const nlohmann::json& c : cases)
    {
        ILPropertyEntries entries;
        for (const auto& e : c["entries"])
        {
            entries.push_back({e[0].get<std::int32_t>(), e[1].get<std::int32_t>(), e[2].get<std::int32_t>()});
        }
        const auto arg = [&](const char* name)
        { return std::bit_cast<float>(c["args"][name].get<std::uint32_t>()); };
        const ILCharacterCfg cfg =
            Coefficients(arg("range_atk"), arg("melee_atk"), arg("range_hp"), arg("melee_hp"));
        const std::int32_t extra = c["extra"].get<std::int32_t>();

        const ILPropertyMap full = Combine(read(c["base"]), entries);
        EXPECT_EQ(bitsOf(full), bitsOf(read(c["result"]))) << "case " << index;
        EXPECT_EQ(ILCharacterSystem::CalculateCharacterPower(full, cfg, extra),
                  c["power"].get<std::int32_t>())
            << "case " << index;
        // The absolute-only run starts again from the base map, not from the full result.
        const ILPropertyMap absOnly = Combine(read(c["base"]), entries, true);
        EXPECT_EQ(bitsOf(absOnly), bitsOf(read(c["absResult"]))) << "case " << index;
        EXPECT_EQ(ILCharacterSystem::CalculatePartPower(absOnly, cfg, extra),
                  c["partPower"].get<std::int32_t>())
            << "case " << index;
        ++index;
    }
}

/// Ash at level 2: base hp 1150, throw 50, melee 65; skills 101 (+10 melee), 102 (+10 % melee at the end)
/// and 201 (+5 throw, +3 speed); the owned treasures give +10 % hp at the start.
class AshSets : public HeroTest
{
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        neighbours.treasures = {{2, kInit, 1000}};
        neighbours.worn = {{36, kAbs, 20}};
        neighbours.treasuresPve = {{35, kFinal, 2000}};
        // Extra power of the worn parts goes into the hero's power only; it is not a property and
        // shows up in no set.
        neighbours.wornExtraPower = 7;
        Own({Info(11, 1, 1002)});
    }
    // Finds the hero without making it the current one, which matters to the tests where events
    // need a current hero.
    ILCharacterData& Ash() { return *Roster().GetCharacterData(1); }
};

void ExpectValues(const ILPropertyMap& map, std::initializer_list<std::pair<std::int32_t, float>> values)
{
    // The size check makes the list exhaustive: a property that slipped into the set fails here
    // even if all the listed values match.
    EXPECT_EQ(map.size(), values.size());
    for (const auto& [id, v] : values)
    {
        ASSERT_NE(map.Find(id), nullptr) << id;
        // Factors such as 1.1 have no exact float form, so a few units in the last place are
        // allowed.
        EXPECT_FLOAT_EQ(*map.Find(id), v) << id;
    }
}

TEST_F(AshSets, PvpCountsSkillsAndTreasuresAndPveAddsThePartsThePlanAndThePower)
{
    // Hp is 1150 x 1.1 = 1265, throw 50 + 5 = 55, melee (65 + 10) x 1.1 = 82.5, and speed 3 comes
    // from the skill alone.
    ExpectValues(Roster().GetCharacterPvpProperties(Ash()),
                 {{2, 1265.0f}, {35, 55.0f}, {36, 82.5f}, {17, 3.0f}});
    EXPECT_EQ(Ash().power, 0);  // the PvP set writes no power
    Roster().CalculateCharacterPveProperties(Ash());
    // The worn 20 joins before the final percent: (65 + 10 + 20) x 1.1 = 104.5. Throw gets the PvE
    // treasure's 20 % at the end: 55 x 1.2 = 66.
    ExpectValues(Roster().GetCharacterPveProperties(), {{2, 1265.0f}, {35, 66.0f}, {36, 104.5f}, {17, 3.0f}});
    EXPECT_FLOAT_EQ(Roster().GetCharacterPropertyByID(36), 104.5f);
    // A property missing from the set reads as 0.
    EXPECT_EQ(Roster().GetCharacterPropertyByID(99), 0.0f);
    // Melee wins: 3 x 104 + 0.25 x 1265 + 7 worn extra = 635.25.
    EXPECT_EQ(Ash().power, 636);
}

TEST_F(AshSets, TheNextLevelSetTakesTheNextLevelRowAndTheSkillsItUnlocks)
{
    // Owning id 11 again with level id 1001 puts the same hero back to level 1, where skill 102 is
    // still locked.
    Own({Info(11, 1, 1001)});
    // Hp is 1100 x 1.1 = 1210 and melee 60 + 10 = 70, without the final 10 %.
    ExpectValues(Roster().GetCharacterPvpProperties(Ash()),
                 {{2, 1210.0f}, {35, 55.0f}, {36, 70.0f}, {17, 3.0f}});
    // Level 2 brings hp 50 and melee 5 and skill 102; level 3's throw 10 is not counted.
    ExpectValues(Roster().GetCharacterUpLvPvpProperties(Ash()),
                 {{2, 1265.0f}, {35, 55.0f}, {36, 82.5f}, {17, 3.0f}});
}

TEST_F(AshSets, AHeroWithoutEntriesHasItsBaseSetInEverySet)
{
    // With all three sources emptied, and no skill entries for this hero, nothing is left to
    // modify the base.
    neighbours.treasures.clear();
    neighbours.worn.clear();
    neighbours.treasuresPve.clear();
    Own({Info(31, 3, 3001)});
    ILCharacterData& cole = *Roster().GetCharacterData(3);
    ILPropertyMap base;
    ILCharacterSystem::CalculateCharacterBaseProperties(base, cole);
    ExpectValues(base, {{2, 900.0f}, {35, 30.0f}, {36, 20.0f}, {17, 7.0f}});
    EXPECT_EQ(Roster().GetCharacterPvpProperties(cole), base);
    Roster().CalculateCharacterPveProperties(cole);
    EXPECT_EQ(Roster().GetCharacterPveProperties(), base);
    // The same map now takes the next-level base, which the next-level set has to equal.
    ILCharacterSystem::CalculateCharacterUpLvBaseProperties(base, cole);
    EXPECT_EQ(Roster().GetCharacterUpLvPvpProperties(cole), base);
}

TEST_F(AshSets, EachPartIsRatedAloneOnTheBaseSetWithItsAbsoluteEntriesOnly)
{
    ILPartData& a = neighbours.AddPart(1, 1, {{36, kAbs, 30}}, 4);
    ILPartData& b = neighbours.AddPart(2, 2, {{2, kAbs, 100}, {36, kFinal, 5000}});
    ILPartData& c = neighbours.AddPart(3, 1, {{35, kAbs, 100}});
    Roster().CalculateCharacterPveProperties(Ash());
    // A copy, so that the comparison after the ratings is against the earlier values and not
    // against the same map.
    const ILPropertyMap pve = Roster().GetCharacterPveProperties();
    Roster().CalculateCharacterAllPartProperties(Ash());
    EXPECT_EQ(a.power, 577);  // melee: 3 x 95 + 0.25 x 1150 + 4
    EXPECT_EQ(b.power, 508);  // melee: 3 x 65 + 0.25 x 1250; the final percent is no part of a rating
    EXPECT_EQ(c.power, 875);  // range: 2 x 150 + 0.5 x 1150
    EXPECT_EQ(Roster().GetCharacterPveProperties(), pve);  // the ratings leave the PvE set alone

    // Zeroing first makes a part that was not rated stand out: seat 1 holds a and c, so b has to
    // stay 0.
    a.power = b.power = c.power = 0;
    Roster().CalculateCharacterSlotPartProperties(Ash(), 1);
    EXPECT_EQ(a.power, 577);
    EXPECT_EQ(b.power, 0);
    EXPECT_EQ(c.power, 875);
    Roster().CalculateCharacterSimplePartProperties(Ash(), b);
    EXPECT_EQ(b.power, 508);
    // The part set keeps the last rating, here b: hp 1150 + 100, and melee still 65 because the
    // final percent is left out. Speed is missing since skills do not count in a rating.
    ExpectValues(Roster().GetCharacterPartProperties(), {{2, 1250.0f}, {35, 50.0f}, {36, 65.0f}});
}

TEST_F(AshSets, TheCurrentHerosSetsFollowSelectionTreasureWearAndPartEvents)
{
    ILPartData& a = neighbours.AddPart(1, 1, {{36, kAbs, 30}}, 4);
    Current(1);
    // Selection recomputes the hero's PvE power and rates the parts as well.
    EventsManager::Publish(Events::CharacterChangeSuccess);
    EXPECT_EQ(Ash().power, 636);
    EXPECT_EQ(a.power, 577);

    neighbours.worn.clear();  // melee 75 x 1.1 = 82.5: 3 x 82 + 316.25 + 7
    EventsManager::Publish(Events::SlotWearDataChange);
    EXPECT_EQ(Ash().power, 570);

    // Ratings are counted from here, because the selection and wear events above may already have
    // rated parts.
    const int ratings = neighbours.ratings;
    neighbours.treasures.clear();  // hp back to 1150: 3 x 82 + 287.5 + 7
    for (std::string_view key :
         {Events::TreasureIntensify, Events::TreasureDataAdd, Events::TreasureWearInfoChange})
    {
        EventsManager::Publish(key);
        EXPECT_EQ(Ash().power, 541) << key;
    }
    EXPECT_EQ(neighbours.ratings, ratings);  // treasure changes re-rate no part

    ILPartData& fresh = neighbours.AddPart(9, 3, {{35, kAbs, 100}});
    // The payload is the id of the added part, and only that part is rated: 2 x 150 + 0.5 x 1150 =
    // 875.
    EventsManager::Publish(std::int64_t{9}, Events::PartlistAddDataChange);
    EXPECT_EQ(fresh.power, 875);
    EXPECT_EQ(neighbours.ratings, ratings + 1);
    EventsManager::Publish(std::int64_t{404}, Events::PartlistAddDataChange);  // an unknown part
    EXPECT_EQ(neighbours.ratings, ratings + 1);
}

TEST_F(AshSets, EventsWithoutACurrentHeroChangeNothing)
{
    // A part is present, so a rating made by mistake would show in the count. The hero is owned,
    // but that alone does not make it current.
    neighbours.AddPart(1, 1, {{36, kAbs, 30}}, 4);
    for (std::string_view key :
         {Events::CharacterChangeSuccess, Events::SlotWearDataChange, Events::TreasureDataAdd})
    {
        EventsManager::Publish(key);
    }
    EventsManager::Publish(std::int64_t{1}, Events::PartlistAddDataChange);
    EXPECT_EQ(neighbours.ratings, 0);
    EXPECT_EQ(Ash().power, 0);
}

TEST_F(AshSets, SeatChangesWaitForTheDeadlineAndReRateEverySeatChangedMeanwhile)
{
    ILPartData& one = neighbours.AddPart(1, 1, {{36, kAbs, 30}}, 4);
    ILPartData& two = neighbours.AddPart(2, 2, {{2, kAbs, 100}});
    ILPartData& three = neighbours.AddPart(3, 3, {{35, kAbs, 100}});
    Current(1);
    // The tape hears only the power change, which is published once per delayed recomputation.
    EventTape tape{Events::CharacterPowerChange};
    // Real and server time move together; the ticker runs every 0.3 s.
    Advance(150);
    // Publishing only marks the seat as changed; the work waits for the first tick at or after 350
    // ms.
    EventsManager::Publish(1, Events::SlotDataIntensify);  // deadline 150 + 200
    Advance(100);
    EventsManager::Publish(2, Events::SlotDataIntensify);  // joins the waiting one
    // Seat 1 is named twice before the deadline, and this still leads to a single recomputation.
    EventsManager::Publish(1, Events::SlotDataIntensify);
    Advance(50);  // the tick at 300: before the deadline
    EXPECT_TRUE(tape.names.empty());
    EXPECT_TRUE(Roster().IsDirty());
    Advance(300);  // the tick at 600
    // One publication covers all three events, and both changed seats are rated in the same run.
    EXPECT_EQ(tape.names.size(), 1U);
    EXPECT_FALSE(Roster().IsDirty());
    EXPECT_EQ(Ash().power, 636);
    EXPECT_EQ(one.power, 577);
    EXPECT_EQ(two.power, 508);
    EXPECT_EQ(three.power, 0);  // seat 3 did not change
    // The tick at 900 finds nothing waiting, so it publishes nothing more.
    Advance(300);
    EXPECT_EQ(tape.names.size(), 1U);
}

TEST_F(AshSets, TheTickerStopsWithTheRoster)
{
    Current(1);
    // Leaves a change waiting, so Destroy has to drop pending work as well as the subscriptions.
    EventsManager::Publish(1, Events::SlotDataIntensify);
    Roster().Destroy();
    EventTape tape{Events::CharacterPowerChange};
    EventsManager::Publish(1, Events::SlotDataIntensify);  // no longer heard
    // Far beyond both the 200 ms delay and the 0.3 s tick, so a surviving ticker would have
    // published by now.
    Advance(1000);
    EXPECT_TRUE(tape.names.empty());
}

}  // namespace
