/*
 * Checks reading and writing JSON records by name through ILLocalStorage, including files written
 * by the core side's LocalStorage. Each test points the persistent data path at its own temporary
 * folder before it touches storage. A file that does not exist or is empty gives no record and no
 * error, while broken text and refused names give no record and an error line, so the log counts
 * are part of what is tested.
 */
#include "core/storage/LocalData.h"

#include "tables/json/ILLocalStorage.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

struct MatchRecord
{
    std::int32_t matchId = 0;
    std::string hero;
    friend bool operator==(const MatchRecord&, const MatchRecord&) = default;
};

// The JSON library finds this function and the next by argument type, so they must stay in the
// namespace of MatchRecord. The reader uses at(), which throws when a key is absent.
void to_json(nlohmann::ordered_json& j, const MatchRecord& r)
{
    j = nlohmann::ordered_json{{"matchId", r.matchId}, {"hero", r.hero}};
}

void from_json(const nlohmann::ordered_json& j, MatchRecord& r)
{
    j.at("matchId").get_to(r.matchId);
    j.at("hero").get_to(r.hero);
}

class ILLocalStorageTest : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(root_); }

    // Must stay declared before root_, since members are initialised in declaration order and
    // root_ is taken from it.
    dm::tests::TempFolder folder_{"dm_il_storage"};
    const std::filesystem::path& root_ = folder_.Root();
};

TEST_F(ILLocalStorageTest, ReadsWhatTheCoreSideWroteAndMissingOrEmptyFilesSilently)
{
    dm::tests::LogCapture log;
    // The quotes in the name check that escaping by one side is undone by the other.
    const MatchRecord record{3, "Bram \"the tall\""};
    ASSERT_TRUE(Quillmere::Tools::LocalStorage::WriteTable(record, "matchrecord"));
    EXPECT_EQ(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>("matchrecord"), record);
    EXPECT_TRUE(Ostrel::Tool::ILLocalStorage::WriteTable(MatchRecord{4, "Ash"}, "newplayerhead_1001"));
    EXPECT_EQ(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>("newplayerhead_1001")->matchId, 4);

    EXPECT_FALSE(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>("never_written"));
    // The unnamed stream creates the file and closes it at the end of the statement, leaving zero
    // bytes to read.
    std::ofstream(Quillmere::Core::LocalData::LocalDir() + "empty.txt");
    EXPECT_FALSE(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>("empty"));
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Error), 0u);
}

TEST_F(ILLocalStorageTest, BrokenTextGivesNoneWithOneErrorLine)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    // An object cut off after its key: there is text to parse, unlike in the empty file, so this
    // failure is logged.
    std::ofstream(Quillmere::Core::LocalData::LocalDir() + "useraccount.txt") << "{\"matchId\": ";
    EXPECT_FALSE(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>("useraccount"));
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Error), 1u);
}

TEST_F(ILLocalStorageTest, NamesOutsideTheSafeAlphabetNeverBecomePaths)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    // The name of 65 letters is one over the limit. The last name is given its length, 5, because
    // without it the string would end at the NUL and become the valid name "nul".
    const std::vector<std::string> names = {"../escape",
                                            "a/b",
                                            "..",
                                            "",
                                            "with space",
                                            "dot.txt",
                                            std::string(65, 'a'),
                                            std::string("nul\0x", 5)};
    for (const std::string& name : names)
    {
        EXPECT_FALSE(Ostrel::Tool::ILLocalStorage::WriteTable(MatchRecord{1, "x"}, name)) << name;
        EXPECT_FALSE(Ostrel::Tool::ILLocalStorage::ReadTable<MatchRecord>(name)) << name;
    }
    // Eight names, each refused once on writing and once on reading.
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Error), 16u);
    EXPECT_FALSE(std::filesystem::exists(root_ / "escape.txt"));
    // The longest name accepted, one letter shorter than the one refused above.
    EXPECT_TRUE(Ostrel::Tool::ILLocalStorage::IsValidName(std::string(64, 'a')));
}

}  // namespace
