/*
 * Checks the powerup catalogue built from the tables: how powerups are grouped into series, which
 * are offered for selection, and how unlocked and new marks change. A lookup starts from a powerup
 * id, goes to its series and from there to a level, counted from 1. Marks live in the catalogue's
 * records, so Destroy followed by Init loses them.
 */
#include "lobby/heroes/ILPowerupSystem.h"
#include "tests/lobby/heroes/HeroFixture.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <gtest/gtest.h>

namespace
{

using dm::tests::heroes::HeroTest;
using Quillmere::UI::ILPowerupData;
using Quillmere::UI::ILPowerupSystem;

using PowerupCatalogue = HeroTest;

TEST_F(PowerupCatalogue, IndexesEnabledSeriesAndOffersTheFirstLevelsOfSelectableOnes)
{
    struct Case
    {
        std::int32_t powerup;
        std::int32_t series;  // 0: none
        std::int32_t index;
        std::int32_t level;
    };
    // 201's series is active (not offered); 401's series is disabled, so 401 stands alone.
    const Case cases[] = {{101, 10, 0, 1}, {102, 10, 1, 2}, {103, 10, 2, 3},
                          {201, 20, 0, 1}, {302, 30, 1, 2}, {401, 0, 0, 1}};
    // Inside a series the level is the index plus one: 103 has index 2 and level 3. A powerup
    // without an enabled series still has a record, with index 0 and level 1.
    for (const Case& c : cases)
    {
        const auto* series = Catalogue().GetSkillSeriesCfg(c.powerup);
        EXPECT_EQ(series == nullptr ? 0 : series->ID, c.series) << c.powerup;
        EXPECT_EQ(Catalogue().GetPowerupSeriesIndex(c.powerup), c.index) << c.powerup;
        ASSERT_NE(Catalogue().GetPowerupDataByID(c.powerup), nullptr) << c.powerup;
        EXPECT_EQ(Catalogue().GetPowerupDataByID(c.powerup)->level, c.level) << c.powerup;
    }
    std::vector<std::int32_t> offered;
    for (const ILPowerupData* data : Catalogue().GetAllSelectionPowerupList())
    {
        offered.push_back(data->cfg->ID);
    }
    // Each selectable series offers its first level only, so 102, 103 and 302 are absent.
    EXPECT_EQ(offered, (std::vector<std::int32_t>{301, 101}));  // series scanned from the last row
    // The full list also holds what is not offered, 201 and 401 among them.
    ASSERT_EQ(Catalogue().GetAllPowerupList().size(), 7U);
    EXPECT_EQ(Catalogue().GetAllPowerupList().front()->cfg->ID, 401);  // the table's order reversed
}

TEST_F(PowerupCatalogue, FindsSeriesLevelsOnlyInsideTheSeries)
{
    // Any powerup of a series can stand for it: 101 with level 3 finds 103, and 103 with level 1
    // finds 101.
    EXPECT_EQ(Catalogue().GetPowerupDataByLevel(101, 3), Catalogue().GetPowerupDataByID(103));
    EXPECT_EQ(Catalogue().GetPowerupDataByLevel(103, 1), Catalogue().GetPowerupDataByID(101));
    for (std::int32_t level : {0, 4, -1})
    {
        EXPECT_EQ(Catalogue().GetPowerupDataByLevel(101, level), nullptr) << level;
    }
    // Without a series there are no levels to search, so even level 1 gives null although 401
    // itself is in the catalogue.
    EXPECT_EQ(Catalogue().GetPowerupDataByLevel(401, 1), nullptr);
    EXPECT_EQ(Catalogue().GetPowerupDataByID(999), nullptr);
}

TEST_F(PowerupCatalogue, UnlocksAndMarksNewAsTheItemsSay)
{
    EXPECT_FALSE(Catalogue().HasNewPowerupData());
    Catalogue().AddSkill(101, false);
    ILPowerupData& data = *Catalogue().GetPowerupDataByID(101);
    EXPECT_TRUE(data.unlock);
    EXPECT_FALSE(data.isNew);
    // The same skill may arrive again: it stays unlocked, and the flag now sets the new mark that
    // the first call left off.
    Catalogue().AddSkill(101, true);
    EXPECT_TRUE(Catalogue().HasNewPowerupData());
    ILPowerupSystem::ClearNew(data);
    EXPECT_FALSE(Catalogue().HasNewPowerupData());
    EXPECT_TRUE(data.unlock);
    Catalogue().AddSkill(999, true);  // not in the catalogue: nothing
    EXPECT_FALSE(Catalogue().HasNewPowerupData());
}

TEST_F(PowerupCatalogue, DescribesASeriesLevelWithTheSeriesKeyUnlessItIsEmptyOrNull)
{
    struct Case
    {
        std::int32_t series;
        std::int32_t level;
        const char* text;  // untranslated keys come back as they are
    };
    // Series 10 has a key of its own, used for levels 0 to 3; level 4 is past its three powerups
    // and gives an empty text. Series 20 and 30 have no usable key, so the powerup at that level
    // supplies it: level 2 of series 30 is 302.
    const Case cases[] = {{10, 0, "SERIES10_DES"}, {10, 1, "SERIES10_DES"},
                          {10, 3, "SERIES10_DES"}, {10, 4, ""},
                          {20, 1, "P201_DES"},     {30, 2, "P302_DES"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ILPowerupSystem::PowerupDescribe(*ILCfgMgr::GetILSkillSeriesCfg(c.series), c.level), c.text)
            << c.series << " at " << c.level;
    }
    EXPECT_EQ(ILPowerupSystem::PowerupDescribe(*ILCfgMgr::GetILPowerupCfg(102)), "P102_DES");
}

TEST_F(PowerupCatalogue, DestroyEmptiesEverythingAndInitBuildsItAgain)
{
    // The unlock is made only to be lost: after Destroy and Init, 101 must be locked again.
    Catalogue().AddSkill(101, true);
    Catalogue().Destroy();
    EXPECT_TRUE(Catalogue().GetAllPowerupList().empty());
    EXPECT_EQ(Catalogue().GetSkillSeriesCfg(101), nullptr);
    Catalogue().Init();
    EXPECT_FALSE(Catalogue().GetPowerupDataByID(101)->unlock);
    EXPECT_EQ(Catalogue().GetAllSelectionPowerupList().size(), 2U);
}

}  // namespace
