/*
 * Checks how an item's tier, background, icon, name and description are worked out from its own
 * fields and from the row its type and linkId point to. The fixture builds a small blob with one
 * row in each of four tables, sets the item type constants by hand and installs a term lookup over
 * a map. Constants, record caches, the term lookup and the powerup describer are shared by the
 * process, so each test sets them up anew and puts them back.
 */
#include "core/util/UtilText.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"
#include "tables/define/GlobleDefineItems.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"
#include "generated/tables/CoreRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace
{

using dm::tables::TableDraft;
using Quillmere::Define::GlobleDefineItems;

// The first two are column types for the blob writer. The other four are item types, which SetUp
// writes into ConstCfg; they need only differ from each other and from 1, which the tests use as a
// type with no linked table.
constexpr int kInt = 1;
constexpr int kString = 3;
constexpr int kPart = 5;
constexpr int kTreasure = 6;
constexpr int kPieces = 7;
constexpr int kSkill = 8;

class ItemHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before the first change, so that TearDown restores the values other tests in the
        // process rely on.
        saved_ = ConstCfgTestPeer::Values();
        ConstCfgTestPeer::Values().partType = kPart;
        ConstCfgTestPeer::Values().treasureType = kTreasure;
        ConstCfgTestPeer::Values().characterPiecesType = kPieces;
        ConstCfgTestPeer::Values().skillType = kSkill;
        using Row = std::vector<dm::tables::TableValue>;
        // The cells of a row follow the order of the columns: this is Part 1 with tier 3.
        TableDraft parts{"Part", {{"ID", kInt}, {"tier", kInt}}, 0, {Row{std::int32_t{1}, std::int32_t{3}}}};
        TableDraft treasures{
            "Treasure", {{"ID", kInt}, {"tier", kInt}}, 0, {Row{std::int32_t{2}, std::int32_t{4}}}};
        TableDraft heroes{"Character",
                          {{"ID", kInt}, {"nameKey", kString}},
                          0,
                          {Row{std::int32_t{9}, std::string("HERO_9")}}};
        TableDraft series{"SkillSeries", {{"ID", kInt}}, 0, {Row{std::int32_t{40}}}};
        // Cleared before the load, so that no record built from an earlier blob answers a lookup.
        CfgMgrTestPeer::Clear();
        std::vector<std::uint8_t> blob;
        ASSERT_TRUE(dm::tables::BlobWriter::Write({parts, treasures, heroes, series}, blob).ok());
        ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
        terms_ = {{"HERO_9", "Ayla"}, {"ITEM_PIECES", "{[hero]} fragment"}, {"ITEM_DESC", "A shiny thing"}};
        // The lookup captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. A key without a term gives nullopt, which the name test relies on.
        Util::SetTermLookup(
            [this](std::string_view key) -> std::optional<std::string>
            {
                auto it = terms_.find(std::string(key));
                return it == terms_.end() ? std::nullopt : std::optional<std::string>(it->second);
            });
    }
    void TearDown() override
    {
        Util::SetTermLookup({});
        GlobleDefineItems::SetPowerupDescriber({});
        ConstCfgTestPeer::Values() = saved_;
        CfgMgrTestPeer::Clear();
    }
    // A record's texts view storage that outlives it, as a loaded one's view its blob.
    ItemCfg Item(int type, int linkId, int tier = 0)
    {
        ItemCfg item;
        item.type = type;
        item.linkId = linkId;
        item.tier = tier;
        // emplace_back returns the stored string, so the record views the element in the deque and
        // not the temporary.
        item.icon = icons_.emplace_back("icon_" + std::to_string(linkId));
        return item;
    }

private:
    // A deque, because appending to it leaves earlier elements where they are. A growing vector
    // would move the strings and leave the icons of earlier items dangling.
    std::deque<std::string> icons_;
    ConstCfgValues saved_;
    std::map<std::string, std::string> terms_;
};

TEST_F(ItemHelpers, TiersComeFromTheItemOrItsLinkedRow)
{
    struct Case
    {
        ItemCfg item;
        int tier;
        const char* bg;
    };
    // The first item links to a part of tier 3 yet keeps its own 2. The last has linkId 1, which
    // does exist in Part, but its type rules the lookup out. Tier 0 adds no digit to the
    // background name.
    const Case cases[] = {
        {Item(kPart, 1, 2), 2, "quality2"},   // its own tier first
        {Item(kPart, 1), 3, "quality3"},      // the part's
        {Item(kTreasure, 2), 4, "quality4"},  // the treasure's
        {Item(kPart, 77), 0, "quality"},      // no such part
        {Item(1, 1), 0, "quality"},           // any other type
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GlobleDefineItems::GetItemTier(c.item), c.tier) << c.item.type << "/" << c.item.linkId;
        EXPECT_EQ(GlobleDefineItems::GetItemBG(c.item), c.bg);
    }
    EXPECT_EQ(GlobleDefineItems::ItemIcon(Item(1, 5)), "icon_5");
}

TEST_F(ItemHelpers, NamesAndDescriptionsAreTranslated)
{
    ItemCfg pieces = Item(kPieces, 9);
    pieces.name = "ITEM_PIECES";
    // ITEM_PIECES gives "{[hero]} fragment"; linkId 9 leads to the Character row whose nameKey is
    // HERO_9, and its term, Ayla, fills the placeholder.
    EXPECT_EQ(GlobleDefineItems::ItemName(pieces), "Ayla fragment");
    ItemCfg plain = Item(1, 0);
    plain.name = "UNTRANSLATED";
    // With no term for it, the key itself is shown.
    EXPECT_EQ(GlobleDefineItems::ItemName(plain), "UNTRANSLATED");

    ItemCfg skill = Item(kSkill, 40);
    skill.desc = "ITEM_DESC";
    EXPECT_EQ(GlobleDefineItems::ItemDesc(skill), "A shiny thing") << "no describer set";
    GlobleDefineItems::SetPowerupDescriber(
        [](const SkillSeriesCfg& s, int level)
        { return "series " + std::to_string(s.ID) + " level " + std::to_string(level); });
    // The describer gets the SkillSeries row found through linkId, with level 1, and its text
    // replaces the item's own description.
    EXPECT_EQ(GlobleDefineItems::ItemDesc(skill), "series 40 level 1");
    skill.linkId = 41;  // no such series
    // Without a row there is nothing to describe, so the translated description is used although a
    // describer is set.
    EXPECT_EQ(GlobleDefineItems::ItemDesc(skill), "A shiny thing");
}

}  // namespace
