#include "tests/lobby/heroes/HeroFixture.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/TimeUtility.h"

#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

namespace dm::tests::heroes
{

namespace
{

// Heroes 1 (Ash, three levels), 2 (Bram, two levels, with a trial) and 3 (Cole, whose one skill gives
// nothing), hero 4 disabled. Ash's skills:
// series 10 (101 -> 102 -> 103 at levels 1, 2, 3) and series 20 (201 at level 1).
const std::map<std::string, std::string>& Tables()
{
    // The tables refer to each other by ID, so a changed ID must be followed everywhere it is
    // used. Parallel lists pair by position: level row 1002 asks for 200 of item 1001 and 5 of
    // item 1002. Properties are pairs of ID and value, so [2, 1000] on hero 1 is 1000 hp. Trial 1
    // leads to fake character 5, which stands for hero 2 at level 2, and to commodity 2, while
    // trial 2 has zero for both links.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2,
            "property_cal_final_percent": 3, "characterPiecesType": 2, "skillType": 5}])"},
        {"Item", R"([
            {"ID": 1001, "name": "ITEM_GOLD", "type": 1, "linkId": 0},
            {"ID": 1002, "name": "ITEM_ASH_PIECE", "type": 2, "linkId": 1},
            {"ID": 1003, "name": "ITEM_BRAM_PIECE", "type": 2, "linkId": 2}])"},
        {"Properties", R"([
            {"ID": 2, "propertyKey": "hp", "nameText": "PROPERTY_HP"},
            {"ID": 17, "propertyKey": "walkSpeed", "nameText": "PROPERTY_SPEED"},
            {"ID": 35, "propertyKey": "throwDamage", "nameText": "PROPERTY_THROW"},
            {"ID": 36, "propertyKey": "meleeDamage", "nameText": "PROPERTY_MELEE"}])"},
        {"Powerup", R"([
            {"ID": 101, "describeKey": "P101_DES", "attribute": [[36, 10, 0]]},
            {"ID": 102, "describeKey": "P102_DES", "attribute": [[36, 1000, 1]]},
            {"ID": 103, "describeKey": "P103_DES", "attribute": [[2, 500, 0]]},
            {"ID": 201, "describeKey": "P201_DES", "attribute": [[35, 5, 0], [17, 3, 0]]},
            {"ID": 301, "describeKey": "P301_DES", "attribute": [[2, 100, 0], [2, 7, 9]]},
            {"ID": 302, "describeKey": "P302_DES", "attribute": [[35, 4, 0]]},
            {"ID": 401, "describeKey": "P401_DES", "attribute": null}])"},
        {"SkillSeries", R"([
            {"ID": 10, "skillIDs": [101, 102, 103], "describeKey": "SERIES10_DES", "usingType": 0, "enable": true},
            {"ID": 20, "skillIDs": [201], "describeKey": "NuLL", "usingType": 1, "enable": true},
            {"ID": 30, "skillIDs": [301, 302], "describeKey": "", "usingType": 0, "enable": true},
            {"ID": 40, "skillIDs": [401], "describeKey": "SERIES40_DES", "usingType": 0, "enable": false}])"},
        {"Character", R"([
            {"ID": 1, "nameKey": "HERO_ASH", "enable": true, "sort": 1, "defaultDiscID": 7,
             "skill": [101, 102, 103, 201], "openSkillLevel": [1, 2, 3, 1],
             "properties": [[2, 1000], [35, 50], [36, 60]],
             "power_atk_range_arg": 2.0, "power_atk_melee_arg": 3.0,
             "power_hp_range_arg": 0.5, "power_hp_melee_arg": 0.25,
             "synthesisNeedItemIds": [1001, 1002], "synthesisNeedItemNums": [10, 30], "openTrial": false},
            {"ID": 2, "nameKey": "HERO_BRAM", "enable": true, "sort": 2, "defaultDiscID": 8,
             "skill": [301, 302], "openSkillLevel": [1, 1],
             "properties": [[2, 1200], [35, 40], [36, 40]],
             "power_atk_range_arg": 1.0, "power_atk_melee_arg": 1.0,
             "power_hp_range_arg": 1.0, "power_hp_melee_arg": 1.0,
             "synthesisNeedItemIds": [1003], "synthesisNeedItemNums": [10], "openTrial": true},
            {"ID": 3, "nameKey": "HERO_COLE", "enable": true, "sort": 3, "skill": [401], "openSkillLevel": [1],
             "properties": [[2, 900], [35, 30], [36, 20], [17, 5]],
             "power_atk_range_arg": 1.0, "power_atk_melee_arg": 1.0,
             "power_hp_range_arg": 1.0, "power_hp_melee_arg": 1.0},
            {"ID": 4, "nameKey": "HERO_OFF", "enable": false, "skill": [101], "openSkillLevel": [1],
             "properties": [[2, 1]]}])"},
        {"CharacterLv", R"([
            {"ID": 1001, "heroId": 1, "lv": 1, "item": [1001], "itemNnumber": [100], "properties": [[2, 100]]},
            {"ID": 1002, "heroId": 1, "lv": 2, "item": [1001, 1002], "itemNnumber": [200, 5],
             "properties": [[2, 50], [36, 5]]},
            {"ID": 1003, "heroId": 1, "lv": 3, "properties": [[35, 10]]},
            {"ID": 2001, "heroId": 2, "lv": 1, "item": [1001], "itemNnumber": [50]},
            {"ID": 2002, "heroId": 2, "lv": 2},
            {"ID": 3001, "heroId": 3, "lv": 1, "properties": [[17, 2]]},
            {"ID": 3002, "heroId": 3, "lv": 2, "properties": [[17, 1]]}])"},
        {"CharacterLeagueLevel", R"([
            {"ID": 1, "beginMedal": 0}, {"ID": 2, "beginMedal": 50}, {"ID": 3, "beginMedal": 150}])"},
        {"Commodity",
         R"([{"ID": 2, "itemIds": [1003], "itemNums": [10], "currencyNum": 4.99, "discount": 0.5}])"},
        {"FakeCharacter", R"([{"ID": 5, "character_id": 2, "character_level": 2}])"},
        {"HeroTrial", R"([
            {"ID": 1, "true_character_id": 2, "character_id": 5, "commodity_id": 2, "tittle": "TRIAL_BRAM"},
            {"ID": 2, "true_character_id": 1, "character_id": 0, "commodity_id": 0, "tittle": "TRIAL_ASH"}])"},
    };
    return tables;
}

const std::vector<std::uint8_t>& Blob()
{
    // Compiled on the first call and kept for the whole run, so every SetUp loads the same
    // constant bytes. An edit to the tables therefore reaches all tests built on this fixture.
    static const std::vector<std::uint8_t> blob =
        dm::lobby::tables::testing::Content::Only("heroes", Tables()).Compile();
    return blob;
}

}  // namespace

// Walks the rows from the last to the first and takes the first whose beginMedal is not above the
// trophies, which relies on the rows being in ascending order. With starts at 0, 50 and 150, 149
// trophies give row 2 and 150 give row 3. A negative count matches no row and falls back to the
// first one; an empty table gives null.
const ILCharacterLeagueLevelCfg* FakeNeighbours::GetCharacterLevelCfgByTrophy(std::int32_t trophies) const
{
    const auto& rows = ILCfgMgr::GetILCharacterLeagueLevelCfgList();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        if ((*it)->beginMedal <= trophies)
        {
            return *it;
        }
    }
    return rows.empty() ? nullptr : rows.front();
}

ILPartData& FakeNeighbours::AddPart(std::int64_t id, std::int32_t seat, ILPropertyEntries entries,
                                    std::int32_t extra)
{
    // Each part has its own heap allocation, so the pointers in the two lists and the returned
    // reference stay valid while more parts are added. A test can go on changing the part through
    // that reference.
    auto& part = *parts_.emplace_back(std::make_unique<ILPartData>());
    part.partID = id;
    part.seat = seat;
    part.entries = std::move(entries);
    part.extraPower = extra;
    // The same part is entered in the full list and in its seat's list. Several parts may share a
    // seat, and they keep the order in which they were added.
    all_.push_back(&part);
    bySeat_[seat].push_back(&part);
    return part;
}

void HeroTest::SetUp()
{
    dm::lobby::tables::testing::LoadLobby(Blob());
    // A failed assertion here leaves SetUp at once and the test body is not run, but TearDown
    // still is.
    ASSERT_TRUE(ILConstCfg::Init().ok());
    Quillmere::UI::ILHeroNeighbours::Bind(&neighbours);
    realSeconds_ = 0.0;
    TimeUtility::setRealtimeSinceStartup(0.0f);
    Quillmere::Core::TimeManager::Reset();
    Drakmoor2::Tools::TimeTool::setServerMillisec(kServerStart);
    ILPowerupSystem::Instance()->Init();
    ILCharacterSystem::Instance()->Init();
}

void HeroTest::TearDown()
{
    // What outlives a Destroy (the trial statuses) must not reach the next test.
    dm::tests::ResetLobbySingletons();
    TimeStampTicker::Destroy();
    Quillmere::Core::TimeManager::Reset();
    Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
}

void HeroTest::Advance(std::int64_t ms)
{
    // The total is kept as a double and narrowed only when handed over, so many small steps do not
    // pile up float rounding. Advance(1500) adds 1.5 seconds.
    realSeconds_ += static_cast<double>(ms) / 1000.0;
    TimeUtility::setRealtimeSinceStartup(static_cast<float>(realSeconds_));
    // The tick comes after the new time is set, so whatever it runs sees the advanced clock.
    Quillmere::Core::TimeManager::Tick();
}

// The trophies travel in the message's DanScore field, which is where Own reads them back.
Msg::SubCharacterInfo HeroTest::Info(std::int64_t id, std::int32_t model, std::int32_t levelId,
                                     std::int32_t trophies)
{
    Msg::SubCharacterInfo info;
    info.SetID(id);
    info.SetModelID(model);
    info.SetLevelId(levelId);
    info.SetDanScore(trophies);
    return info;
}

void HeroTest::Own(std::initializer_list<Msg::SubCharacterInfo> heroes)
{
    std::vector<Msg::SubCharacterInfo> list;
    for (const auto& hero : heroes)
    {
        // Builds a fresh message from four fields; anything else a test sets on its message does
        // not reach the roster.
        list.push_back(Info(hero.ID(), hero.ModelID(), hero.LevelId(), hero.DanScore()));
    }
    Roster().ReciveCharacterList(list, false);
}

ILCharacterData& HeroTest::Current(std::int32_t model)
{
    ILCharacterData* hero = Roster().GetCharacterData(model);
    EXPECT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsOwned());
    neighbours.SetCharacterId(hero->id);
    return *hero;
}

EventTape::EventTape(std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys)
    {
        // Keeps its own copy of the key, because the caller's text may be gone by the time the
        // destructor needs it.
        keys_.emplace_back(key);
        // The handler is bound to this object's address, so the tape must stay where it was built
        // for as long as it listens.
        Quillmere::Core::EventsManager::Subscrib(
            key, Quillmere::Core::EventsManager::EventHandler::Bind<&EventTape::Note>(this));
    }
}

// Unsubscribes with a handler bound in the same way as in the constructor, so that no event calls
// into a destroyed tape.
EventTape::~EventTape()
{
    for (const std::string& key : keys_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(
            key, Quillmere::Core::EventsManager::EventHandler::Bind<&EventTape::Note>(this));
    }
}

void EventTape::Note(Quillmere::Core::EventData& data)
{
    names.push_back(data.type);
    ints.push_back(data.intdata);
    // The pointer form of any_cast gives null for another payload type instead of throwing. Names
    // and ints grow with every event, but obtained grows only with a list of 64-bit ids, so its
    // indexes need not line up with theirs: three events of which only the second carries ids
    // leave three names and one list.
    if (const auto* ids = std::any_cast<std::vector<std::int64_t>>(&data.data))
    {
        obtained.push_back(*ids);
    }
}

}  // namespace dm::tests::heroes
