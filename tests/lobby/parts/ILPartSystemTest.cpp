/*
 * Checks the lobby's part system: slot bonuses and costs, power comparison, wear flags, lists,
 * hero property entries, the red-dot count and the answers to requests. A fixture compiles the
 * tables below into one blob, loads them, binds a fake neighbour whose item counts and module lock
 * the tests can set, and initialises the singleton; tear-down resets it for the next test. The
 * tests give the system its parts first and its slots second, then read results back through its
 * getters. The red-dot test publishes an event by hand after each change of state, and the request
 * test plays the server through an in-process gateway.
 */
#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartMsg.h"
#include "lobby/parts/ILPartReddot.h"
#include "lobby/parts/ILPartSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILPartData;
using Quillmere::UI::ILPartReddot;
using Quillmere::UI::ILPartSystem;
using Quillmere::UI::ILPropertyEntries;
using Quillmere::UI::ILPropertyEntry;
using Quillmere::UI::ILPropertyTypeValue;
using Quillmere::UI::ILSlotBonus;
using Quillmere::UI::IntIntKeyValue;
using Quillmere::UI::ReddotManager;

// These three must agree with property_cal_abs, property_cal_ini_percent and
// property_cal_final_percent in the Const row below; the expected bonuses and entries are written
// in terms of them.
constexpr std::int32_t kAbs = 1;
constexpr std::int32_t kInit = 2;
constexpr std::int32_t kFinal = 3;
// These match the IDs in the Item table, which the disintegration lists and the slot costs refer
// to.
constexpr std::int32_t kGold = 1001;
constexpr std::int32_t kOre = 1002;
constexpr std::int32_t kGem = 1003;

// Seat 1 takes models 11 and 12 (level 1, tier 1) and 13 (tier 2); seat 2 takes model 21. Seat 1's
// rows for tier 1, level 1 add at slot levels 1, 2 and 3; the level-2 row's second index is final
// percent, not the parts' initial percent, so it adds nothing there.
const std::map<std::string, std::string>& Tables()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid.
    // The fractions 10.9 and 5.5 in the seat 1 rows let a test tell where rounding happens:
    // cutting each row first gives 10 + 20 + 5 = 35, cutting the sum 36.4 gives 36.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2,
            "property_cal_final_percent": 3, "clothesSlotModelId": 1, "pantsSlotModelId": 2,
            "hatSlotModelId": 3, "shoesSlotModelId": 4, "necklaceSlotModelId": 5,
            "wristbandSlotModelId": 6}])"},
        {"Item", R"([
            {"ID": 1001, "name": "ITEM_GOLD", "type": 1, "linkId": 0},
            {"ID": 1002, "name": "ITEM_ORE", "type": 2, "linkId": 0},
            {"ID": 1003, "name": "ITEM_GEM", "type": 2, "linkId": 0}])"},
        {"Properties", R"([
            {"ID": 2, "propertyKey": "hp", "nameText": "PROPERTY_HP"},
            {"ID": 36, "propertyKey": "meleeDamage", "nameText": "PROPERTY_MELEE"}])"},
        {"Part", R"([
            {"ID": 11, "partName": "PART_COAT", "level": 1, "tier": 1, "position": 1,
             "baseicPropertyID": [2, 36], "propertyCalculateType": [1, 2], "propertyValue": [100, 500],
             "disintegrationItemID": [1001, 1002], "disintegrationItemValue": [10, 2]},
            {"ID": 12, "partName": "PART_CLOAK", "level": 1, "tier": 1, "position": 1,
             "baseicPropertyID": [2, 36], "propertyCalculateType": [1, 2], "propertyValue": [150, 400],
             "disintegrationItemID": [1002, 1003], "disintegrationItemValue": [3, 1]},
            {"ID": 13, "partName": "PART_ROBE", "level": 1, "tier": 2, "position": 1,
             "baseicPropertyID": [2], "propertyCalculateType": [1], "propertyValue": [300]},
            {"ID": 21, "partName": "PART_BOOTS", "level": 1, "tier": 1, "position": 2,
             "baseicPropertyID": [2], "propertyCalculateType": [1], "propertyValue": [40]}])"},
        {"PartRandomProperty", R"([
            {"ID": 1, "entryType": 0, "relatedID": 36, "propertyCalculateType": 1, "value": 7, "power": 5},
            {"ID": 2, "entryType": 1, "relatedID": 900, "propertyCalculateType": 1, "value": 99, "power": 11}])"},
        {"SlotsLevel", R"([
            {"ID": 1, "componentTier": 1, "componentLevel": 1, "level": 1, "slotstID": 1,
             "propertyID": [2, 36], "propertyCalculateType": [1, 2], "propertyValue": [10.9, 50]},
            {"ID": 2, "componentTier": 2, "componentLevel": 1, "level": 1, "slotstID": 1,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [1000]},
            {"ID": 3, "componentTier": 1, "componentLevel": 1, "level": 2, "slotstID": 1,
             "propertyID": [2, 36], "propertyCalculateType": [1, 3], "propertyValue": [20, 30]},
            {"ID": 4, "componentTier": 1, "componentLevel": 1, "level": 3, "slotstID": 1,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [5.5]},
            {"ID": 5, "componentTier": 1, "componentLevel": 1, "level": 1, "slotstID": 2,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [4]}])"},
        {"SlotsLevelCost", R"([
            {"ID": 1, "slotsID": 1, "slotsLevel": 2, "costItemID": [1001, 1002], "costItemQuantity": [100, 5]},
            {"ID": 2, "slotsID": 1, "slotsLevel": 3, "costItemID": [1001], "costItemQuantity": [200]}])"},
    };
    return tables;
}

// Stands in for the rest of the lobby. The overrides read the public fields at each call, so a
// test can change them at any time without binding again.
class Held : public dm::tests::QuietHeroNeighbours
{
public:
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        // An item that is not in the map counts as 0, so clearing the map means holding nothing.
        // The method is const, which rules out operator[].
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    bool IsUnlockCache(std::int32_t moduleId) const override
    {
        // partsOpen matters for the parts module alone; other module ids are reported as open
        // whatever it says.
        return moduleId != ILPartSystem::kModuleId || partsOpen;
    }
    std::map<std::int32_t, std::int32_t> items;
    bool partsOpen = true;
};

// The part system is a singleton, so parts and slots would carry over between tests if each one
// did not start from a fresh Init and end with a reset.
class PartSystem : public ::testing::Test
{
protected:
    // GoogleTest runs the constructor before SetUp, so loading the tables and Init are already
    // covered by the log capture.
    PartSystem() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Compiled once and shared by the tests that use this fixture; the load that follows runs
        // again for each of them.
        static const std::vector<std::uint8_t> blob =
            dm::lobby::tables::testing::Content::Only("parts", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        // The constants come from the tables just loaded, so this has to follow the load. If it
        // fails, SetUp stops here and GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        Quillmere::UI::ILHeroNeighbours::Bind(&held);
        Parts().Init();
    }
    void TearDown() override
    {
        // The reset runs while the neighbour is still bound. The pointer is cleared afterwards
        // because held dies with the fixture, and a later call would reach a dead object.
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

    static ILPartSystem& Parts() { return *ILPartSystem::Instance(); }
    // Builds the message a part arrives in. The seat is not part of it: it follows from the
    // model's position in the Part table.
    static Msg::SubPartInfo Part(std::int64_t id, std::int32_t model, std::vector<std::int32_t> random = {})
    {
        Msg::SubPartInfo info;
        info.SetPartID(id);
        info.SetModelID(model);
        for (std::int32_t r : random)
        {
            info.PartPropertyId().push_back(r);
        }
        return info;
    }
    // Level and part travel in one message, so a test that changes one must repeat the other. Part
    // id 0 means the seat is empty.
    static Msg::SubRolePartSlotInfo Slot(std::int32_t seat, std::int32_t level, std::int64_t part)
    {
        Msg::SubRolePartSlotInfo info;
        info.SetSlotModelID(seat);
        info.SetSlotLevel(level);
        info.SetPartID(part);
        return info;
    }
    // The comma fold takes the arguments from left to right, so the list keeps the order written
    // in the test, which decides which of two equal ids is first. Temporaries can be moved in,
    // where a braced list would copy them.
    template <class... T>
    static void Own(T&&... parts)
    {
        std::vector<Msg::SubPartInfo> list;
        (list.push_back(std::forward<T>(parts)), ...);
        Parts().InitPartList(list);
    }
    // A second call for the same seat updates that seat's level and part, which the tests use to
    // step through states.
    template <class... T>
    static void Seat(T&&... slots)
    {
        std::vector<Msg::SubRolePartSlotInfo> list;
        (list.push_back(std::forward<T>(slots)), ...);
        Parts().ReciveSlotList(list);
    }

    dm::tests::LogCapture logs;
    Held held;
};

// The keys of a bonus are positions in the row's property list, not property ids: 0 is hp and 1 is
// melee damage for the coat. Each position is summed only over rows whose calculation type equals
// the part's own type there.
TEST_F(PartSystem, SumsTheSlotBonusOverEveryRowUpToTheLevelOfTheSameTypeOnly)
{
    const ILPartCfg& coat = *ILCfgMgr::GetILPartCfg(11);
    struct Case
    {
        std::int32_t level;
        ILSlotBonus bonus;
    };
    // At level 2 position 0 grows from 10 to 10 + 20 = 30, while position 1 stays at 50 because
    // that row has type 3 and the coat has type 2. Level 0 reaches no row, and level 9 lies past
    // the last row and so equals level 3.
    const Case cases[] = {
        {0, {}},
        {1, {{0, {kAbs, 10}}, {1, {kInit, 50}}}},
        {2, {{0, {kAbs, 30}}, {1, {kInit, 50}}}},
        {3, {{0, {kAbs, 35}}, {1, {kInit, 50}}}},
        {9, {{0, {kAbs, 35}}, {1, {kInit, 50}}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Parts().GetSlotPropertyBySeatNew(c.level, coat), c.bonus) << "slot level " << c.level;
    }
    EXPECT_EQ(Parts().GetSlotPropertyBySeatNew(1, *ILCfgMgr::GetILPartCfg(13)),
              (ILSlotBonus{{0, {kAbs, 1000}}}))
        << "another quality reads its own rows";
    // One row, no type filter and no sum.
    EXPECT_EQ(Parts().GetSlotPropertyBySeat(1, 1, 1, 2), (ILSlotBonus{{0, {kAbs, 20}}, {1, {kFinal, 30}}}));
    // Slot level 0 and seat 7 have no row; both give an empty map, not entries with value 0.
    EXPECT_TRUE(Parts().GetSlotPropertyBySeat(1, 1, 1, 0).empty());
    EXPECT_TRUE(Parts().GetSlotPropertyBySeat(7, 1, 1, 1).empty());
}

TEST_F(PartSystem, DiffersBaseAndBonusBetweenTwoModelsAndNothingForAnEmptySeat)
{
    // cloak - coat at level 2: hp 150 + 30 - 100 - 30, melee 400 + 50 - 500 - 50.
    EXPECT_EQ(Parts().GetSlotPropertDif(11, 12, 2), (ILSlotBonus{{0, {kAbs, 50}}, {1, {kInit, -100}}}));
    // Without a first model there is nothing to compare with. The result keeps the cloak's
    // positions and types but sets the values to 0; it does not report the full 150 + 30 as a
    // gain.
    EXPECT_EQ(Parts().GetSlotPropertDif(0, 12, 2), (ILSlotBonus{{0, {kAbs, 0}}, {1, {kInit, 0}}}));
    // An unknown second model has no types to list, so here the map is empty, unlike the zero
    // entries above.
    EXPECT_TRUE(Parts().GetSlotPropertDif(0, 999, 2).empty());
}

// The price is looked up under the next level: a seat at level 1 pays the row with slotsLevel 2,
// which is 100 gold and 5 ore. At level 3 there is no row for level 4, so even a million of each
// is not enough.
TEST_F(PartSystem, CostsTheNextLevelAndAffordsItOnlyWithEveryItemHeld)
{
    Own(Part(100, 11), Part(200, 21));
    struct Case
    {
        const char* what;
        std::int32_t level;
        std::int32_t gold;
        std::int32_t ore;
        bool enough;
    };
    const Case cases[] = {
        {"exactly held", 1, 100, 5, true},
        {"one gold short", 1, 99, 5, false},
        {"one ore short", 1, 100, 4, false},
        {"the next row", 2, 200, 0, true},
        {"the last level", 3, 1'000'000, 1'000'000, false},
    };
    for (const Case& c : cases)
    {
        // Assigning the whole map drops the counts of the case before. The level under test comes
        // from the slot record, so the seat is set again for each case too.
        held.items = {{kGold, c.gold}, {kOre, c.ore}};
        Seat(Slot(1, c.level, 100));
        EXPECT_EQ(Parts().ItemNumIsEnough(Parts().GetPartInfo(100)), c.enough) << c.what;
    }
    EXPECT_EQ(Parts().UpLvTrenchCost(1, 1), (std::vector<IntIntKeyValue>{{kGold, 100}, {kOre, 5}}));
    EXPECT_TRUE(Parts().UpLvTrenchCost(1, 3).empty());
    // Depends on the last case above having left seat 1 at level 3; a case added after it would
    // change the answer.
    EXPECT_TRUE(Parts().SlotIsHighest(1));

    // More than enough of both items, so the refusals below can come only from the seat or the
    // missing part.
    held.items = {{kGold, 1000}, {kOre, 1000}};
    Seat(Slot(1, 1, 0));
    EXPECT_FALSE(Parts().ItemNumIsEnough(Parts().GetPartInfo(100))) << "an empty seat";
    EXPECT_FALSE(Parts().ItemNumIsEnough(Parts().GetPartInfo(200))) << "a seat without a record";
    EXPECT_FALSE(Parts().ItemNumIsEnough(nullptr));
}

TEST_F(PartSystem, FindsAHigherPowerOnlyStrictlyAboveTheWornPartOrForAnEmptySeat)
{
    Own(Part(100, 11), Part(101, 12), Part(200, 21));
    // These references are held across the Seat calls and written through later, so they rely on
    // part records staying where they are when slots change.
    ILPartData& worn = *Parts().GetPartInfo(100);
    ILPartData& other = *Parts().GetPartInfo(101);
    ILPartData& boots = *Parts().GetPartInfo(200);
    // A missing slot record and an empty seat are different states. Until seat 2 has a record the
    // boots are not an improvement; once it has one with part 0, they are, though the test never
    // gives them a power.
    EXPECT_FALSE(Parts().IsHaveHigherPower(boots)) << "a seat without a record";
    Seat(Slot(2, 1, 0));
    EXPECT_TRUE(Parts().IsHaveHigherPower(boots)) << "an empty seat";

    Seat(Slot(1, 1, 100));
    struct Case
    {
        std::int32_t worn;
        std::int32_t other;
        bool higher;
    };
    for (const Case& c : {Case{50, 60, true}, Case{60, 60, false}, Case{70, 60, false}})
    {
        // Power is written straight into the two records, so the next call compares the new
        // numbers without the slots being sent again.
        worn.SetPower(c.worn);
        other.SetPower(c.other);
        EXPECT_EQ(Parts().IsHaveHigherPower(other), c.higher) << c.worn << " worn, " << c.other << " other";
    }
}

// Parts 100 and 102 are coats with 10 gold and 2 ore each, 101 is a cloak with 3 ore and 1 gem.
// That makes gold 10 + 10 = 20, ore 2 + 3 + 2 = 7 and gem 1. Id 999 is not owned and is passed
// over without ending the sum.
TEST_F(PartSystem, ResolvesIntoOneEntryPerItemInOrderOfFirstAppearance)
{
    Own(Part(100, 11), Part(101, 12), Part(102, 11));
    const std::vector<std::int64_t> ids{100, 101, 999, 102};
    EXPECT_EQ(Parts().SetResolveCost(ids), (std::vector<IntIntKeyValue>{{kGold, 20}, {kOre, 7}, {kGem, 1}}));
    EXPECT_TRUE(Parts().SetResolveCost({}).empty());
}

// Whether a part is worn follows from the slot records: none of the part messages here says so.
// Seating a part marks it, and giving the seat to another part or to none unmarks the old one in
// the same call.
TEST_F(PartSystem, KeepsWearFlagsWithTheSlotsAndRefusesWhatNamesNoSeatOrNoModel)
{
    Own(Part(100, 11), Part(101, 12), Part(100, 12), Part(300, 999), Part(0, 11));
    ASSERT_EQ(Parts().GetAllPartDataList().size(), 2u) << "a known id, an unknown model and id 0 refused";
    EXPECT_EQ(Parts().GetPartInfo(100)->modelID, 11) << "the first record stays";

    Seat(Slot(1, 1, 100));
    EXPECT_TRUE(Parts().GetPartIsWear(100));
    Seat(Slot(1, 1, 101));
    EXPECT_FALSE(Parts().GetPartIsWear(100)) << "re-seating unwears the old part";
    EXPECT_TRUE(Parts().GetPartIsWear(101));
    Seat(Slot(1, 2, 0));
    EXPECT_FALSE(Parts().GetPartIsWear(101)) << "part 0 empties the seat";
    // The level belongs to the seat, so it is updated even though the same message takes the part
    // out.
    EXPECT_EQ(Parts().GetSlotDataBySeatId(1)->slotLevel, 2);

    // Seats 0, 7 and -1 are not among the six the Const row names. No record may be made for them,
    // and the parts they name must stay unworn, since no slot would stand behind the flag.
    Seat(Slot(0, 5, 100), Slot(7, 5, 100), Slot(-1, 5, 101));
    EXPECT_EQ(Parts().GetAllSlotDataList().size(), 1u);
    EXPECT_FALSE(Parts().GetPartIsWear(100));
    EXPECT_FALSE(Parts().GetPartIsWear(101));

    // 555 is not owned and does not stop the deletion of 100. What is left is part 101, unworn
    // since its seat was emptied.
    const std::vector<std::int64_t> gone{100, 555};
    Parts().DeleteParts(gone);
    EXPECT_EQ(Parts().GetPartInfo(100), nullptr);
    EXPECT_EQ(Parts().GetAllNoWearPartData().size(), 1u);
}

TEST_F(PartSystem, ListsNewestFirstAndBySeatOrQuality)
{
    Own(Part(100, 11), Part(101, 13), Part(102, 12), Part(200, 21));
    Seat(Slot(1, 1, 102));
    // Turns record pointers into ids for the comparisons; GetAllPartByQua returns ids already and
    // needs no such step.
    const auto ids = [](const std::vector<ILPartData*>& parts)
    {
        std::vector<std::int64_t> out;
        for (const ILPartData* part : parts)
        {
            out.push_back(part->partID);
        }
        return out;
    };
    EXPECT_EQ(ids(Parts().GetAllNoWearPartData()), (std::vector<std::int64_t>{200, 101, 100}));
    EXPECT_EQ(ids(Parts().GetAllWearPartDataList()), (std::vector<std::int64_t>{102}));
    // By seat the order is the other way round, oldest first, and the worn part 102 is included.
    EXPECT_EQ(ids(Parts().GetPartsDataBySeat(1)), (std::vector<std::int64_t>{100, 101, 102}));
    // Quality is the model's tier. 101 drops out as tier 2, and 102 drops out because it is worn,
    // though its tier is 1.
    EXPECT_EQ(Parts().GetAllPartByQua(1), (std::vector<std::int64_t>{200, 100}));
}

// The entries come as base, random and slot values in that order and are not merged: hp appears
// once with 100 from the coat and once with 10 + 20 = 30 from the slot rows of levels 1 and 2.
// Random row 1 gives the 7, while row 2 has entryType 1 and gives none.
TEST_F(PartSystem, GivesTheHeroBaseRandomAndSlotEntriesAndCountsEveryRandomPower)
{
    Own(Part(100, 11, {1, 2}), Part(200, 21, {2}));
    Seat(Slot(1, 2, 100));
    ILPropertyEntries entries;
    Parts().CollectionPartProperties(entries);
    EXPECT_EQ(entries, (ILPropertyEntries{
                           {2, kAbs, 100}, {36, kInit, 500}, {36, kAbs, 7}, {2, kAbs, 30}, {36, kInit, 50}}))
        << "a skill-granting random property adds no entry";
    // Rows 1 and 2 on the worn coat have power 5 + 11 = 16. The boots carry row 2 as well, but
    // their 11 is left out because they are not worn.
    EXPECT_EQ(Parts().CalculatePartExtraPower(), 16) << "only the worn part, skill rows counted";

    // An unworn part is valued as if in its seat; boots' seat has no record, so no bonus.
    entries.clear();
    Parts().CollectionSimplePartProperties(*Parts().GetPartInfo(200), entries, false);
    // With a record for seat 2 at level 1 the slot row would add another 4 hp to the 40.
    EXPECT_EQ(entries, (ILPropertyEntries{{2, kAbs, 40}}));
    EXPECT_EQ(ILPartSystem::SingleCalculatePartExtraPower(*Parts().GetPartInfo(200)), 11);
}

// Parts from the initial list raise no event; AddPart with its flag set does. The second AddPart
// of 101 meets an id already known and stays silent, so one entry is expected.
TEST_F(PartSystem, AnnouncesOnlyARewardedPart)
{
    std::vector<std::int64_t> announced;
    struct Tape
    {
        std::vector<std::int64_t>* out;
        void Note(Quillmere::Core::EventData& data) { out->push_back(data.longdata); }
    } tape{&announced};
    // Kept in a variable because the same handler has to be passed again to unsubscribe.
    const auto handler = Quillmere::Core::EventsManager::EventHandler::Bind<&Tape::Note>(&tape);
    Quillmere::Core::EventsManager::Subscrib(Quillmere::UI::PartEvents::PartlistAddDataChange, handler);
    Own(Part(100, 11));
    Parts().AddPart(Part(101, 12), true);
    Parts().AddPart(Part(101, 12), true);
    // The handler holds the address of a local object, so it has to be taken off before the
    // function ends. A check that returns early must not be placed between the two calls.
    Quillmere::Core::EventsManager::UnSubscrib(Quillmere::UI::PartEvents::PartlistAddDataChange, handler);
    EXPECT_EQ(announced, (std::vector<std::int64_t>{101}));
}

class PartReddot : public PartSystem
{
protected:
    void SetUp() override
    {
        // The base goes first because the count is drawn from the part system and the neighbour,
        // which must be ready before the provider joins the tree.
        PartSystem::SetUp();
        ReddotManager::RegisterIReddot({provider});
        ReddotManager::CreateTree();
    }
    void TearDown() override
    {
        // Undone in reverse: the provider, then the tree, and last the singletons and the
        // neighbour they draw on.
        provider->Destroy();
        ReddotManager::Destroy();
        PartSystem::TearDown();
    }
    // Asks the tree and not the provider, so a test covers the whole way from a published event to
    // the stored number.
    static int Count() { return ReddotManager::GetReddotNum(ILPartReddot::kId); }

    std::shared_ptr<ILPartReddot> provider = std::make_shared<ILPartReddot>();
};

// Each step changes the state first and publishes afterwards, because a recount on an event sees
// only what is already in place.
TEST_F(PartReddot, FollowsAffordableSlotsAndBetterPartsWhileTheModuleIsOpen)
{
    using Quillmere::Core::EventsManager;
    Own(Part(100, 11), Part(101, 12));
    EventsManager::Publish("ReciveAllPreData");
    EXPECT_EQ(Count(), 0) << "no slot record: only unworn parts count, and none has a seat";

    Seat(Slot(1, 1, 100));
    EventsManager::Publish(Quillmere::UI::PartEvents::SlotWearDataChange);
    EXPECT_EQ(Count(), 0) << "equal power, nothing held";

    // Exactly the price of level 2 for seat 1. Part 101 belongs to the same seat but is neither
    // worn nor stronger, so the count is 1 and not 2.
    held.items = {{kGold, 100}, {kOre, 5}};
    EventsManager::Publish("ItemDataChange");
    EXPECT_EQ(Count(), 1) << "the worn part's slot is affordable";

    // The items stay as they are, so the drop to 0 is due to the lock alone.
    held.partsOpen = false;
    EventsManager::Publish("ItemResourceDataChange");
    EXPECT_EQ(Count(), 0) << "locked module";
    held.partsOpen = true;

    // Taking the items away removes the affordable slot. The 1 expected next therefore comes from
    // part 101, now stronger than the part worn in its seat.
    held.items.clear();
    Parts().GetPartInfo(101)->SetPower(5);
    EventsManager::Publish("CharacterPowerChange");
    EXPECT_EQ(Count(), 1) << "a better unworn part";
    const std::vector<std::int64_t> resolved{101};
    Parts().DeleteParts(resolved);
    EventsManager::Publish(Quillmere::UI::PartEvents::PartlistDelelteDataChange);
    EXPECT_EQ(Count(), 0);
}

class PartRequests : public PartSystem
{
protected:
    dm::tests::lobby::InProcessGateway gateway;
};

// Every request goes out, is pumped through the gateway and then answered; the part system changes
// on the answer, not on sending. The counter ends at 2: one callback for wearing and one for the
// resolve request that got its proper answer.
TEST_F(PartRequests, WearLevelAndResolveApplyTheirAnswersAndIgnoreOtherClasses)
{
    using Quillmere::Protocol::ILMessageID;
    using Quillmere::UI::ILPartMsg;
    Own(Part(100, 11), Part(101, 12), Part(102, 12));
    Seat(Slot(1, 1, 100));

    const std::vector<ILPartMsg::Target> targets{{1, 101}};
    int done = 0;
    ILPartMsg::SendWearPartRequest(targets, [&done] { ++done; });
    gateway.Pump();
    Msg::GCxRoleEquipPartRequest wear;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway.Last(ILMessageID::GCxRoleEquipPartRequest), wear));
    // Fatal on purpose of the next check, which reads the first entry and needs it to exist.
    ASSERT_EQ(wear.TargetInfos().size(), 1u);
    EXPECT_EQ(wear.TargetInfos()[0].RolePartId(), 101);
    Msg::GCxRoleEquipPartReponse worn;
    // The answer names only the changed slot. Both wear flags follow from it, since 101 takes the
    // seat that 100 had.
    worn.ChangeSlotInfos().push_back(Slot(1, 1, 101));
    gateway.Answer(gateway.Last(ILMessageID::GCxRoleEquipPartRequest), ILMessageID::GCxRoleEquipPartReponse,
                   worn);
    EXPECT_TRUE(Parts().GetPartIsWear(101));
    EXPECT_FALSE(Parts().GetPartIsWear(100));

    ILPartMsg::SendSlotLvUpRequest(1);
    gateway.Pump();
    Msg::GCxRolePartSlotUpgradeReponse up;
    // The answer repeats part 101 next to the new level; with part 0 the seat would be emptied.
    up.SetUpdateSlotInfo(std::make_unique<Msg::SubRolePartSlotInfo>(Slot(1, 2, 101)));
    gateway.Answer(gateway.Last(ILMessageID::GCxRolePartSlotUpgradeRequest),
                   ILMessageID::GCxRolePartSlotUpgradeReponse, up);
    EXPECT_EQ(Parts().GetSlotDataBySeatId(1)->slotLevel, 2);

    const std::vector<std::int64_t> resolve{100, 102};
    ILPartMsg::SendResolvePartRequest(resolve, [&done] { ++done; });
    gateway.Pump();
    Msg::GCxResolveRolePartReponse resolved;
    auto rewards = std::make_unique<Msg::SubRewards>();
    // Resolved parts come back inside the rewards, marked as deleted. Both carry model 11 although
    // 102 is a cloak, so removal has to go by id.
    for (std::int64_t id : resolve)
    {
        Msg::SubPartInfo gone = Part(id, 11);
        gone.SetIsDelete(true);
        rewards->Parts().push_back(std::move(gone));
    }
    resolved.SetSubRewards(std::move(rewards));
    // Another class first: nothing changes and the callback is not called.
    gateway.Answer(gateway.Last(ILMessageID::GCxResolveRolePartRequest), ILMessageID::GCxRoleEquipPartReponse,
                   Msg::GCxRoleEquipPartReponse{});
    EXPECT_EQ(Parts().GetAllPartDataList().size(), 3u);
    // Sent again so that the proper answer has a request of its own; Last then picks this newer
    // one. Afterwards only 101, the worn part, is left.
    ILPartMsg::SendResolvePartRequest(resolve, [&done] { ++done; });
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxResolveRolePartRequest),
                   ILMessageID::GCxResolveRolePartReponse, resolved);
    EXPECT_EQ(Parts().GetAllPartDataList().size(), 1u);
    EXPECT_EQ(done, 2);
}

}  // namespace
