#pragma once

#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The part record as the tests' part system keeps it.
class Quillmere::UI::ILPartData
{
public:
    std::int64_t partID = 0;
    std::int32_t seat = 0;
    /// What the part gives (without random properties) and the power of its random properties.
    Quillmere::UI::ILPropertyEntries entries;
    std::int32_t extraPower = 0;
    std::int32_t power = 0;
};

namespace dm::tests::heroes
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILCharacterData;
using Quillmere::UI::ILCharacterSystem;
using Quillmere::UI::ILPartData;
using Quillmere::UI::ILPowerupSystem;
using Quillmere::UI::ILPropertyEntries;
using Quillmere::UI::ILPropertyEntry;
using Quillmere::UI::ILPropertyMap;

/// Calculation-type codes of the test tables.
inline constexpr std::int32_t kAbs = 1;
inline constexpr std::int32_t kInit = 2;
inline constexpr std::int32_t kFinal = 3;
/// Items of the test tables: gold, and the pieces of heroes 1 and 2.
inline constexpr std::int32_t kGold = 1001;
inline constexpr std::int32_t kAshPiece = 1002;
inline constexpr std::int32_t kBramPiece = 1003;

/// The rest of the lobby as the hero tests need it: held items, parts, treasures, the league rule, the
/// module gate and the guide, everything recorded.
class FakeNeighbours : public dm::tests::QuietHeroNeighbours
{
public:
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    void ReciveDropItem(const Msg::SubRewards& rewards) override
    {
        ++rewardsApplied;
        QuietHeroNeighbours::ReciveDropItem(rewards);
    }
    void ShowDropUI(const Msg::SubRewards& /*rewards*/) override { ++rewardsShown; }

    std::span<ILPartData* const> GetPartList() const override { return all_; }
    std::span<ILPartData* const> GetPartsDataBySeat(std::int32_t seat) const override
    {
        const auto it = bySeat_.find(seat);
        return it == bySeat_.end() ? std::span<ILPartData* const>{}
                                   : std::span<ILPartData* const>(it->second);
    }
    ILPartData* GetPartInfo(std::int64_t partId) const override
    {
        for (ILPartData* part : all_)
        {
            if (part->partID == partId)
            {
                return part;
            }
        }
        return nullptr;
    }
    void CollectionPartProperties(ILPropertyEntries& entries) const override
    {
        entries.insert(entries.end(), worn.begin(), worn.end());
    }
    void CollectionSimplePartProperties(const ILPartData& part, ILPropertyEntries& entries,
                                        bool random) const override
    {
        EXPECT_FALSE(random) << "a rating never counts random properties";
        entries.insert(entries.end(), part.entries.begin(), part.entries.end());
    }
    std::int32_t CalculatePartExtraPower() const override { return wornExtraPower; }
    std::int32_t SingleCalculatePartExtraPower(const ILPartData& part) const override
    {
        return part.extraPower;
    }
    void SetPartPower(ILPartData& part, std::int32_t power) const override
    {
        part.power = power;
        ++ratings;
    }
    void CollectionTreasureProperties(ILPropertyEntries& entries) const override
    {
        entries.insert(entries.end(), treasures.begin(), treasures.end());
    }
    void CollectionTreasurePveProperties(ILPropertyEntries& entries) const override
    {
        entries.insert(entries.end(), treasuresPve.begin(), treasuresPve.end());
    }
    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override;
    bool IsUnlockCache(std::int32_t moduleId) const override { return moduleId != 1 || heroModuleOpen; }
    bool IsGuiding() const override { return guiding; }

    ILPartData& AddPart(std::int64_t id, std::int32_t seat, ILPropertyEntries entries,
                        std::int32_t extra = 0);

    std::map<std::int32_t, std::int32_t> items;
    ILPropertyEntries worn;
    std::int32_t wornExtraPower = 0;
    ILPropertyEntries treasures;
    ILPropertyEntries treasuresPve;
    bool heroModuleOpen = true;
    bool guiding = false;
    int rewardsApplied = 0;
    int rewardsShown = 0;
    mutable int ratings = 0;

private:
    std::vector<std::unique_ptr<ILPartData>> parts_;
    std::vector<ILPartData*> all_;
    std::map<std::int32_t, std::vector<ILPartData*>> bySeat_;
};

/// The hero test tables (see HeroFixture.cpp) compiled once and loaded; the catalogue and the roster
/// started over them; the fake neighbours bound; the server clock at a fixed time.
class HeroTest : public ::testing::Test
{
protected:
    static constexpr std::int64_t kServerStart = 1'800'000'000'000;

    /// Silent from the start, so members made after the capture (a gateway) log into it too.
    HeroTest() { logs.SilenceAll(); }
    void SetUp() override;
    void TearDown() override;

    ILCharacterSystem& Roster() { return *ILCharacterSystem::Instance(); }
    ILPowerupSystem& Catalogue() { return *ILPowerupSystem::Instance(); }
    /// Real time moves by `ms`; the timer service then runs once.
    void Advance(std::int64_t ms);
    /// A hero info as the server sends it.
    static Msg::SubCharacterInfo Info(std::int64_t id, std::int32_t model, std::int32_t levelId,
                                      std::int32_t trophies = 0);
    /// Makes heroes owned as the log-in does.
    void Own(std::initializer_list<Msg::SubCharacterInfo> heroes);
    /// The owned hero of a model, which becomes the current hero.
    ILCharacterData& Current(std::int32_t model);

    dm::tests::LogCapture logs;
    FakeNeighbours neighbours;
    double realSeconds_ = 0.0;
};

/// Subscribes to event keys for the life of the object and records each publication in order.
class EventTape
{
public:
    explicit EventTape(std::initializer_list<std::string_view> keys);
    ~EventTape();
    EventTape(const EventTape&) = delete;
    EventTape& operator=(const EventTape&) = delete;

    std::vector<std::string> names;
    /// The `data` payload of "ObtainNewCharacter" publications.
    std::vector<std::vector<std::int64_t>> obtained;
    std::vector<std::int32_t> ints;

private:
    void Note(Quillmere::Core::EventData& data);
    std::vector<std::string> keys_;
};

}  // namespace dm::tests::heroes
