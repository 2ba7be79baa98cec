/*
 * Checks the treasure system on a small table set compiled for the tests: owned records and stars,
 * costs, plans with their worn flags, property totals, the badge and the plan messages. The
 * fixture loads the tables and binds the neighbours before the system's Init; a test then seeds
 * treasures with Own and plans with Plans, and calls the singleton or publishes events. Worn flags
 * come from the plan in use, so SetTreasureWearState has to follow both lists. The system and the
 * neighbours binding are shared by the whole process and are reset in TearDown.
 */
#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureReddot.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ILOperationType;
using Quillmere::UI::ILPropertyEntries;
using Quillmere::UI::ILPropertyEntry;
using Quillmere::UI::ILTreasureProperty;
using Quillmere::UI::ILTreasureReddot;
using Quillmere::UI::ILTreasureSystem;
using Quillmere::UI::IntIntFloat;
using Quillmere::UI::IntIntKeyValue;
using Quillmere::UI::ReddotManager;
namespace Events = Quillmere::UI::TreasureEvents;

// The two calculation types match property_cal_abs and property_cal_ini_percent in the Const row
// below.
constexpr std::int32_t kAbs = 1;
constexpr std::int32_t kInit = 2;
// Item ids from the Item table: gold pays for star steps, the vice piece for synthesising 201 and
// 202.
constexpr std::int32_t kGold = 1001;
constexpr std::int32_t kVicePiece = 1003;

// Main treasures 101 (highest star min(10, 2*4) = 8) and 102 (min(5, 2*4) = 5, nothing to synthesise);
// vice treasures 201 and 202 (highest star 3). 101's star 3 row adds initial percent where the treasure's
// own type is absolute.
const std::map<std::string, std::string>& Tables()
{
    // Property columns are parallel arrays read by position: 201's [2, 36], [1, 2] and [20, 100]
    // mean property 2, type 1, value 20 and property 36, type 2, value 100. Column names differ
    // between tables and have to be kept as they are, such as pvebasicPropertyID in Treasure but
    // pveBasicPropertyID in TreasureStarUpgrade.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2,
            "property_cal_final_percent": 3, "mainTreasureType": 1, "viceTreasureType": 2,
            "maxTreasurePlanNum": 3}])"},
        {"Item", R"([
            {"ID": 1001, "name": "ITEM_GOLD", "type": 1, "linkId": 0},
            {"ID": 1002, "name": "ITEM_SHARD", "type": 2, "linkId": 0},
            {"ID": 1003, "name": "ITEM_VICE_PIECE", "type": 2, "linkId": 0}])"},
        {"Properties", R"([
            {"ID": 2, "propertyKey": "hp", "nameText": "PROPERTY_HP"},
            {"ID": 36, "propertyKey": "meleeDamage", "nameText": "PROPERTY_MELEE"}])"},
        {"Treasure", R"([
            {"ID": 101, "treasureName": "TRE_SUN", "position": 1, "initialStar": 1, "maxLevel": 10,
             "maxStartDisp": 4, "baseicPropertyID": [2], "propertyCalculateType": [1], "propertyValue": [100],
             "pvebasicPropertyID": [36], "pvePropertyCalculateType": [1], "pvePropertyValue": [10],
             "synthesisItemID": [1002], "synthesisItemValue": [10]},
            {"ID": 102, "treasureName": "TRE_MOON", "position": 1, "initialStar": 1, "maxLevel": 5,
             "maxStartDisp": 4, "baseicPropertyID": [2], "propertyCalculateType": [1], "propertyValue": [50]},
            {"ID": 201, "treasureName": "TRE_RING", "position": 2, "initialStar": 2, "maxLevel": 3,
             "maxStartDisp": 2, "baseicPropertyID": [2, 36], "propertyCalculateType": [1, 2],
             "propertyValue": [20, 100], "synthesisItemID": [1003], "synthesisItemValue": [5]},
            {"ID": 202, "treasureName": "TRE_BAND", "position": 2, "initialStar": 1, "maxLevel": 3,
             "maxStartDisp": 2, "baseicPropertyID": [36], "propertyCalculateType": [2], "propertyValue": [30],
             "synthesisItemID": [1003], "synthesisItemValue": [5]}])"},
        {"TreasureStarUpgrade", R"([
            {"ID": 1, "treasureID": 101, "starlevel": 1, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [7]},
            {"ID": 2, "treasureID": 101, "starlevel": 2, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [10], "pveBasicPropertyID": [36], "pvePropertyCalculateType": [1],
             "pvePropertyValue": [4], "starUpdateConsumptionItemID": [1001], "starUpdateConsumptionItemValue": [100]},
            {"ID": 3, "treasureID": 101, "starlevel": 3, "baseicPropertyID": [2], "propertyCalculateType": [2],
             "propertyValue": [5], "starUpdateConsumptionItemID": [1001], "starUpdateConsumptionItemValue": [200]},
            {"ID": 4, "treasureID": 102, "starlevel": 5, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [1], "starUpdateConsumptionItemID": [1001], "starUpdateConsumptionItemValue": [1]}])"},
    };
    return tables;
}

// Supplies the item counts and the module lock that the treasure code asks its neighbours for.
class Held : public dm::tests::QuietHeroNeighbours
{
public:
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        // An item that was never set counts as zero, so tests list just what the player holds.
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    bool IsUnlockCache(std::int32_t moduleId) const override
    {
        return moduleId != ILTreasureSystem::kModuleId || open;
    }
    // Changing this map notifies nobody. A test has to publish ItemDataChange afterwards for
    // stored flags and the badge to follow.
    std::map<std::int32_t, std::int32_t> items;
    bool open = true;
};

// The id names the owned treasure and the model names its row in the Treasure table; the system's
// lookups in these tests go by model.
Msg::SubTreasureInfo Treasure(std::int64_t id, std::int32_t model, std::int32_t star)
{
    Msg::SubTreasureInfo info;
    info.SetTreasureID(id);
    info.SetTreasureModelID(model);
    info.SetTreasureStarLevel(star);
    return info;
}

// Builds a plan as the server sends it. The id identifies the plan, while the model id decides
// which plan record it fills: model 2 fills the record at index 1.
Msg::SubTreasurePlanInfo Plan(std::int64_t id, std::int32_t model, std::vector<std::int32_t> slots,
                              std::string name = "")
{
    Msg::SubTreasurePlanInfo plan;
    plan.SetTreasurePlanID(id);
    plan.SetTreasurePlanModelId(model);
    plan.SetTreasureName(std::move(name));
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        Msg::SubRoleTreasureInfo slot;
        // Slots count from 1 and a model of 0 leaves one empty, so {101, 201, 0} puts 101 in slot
        // 1, 201 in slot 2 and nothing in slot 3.
        slot.SetTreasureIndex(static_cast<std::int32_t>(i + 1));
        slot.SetTreasureModelId(slots[i]);
        plan.RoleTreasureInfos().push_back(std::move(slot));
    }
    return plan;
}

class TreasureSystem : public ::testing::Test
{
protected:
    TreasureSystem() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Static, so the tables are compiled once and the bytes outlive each fixture that loads
        // them.
        static const std::vector<std::uint8_t> blob =
            dm::lobby::tables::testing::Content::Only("treasures", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        // A failure here ends SetUp and gtest skips the test body, so no test runs on half-loaded
        // tables.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        Quillmere::UI::ILHeroNeighbours::Bind(&held);
        // Comes last, once the tables, the constants and the neighbours are ready for it.
        Treasures().Init();
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        // The neighbours stay bound until the singletons are reset; after that the pointer must
        // go, because held is destroyed with the fixture.
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

    static ILTreasureSystem& Treasures() { return *ILTreasureSystem::Instance(); }
    // Hands over the whole owned list in argument order, which matters when a model appears twice.
    // Without arguments the list is empty and the player owns nothing.
    template <class... T>
    static void Own(T&&... treasures)
    {
        std::vector<Msg::SubTreasureInfo> list;
        (list.push_back(std::forward<T>(treasures)), ...);
        Treasures().InitTreasureList(list);
    }
    // Sends the stored plans as one list, in argument order. It does not choose the plan in use;
    // that takes SetTreasureWearState.
    template <class... T>
    static void Plans(T&&... plans)
    {
        std::vector<Msg::SubTreasurePlanInfo> list;
        (list.push_back(std::forward<T>(plans)), ...);
        Treasures().InitPlanInfoList(list);
    }
    // Gathers the models whose record carries the worn flag. It walks all cached records, so a
    // flag left on a treasure outside the plan shows up too.
    static std::set<std::int32_t> Worn()
    {
        std::set<std::int32_t> worn;
        for (const auto* record : Treasures().GetAllTreasureCacheInfoList())
        {
            if (record->IsWear())
            {
                worn.insert(record->treasureCfg->ID);
            }
        }
        return worn;
    }
    // Gives -1 for a model not owned, which no expected star can be mistaken for.
    static std::int32_t Star(std::int32_t model)
    {
        const auto* treasure = Treasures().IsHave(model);
        return treasure == nullptr ? -1 : treasure->treasureStarLevel;
    }

    dm::tests::LogCapture logs;
    Held held;
};

TEST_F(TreasureSystem, CapsTheStarAtTheSmallerOfMaxLevelAndTwiceTheShownStars)
{
    // Nothing is owned: the cap comes from the table row, so records of treasures the player lacks
    // have one as well.
    Own();
    // For 201 the cap is min(3, 2*2) = 3, where maxLevel is the smaller; for 101 it is twice the
    // shown stars.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{101, 8}, {102, 5}, {201, 3}};
    for (const auto& [model, max] : cases)
    {
        EXPECT_EQ(Treasures().GetTreasureCacheInfo(model)->MaxLevel(), max) << model;
    }
}

TEST_F(TreasureSystem, TakesARewardsStarFromTheServerAndKeepsOneRecordPerModel)
{
    Own(Treasure(1, 101, 3), Treasure(2, 101, 2), Treasure(3, 999, 1));
    EXPECT_EQ(Star(101), 3) << "a lower duplicate changes nothing";
    // Kind 0 asks for all kinds, so a second 101 or the unknown 999 would raise this count.
    EXPECT_EQ(Treasures().GetAllTreasureListInfoByType(0).size(), 1u)
        << "one record, the unknown model refused";

    struct Case
    {
        std::int32_t sent;
        std::int32_t star;
    };
    // The server's star wins; a repeated reward changes nothing; a reward naming no star raises by one;
    // nothing goes past the highest star.
    for (const Case& c : {Case{4, 4}, Case{4, 4}, Case{0, 5}, Case{99, 8}, Case{0, 8}})
    {
        Treasures().ReciveRewardTreasure(Treasure(1, 101, c.sent));
        EXPECT_EQ(Star(101), c.star) << "sent " << c.sent;
    }
    // Until now 201 was not owned, so this reward takes the adding path and not the raising one.
    Treasures().ReciveRewardTreasure(Treasure(5, 201, 2));
    EXPECT_EQ(Star(201), 2) << "a reward of a model not owned adds it at the star sent";
}

TEST_F(TreasureSystem, CostsTheSynthesisOrTheNextStarAndNothingAtTheTop)
{
    // Three situations in one setup: 101 has a next star, 102 is at its top, and 201 is not owned
    // and so has a synthesis cost.
    Own(Treasure(1, 101, 1), Treasure(2, 102, 5));
    // The gold is exactly the price of 101's second star, so an equal amount must be enough. The
    // pieces are one short of the five that 201 needs.
    held.items = {{kGold, 100}, {kVicePiece, 4}};
    struct Case
    {
        std::int32_t model;
        // No value means there is no next step at all, which differs from a step the player cannot
        // afford.
        std::optional<std::vector<IntIntKeyValue>> cost;
        bool can;
    };
    const Case cases[] = {
        {101, std::vector<IntIntKeyValue>{{kGold, 100}}, true},
        {102, std::nullopt, false},  // at its highest star, though a star-5 row exists
        {201, std::vector<IntIntKeyValue>{{kVicePiece, 5}}, false},
        {999, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Treasures().TreasureUpStartCost(c.model), c.cost) << c.model;
        EXPECT_EQ(Treasures().TreasureIsCanlvUp(c.model), c.can) << c.model;
    }
    // Stores the answer in each record as a flag, whereas TreasureIsCanlvUp above works it out
    // from the model when called.
    Treasures().SetTreasureLvUpState();
    EXPECT_TRUE(Treasures().GetTreasureCacheInfo(101)->IsCanlvUp());
    EXPECT_FALSE(Treasures().GetTreasureCacheInfo(201)->IsCanlvUp());
    held.items[kVicePiece] = 5;
    // The system listens for this event and renews the stored flags; five pieces now cover 201's
    // cost of five.
    EventsManager::Publish("ItemDataChange");
    EXPECT_TRUE(Treasures().GetTreasureCacheInfo(201)->IsCanlvUp());
    // Both 201 and 202 are synthesised from this piece, so the table's order decides.
    EXPECT_EQ(Treasures().GetTreasureModelIdByDebris(kVicePiece), 201) << "the first row naming it";
    // Gold pays for stars but appears in no synthesis cost, so no model is found for it.
    EXPECT_EQ(Treasures().GetTreasureModelIdByDebris(kGold), 0);
}

TEST_F(TreasureSystem, ChangesPlansWithTheirWearFlagsAndEvents)
{
    // One plan operation with the state expected after it. A case starts with 101 and 201 worn in
    // plan 11, and with plan 12 stored beside it.
    struct Case
    {
        const char* what;
        ILOperationType op;
        std::int64_t planId;
        // The plan as the answer carries it; without one, ApplyPlanAnswer gets a null pointer.
        std::optional<Msg::SubTreasurePlanInfo> plan;
        std::optional<std::string> name;
        // The model that was put into a slot, or 0. The wear event carries it as its number.
        std::int32_t sent;
        std::set<std::int32_t> worn;
        std::int64_t current;
        // Each entry is the event's type, a colon and its number, in the order published.
        std::vector<std::string> events;
    };
    std::vector<Case> cases;
    // Plan 12 holds 102 and 201, so 101 loses its flag and 102 gains one, while 201 must not end
    // up cleared along with the old plan.
    cases.push_back({"switch: a treasure in both plans stays worn",
                     ILOperationType::Cut,
                     12,
                     std::nullopt,
                     std::nullopt,
                     0,
                     {102, 201},
                     12,
                     {"TreasureWearInfoChange:0"}});
    // The plan id passed is 0, so the plan in use afterwards, 13, is taken from the plan itself.
    cases.push_back({"unlock: the new plan is worn, nothing announced",
                     ILOperationType::Add,
                     0,
                     Plan(13, 3, {0, 202, 0}),
                     std::nullopt,
                     0,
                     {202},
                     13,
                     {}});
    // 202 takes the slot that held 201, so 201's flag must go as 202's is set.
    cases.push_back({"put a treasure in",
                     ILOperationType::Amend,
                     11,
                     Plan(11, 1, {101, 202, 0}),
                     std::nullopt,
                     202,
                     {101, 202},
                     11,
                     {"TreasureWearInfoChange:202"}});
    cases.push_back({"take one out",
                     ILOperationType::Amend,
                     11,
                     Plan(11, 1, {0, 201, 0}),
                     std::nullopt,
                     0,
                     {201},
                     11,
                     {"TreasureWearInfoChange:0"}});
    // A rename publishes the wear event as well, and before the name event.
    cases.push_back({"rename keeps the flags",
                     ILOperationType::Amend,
                     11,
                     Plan(11, 1, {101, 201, 0}, "Mine"),
                     std::string("Mine"),
                     0,
                     {101, 201},
                     11,
                     {"TreasureWearInfoChange:0", "TreasurePlanNameChange:0"}});
    // Clears the flags of both worn treasures while plan 11 stays in use, and publishes neither of
    // the two events.
    cases.push_back({"empty every slot",
                     ILOperationType::AkeyToEmpty,
                     11,
                     Plan(11, 1, {0, 0, 0}),
                     std::nullopt,
                     0,
                     {},
                     11,
                     {}});
    // The flags and the plan in use stay as they were, yet the wear event is still published.
    cases.push_back({"a switch to a plan not stored is refused",
                     ILOperationType::Cut,
                     77,
                     std::nullopt,
                     std::nullopt,
                     0,
                     {101, 201},
                     11,
                     {"TreasureWearInfoChange:0"}});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The system lives on between cases, and the case before may have left another plan in
        // use, so owned list, plans and plan 11 are set again each time.
        Own(Treasure(1, 101, 1), Treasure(2, 102, 1), Treasure(3, 201, 1), Treasure(4, 202, 1));
        Plans(Plan(11, 1, {101, 201, 0}), Plan(12, 2, {102, 0, 201}));
        Treasures().SetTreasureWearState(11);
        // Every flag is off after the list arrives; clear the ones the previous case left.
        Own(Treasure(1, 101, 1), Treasure(2, 102, 1), Treasure(3, 201, 1), Treasure(4, 202, 1));
        Treasures().SetTreasureWearState(11);
        // The cases list their flags relative to this start, so a wrong start ends the test before
        // misleading comparisons follow.
        ASSERT_EQ(Worn(), (std::set<std::int32_t>{101, 201}));

        std::vector<std::string> events;
        // A local struct cannot reach the enclosing function's variables, so it carries a pointer
        // to the list it fills.
        struct Tape
        {
            std::vector<std::string>* out;
            void Note(Quillmere::Core::EventData& d)
            {
                out->push_back(d.type + ":" + std::to_string(d.intdata));
            }
        } tape{&events};
        const auto handler = EventsManager::EventHandler::Bind<&Tape::Note>(&tape);
        // Subscribed only around the call under test, so events from the seeding above are not
        // recorded. The handler points at tape, which ends with this pass of the loop, and so must
        // be removed before then.
        EventsManager::Subscrib(Events::TreasureWearInfoChange, handler);
        EventsManager::Subscrib(Events::TreasurePlanNameChange, handler);
        Treasures().ApplyPlanAnswer(c.op, c.planId, c.plan ? &*c.plan : nullptr, c.name, c.sent);
        EventsManager::UnSubscrib(Events::TreasureWearInfoChange, handler);
        EventsManager::UnSubscrib(Events::TreasurePlanNameChange, handler);

        EXPECT_EQ(Worn(), c.worn);
        EXPECT_EQ(Treasures().NowUseScheme(), c.current);
        EXPECT_EQ(events, c.events);
        if (c.name)
        {
            EXPECT_EQ(Treasures().GetPlanData(11)->treasureName, *c.name);
        }
        // The third record belongs to plan model 3. It is unlocked only when plan 13 has been
        // stored, which the unlock case does.
        EXPECT_EQ(Treasures().GetAllPlanData()[2].IsLock(), Treasures().GetPlanData(13) == nullptr);
    }
}

TEST_F(TreasureSystem, APushedPlanUnlocksItsRecordWithoutSwitching)
{
    Own(Treasure(1, 101, 1), Treasure(4, 202, 1));
    Plans(Plan(11, 1, {101, 0, 0}));
    Treasures().SetTreasureWearState(11);
    // There are as many records as maxTreasurePlanNum in the Const table, 3, although one plan is
    // stored. The others are locked until their plan arrives.
    ASSERT_EQ(Treasures().GetAllPlanData().size(), 3u);
    EXPECT_TRUE(Treasures().GetAllPlanData()[1].IsLock());
    Treasures().AddPlan(Plan(12, 2, {0, 202, 0}));
    EXPECT_FALSE(Treasures().GetAllPlanData()[1].IsLock());
    // The record refers to the stored plan, so a lookup by record and one by id reach the same
    // data.
    EXPECT_EQ(Treasures().GetAllPlanData()[1].planInfo, Treasures().GetPlanData(12));
    EXPECT_EQ(Treasures().NowUseScheme(), 11);
    // Plan 12 holds 202, which is owned, but a plan that is stored and not in use must not set its
    // flag.
    EXPECT_EQ(Worn(), (std::set<std::int32_t>{101}));
}

TEST_F(TreasureSystem, FoldsStarRowsFromStarOneByTypeButCollectsThemOnlyFromStarTwo)
{
    Own(Treasure(1, 101, 1), Treasure(3, 201, 1));
    const auto& sun = *Treasures().GetTreasureCacheInfo(101);
    // The base 100 plus the star-1 row's 7.
    EXPECT_EQ(ILTreasureSystem::GetAllBaseProperty(sun), (ILTreasureProperty{{0, {kAbs, 107}}}));
    ILPropertyEntries entries;
    Treasures().CollectionTreasureProperties(entries);
    // At star 1 the row's 7 is left out, so 101 gives its bare 100. The other two entries are
    // 201's own properties.
    EXPECT_EQ(entries, (ILPropertyEntries{{2, kAbs, 100}, {2, kAbs, 20}, {36, kInit, 100}}));
    // The totals start from the folded values: 107 from 101 and 20 from 201 make 127 for property
    // 2.
    EXPECT_EQ(Treasures().TreasureAllBasePro(),
              (std::vector<IntIntFloat>{{kAbs, 2, 127.0f}, {kInit, 36, 100.0f}}))
        << "two treasures sharing type and property make one line";

    // Raises the record that sun refers to, so the reference sees star 3: 100 + 7 + 10 = 117. The
    // third row's 5 is an initial percent and has no place in an absolute sum.
    Treasures().TreasureUpStartUpdate(101, 3);
    EXPECT_EQ(ILTreasureSystem::GetAllBaseProperty(sun), (ILTreasureProperty{{0, {kAbs, 117}}}))
        << "the star-3 row's other type is skipped";
    EXPECT_TRUE(ILTreasureSystem::GetUpStarProperty(sun).empty()) << "no star-4 row";
    entries.clear();
    // From star 2 on, the star-1 row is collected too: one base entry and three star rows for 101,
    // then two entries for 201, six in all.
    Treasures().CollectionTreasureProperties(entries);
    // The star rows come in the star table's own order, so only the treasure boundaries are fixed.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.front(), (ILPropertyEntry{2, kAbs, 100}));
    // Entries 1 to 3 are 101's star rows, sorted by type and then value so the comparison does not
    // depend on the table's order. Unlike the fold, the collection keeps the row of the other
    // type, as an entry of its own.
    std::vector<ILPropertyEntry> rows(entries.begin() + 1, entries.begin() + 4);
    const auto order = [](const ILPropertyEntry& a, const ILPropertyEntry& b)
    { return std::tie(a.type, a.value) < std::tie(b.type, b.value); };
    std::sort(rows.begin(), rows.end(), order);
    EXPECT_EQ(rows, (std::vector<ILPropertyEntry>{{2, kAbs, 7}, {2, kAbs, 10}, {2, kInit, 5}}));
    EXPECT_EQ(std::vector<ILPropertyEntry>(entries.begin() + 4, entries.end()),
              (std::vector<ILPropertyEntry>{{2, kAbs, 20}, {36, kInit, 100}}));

    Plans(Plan(11, 1, {101, 0, 0}));
    Treasures().SetTreasureWearState(11);
    entries.clear();
    Treasures().CollectionTreasurePveProperties(entries);
    // The 10 is 101's own PvE value and the 4 comes from its star-2 row; the rows for stars 1 and
    // 3 have no PvE columns.
    EXPECT_EQ(entries, (ILPropertyEntries{{36, kAbs, 10}, {36, kAbs, 4}}));
    EXPECT_EQ(Treasures().PlanAllWearProterty(), (std::vector<IntIntKeyValue>{{0, 1}}));
}

TEST_F(TreasureSystem, ListsByKindInTableOrderOnlyForKindZero)
{
    Own(Treasure(3, 201, 1));
    // Reduces records to model ids and keeps their order, since the order is what this test
    // compares.
    const auto ids = [](const std::vector<Quillmere::UI::ILTreasureCacheData*>& records)
    {
        std::vector<std::int32_t> out;
        for (const auto* record : records)
        {
            out.push_back(record->treasureCfg->ID);
        }
        return out;
    };
    // Lists all four models although one is owned: these are the cached records, not the player's
    // treasures.
    EXPECT_EQ(ids(Treasures().GetAllTreasureCacheInfoListByType(0)),
              (std::vector<std::int32_t>{101, 102, 201, 202}));
    // Kind 2 is the vice treasures, here with 202 ahead of 201, the reverse of the table.
    EXPECT_EQ(ids(Treasures().GetAllTreasureCacheInfoListByType(2)), (std::vector<std::int32_t>{202, 201}));
    // Narrows kind 2 to what the player owns, which leaves out 202. The counts below are of owned
    // treasures as well, so kind 1 gives 0.
    EXPECT_EQ(ids(Treasures().GetAllCanWearTreasureCacheListInfoByType(2)), (std::vector<std::int32_t>{201}));
    EXPECT_EQ(Treasures().GetAllTreasureCacheCountInfoByType(2), 1);
    EXPECT_EQ(Treasures().GetAllTreasureCacheCountInfoByType(1), 0);
}

// Needs no fixture: the check is static and works from the two names alone.
TEST(TreasurePlanName, IsCheckedInTheRenameDialogsOrder)
{
    // The cases hold views, so these two strings must outlive them. Twelve characters of weight 1
    // are still accepted, and an empty answer means the name is allowed.
    const std::string longest(12, 'a');
    const std::string tooLong(10'000, 'a');
    struct Case
    {
        std::string_view name;
        std::string_view answer;
    };
    // A single letter is too short but gets the same key as a name that is too long. The empty
    // name has a key of its own, so it must be tested before the length.
    const Case cases[] = {
        {"Old", "same"},
        {"", "PROFILE_NAME_IS_EMPTY"},
        {"a b", "PROFILE_NAME_HAS_SPACE_ERROR"},
        {"a", "PROFILE_NAME_CANNOT_TOO_LONG"},
        {longest, ""},
        {tooLong, "PROFILE_NAME_CANNOT_TOO_LONG"},
        {"\xe5\xae\x9d\xe7\x89\xa9", ""},  // two characters of weight 2
    };
    for (const Case& c : cases)
    {
        // The name is cut to 16 bytes in the failure message, or the longest case would print
        // 10'000 letters.
        EXPECT_EQ(ILTreasureSystem::CheckPlanName(c.name, "Old"), c.answer) << c.name.substr(0, 16);
    }
}

// Adds the badge provider and its tree to the treasure fixture, so a test can read the dot after
// publishing an event.
class TreasureReddot : public TreasureSystem
{
protected:
    void SetUp() override
    {
        // The base comes first, so the system and its neighbours exist before the provider is
        // registered and the tree is built.
        TreasureSystem::SetUp();
        ReddotManager::RegisterIReddot({provider});
        ReddotManager::CreateTree();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the provider and the tree go while the system they read from is
        // still there.
        provider->Destroy();
        ReddotManager::Destroy();
        TreasureSystem::TearDown();
    }
    static int Count() { return ReddotManager::GetReddotNum(ILTreasureReddot::kId); }

    std::shared_ptr<ILTreasureReddot> provider = std::make_shared<ILTreasureReddot>();
};

TEST_F(TreasureReddot, LightsForAFillableSlotOrAnAffordableStepWhileTheModuleIsOpen)
{
    // 102 has no synthesis cost, so while it is not owned it always lights the dot: own it at the top.
    Own(Treasure(1, 101, 8), Treasure(2, 102, 5), Treasure(3, 201, 3));
    Plans(Plan(11, 1, {101, 201, 0}));
    Treasures().SetTreasureWearState(11);
    EventsManager::Publish("ReciveAllPreData");
    EXPECT_EQ(Count(), 0) << "the vice slot 3 is empty but the only vice treasure is worn";

    // Five pieces are exactly the synthesis cost of 202, and 201 is already at its top.
    held.items = {{kVicePiece, 5}};
    EventsManager::Publish("ItemDataChange");
    EXPECT_EQ(Count(), 1) << "202 can be synthesised";

    held.open = false;
    // Flipping the lock alone does not move the dot; an event makes the provider look again.
    EventsManager::Publish("TreasureIntensify");
    EXPECT_EQ(Count(), 0) << "locked module";
    held.open = true;

    // Without pieces the synthesis reason is gone, and 202 has no star rows to pay for, so the
    // empty slot 3 is the one reason left.
    held.items.clear();
    Treasures().ReciveRewardTreasure(Treasure(4, 202, 1));
    EventsManager::Publish("TreasureDataAdd");
    EXPECT_EQ(Count(), 1) << "an owned, unworn vice treasure fits the empty vice slot";
}

// The blob reader already refuses a repeated id; the cache refuses one on its own all the same, so no
// record is replaced under the list that walks them.
TEST_F(TreasureReddot, ASecondRowOfOneIdIsRefusedAndLoggedAndTheWalkSeesOneRecord)
{
    const auto& rows = ILCfgMgr::GetILTreasureCfgList();
    // A copy of 202 that differs in position and has no synthesis cost, so taking it by mistake
    // would change the record's kind and cost.
    ILTreasureCfg twin = *ILCfgMgr::GetILTreasureCfg(202);
    twin.position = 1;
    twin.synthesisItemID.reset();
    std::vector<const ILTreasureCfg*> repeated(rows.begin(), rows.end());
    // The list now ends with the address of a local variable, so the cache must not hold on to
    // this row.
    repeated.push_back(&twin);
    Treasures().SetUpCacheDataTreasure(repeated);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "treasure 202 listed twice"));
    std::vector<const ILTreasureCfg*> seen;
    for (const auto* record : Treasures().GetAllTreasureCacheInfoList())
    {
        seen.push_back(record->treasureCfg);
    }
    // Compares row pointers and not ids: the same rows in the same order, with no fifth entry.
    EXPECT_EQ(seen, std::vector<const ILTreasureCfg*>(rows.begin(), rows.end()));
    // The record still points at the table's row and was not moved to the twin.
    EXPECT_EQ(Treasures().GetTreasureCacheInfo(202)->treasureCfg, ILCfgMgr::GetILTreasureCfg(202));

    // The walk reads the kept record: 202 synthesises from its vice pieces.
    Treasures().AddTreasure(Treasure(1, 101, 8));
    Treasures().AddTreasure(Treasure(2, 102, 5));
    held.items = {{kVicePiece, 5}};
    EventsManager::Publish("ItemDataChange");
    // The dot reads 1 although the five pieces would pay for 201 as well as 202: it says that
    // something can be done, not how much.
    EXPECT_EQ(Count(), 1);
}

// Adds a gateway to the treasure fixture, so requests can be read back and answers or pushes
// delivered.
class TreasureRequests : public TreasureSystem
{
protected:
    dm::tests::lobby::InProcessGateway gateway;
};

TEST_F(TreasureRequests, SendOnlyWhatAPlanChangeNamesAndApplyTheAnswersAndPushes)
{
    using dm::tests::lobby::InProcessGateway;
    using Quillmere::Protocol::ILMessageID;
    using Quillmere::UI::ILTreasureMsg;
    // Matched by the Destroy at the end of the test, since the fixture does neither.
    ILTreasureMsg::Init();
    Own(Treasure(1, 101, 1), Treasure(3, 201, 1));
    Plans(Plan(11, 1, {101, 0, 0}));
    Treasures().SetTreasureWearState(11);

    // Names only the new name and no slot, so the request must leave the slot change unset for the
    // server to tell a rename from a change of treasure.
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Amend, 11, std::nullopt,
                                                     std::string("Keep"), 0);
    gateway.Pump();
    Msg::GCxRoleOperationTreasurePlanRequest sent;
    ASSERT_TRUE(
        InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxRoleOperationTreasurePlanRequest), sent));
    // Amend travels as 2.
    EXPECT_EQ(sent.OperationType(), 2);
    EXPECT_EQ(sent.TreasurePlanID(), 11);
    EXPECT_EQ(sent.TreasureName(), "Keep");
    EXPECT_EQ(sent.ChangeTreasure(), nullptr);
    EXPECT_EQ(sent.TreasurePlanModelId(), 0);
    Msg::GCxRoleOperationTreasurePlanReponse renamed;
    // The answer carries the whole plan, and the stored name comes from it, not from the request.
    renamed.SetLatestPlans(std::make_unique<Msg::SubTreasurePlanInfo>(Plan(11, 1, {101, 0, 0}, "Keep")));
    gateway.Answer(gateway.Last(ILMessageID::GCxRoleOperationTreasurePlanRequest),
                   ILMessageID::GCxRoleOperationTreasurePlanReponse, renamed);
    EXPECT_EQ(Treasures().GetPlanData(11)->treasureName, "Keep");

    // The reverse of the rename: slot 2 with treasure 201, and no name.
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Amend, 11,
                                                     Quillmere::UI::ILTreasureSlot{2, 201}, std::nullopt, 0);
    gateway.Pump();
    ASSERT_TRUE(
        InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxRoleOperationTreasurePlanRequest), sent));
    ASSERT_NE(sent.ChangeTreasure(), nullptr);
    EXPECT_EQ(sent.ChangeTreasure()->TreasureModelId(), 201);
    // Refused by the server: nothing changes.
    gateway.Answer(gateway.Last(ILMessageID::GCxRoleOperationTreasurePlanRequest),
                   ILMessageID::GCxRoleOperationTreasurePlanReponse,
                   Msg::GCxRoleOperationTreasurePlanReponse{}, 2810);
    // Had the refused change been applied, 201 would be worn beside 101.
    EXPECT_EQ(Worn(), (std::set<std::int32_t>{101}));

    Msg::GCxAddRoleTreasurePlanEvent pushed;
    // The pushed plan has model 2, so it unlocks the record at index 1, while plan 11 stays in
    // use.
    pushed.SetNewRoleTreasurePlan(std::make_unique<Msg::SubTreasurePlanInfo>(Plan(12, 2, {0, 201, 0})));
    gateway.Push(ILMessageID::GCxAddRoleTreasurePlanEvent, pushed);
    EXPECT_FALSE(Treasures().GetAllPlanData()[1].IsLock());
    EXPECT_EQ(Treasures().NowUseScheme(), 11);
    ILTreasureMsg::Destroy();
}

}  // namespace
