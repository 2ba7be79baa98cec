#include "core/storage/DataManager.h"
#include "core/storage/JsonRecord.h"
#include "core/storage/LocalData.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using dm::engine::platform::LogType;
using Quillmere::Core::LocalData;

namespace
{

struct GameRecord
{
    int wins = 0;
    std::string title = "new";
    bool operator==(const GameRecord&) const = default;
};

void from_json(const dm::core::JsonRecord::Json& j, GameRecord& r)
{
    dm::core::JsonRecord::Read(j, "wins", r.wins);
    dm::core::JsonRecord::Read(j, "title", r.title);
}

void to_json(dm::core::JsonRecord::Json& j, const GameRecord& r)
{
    j = {{"wins", r.wins}, {"title", r.title}};
}

class GameRecordStore : public Role::DataBaseSingleton<GameRecordStore, GameRecord>
{
protected:
    GameRecord CreateInstance() override { return {.wins = 0, .title = "made"}; }
};

class DataManagerTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        LocalData::SetPersistentDataPath(root_);
        logs.SilenceAll();
        DataManager::setInstance(nullptr);
        GameRecordStore::setInstance(nullptr);
    }
    void TearDown() override
    {
        DataManager::setInstance(nullptr);
        GameRecordStore::setInstance(nullptr);
    }

    // Every answer of one load: a load answers exactly once.
    std::vector<std::optional<GameRecord>> Load(std::string_view name)
    {
        std::vector<std::optional<GameRecord>> answers;
        DataManager::instance()->LoadData<GameRecord>(
            name, [&answers](std::optional<GameRecord> record) { answers.push_back(std::move(record)); });
        return answers;
    }

    dm::tests::LogCapture logs;
};

}  // namespace

TEST_F(DataManagerTest, EveryFaultyFileLoadsAsNoneOnceWithItsLine)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> content;  // none: no file
        const char* line;
    };
    const std::vector<Case> cases{
        {"missing file", std::nullopt, "record.json file not found"},
        {"empty file", "", "Load failed: bytes could not be read from disk"},
        {"broken JSON", "{\"wins\": 3,", "Load failed: "},
        {"wrong shape", "{\"wins\": \"three\"}", "Load failed: "},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(root_ / "record.json");
        if (c.content)
        {
            Put(root_ / "record.json", *c.content);
        }
        logs.Clear();
        const auto answers = Load("record");
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_FALSE(answers[0].has_value()) << c.what;
        EXPECT_TRUE(logs.Contains(LogType::Log, c.line)) << c.what;
    }

    // Asked directly, a missing file names its path.
    logs.Clear();
    int calls = 0;
    PlatformData().LoadJSON<GameRecord>("absent.json", [&calls](std::optional<GameRecord>) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(
        logs.Contains(LogType::Log, "Load failed: " + (root_ / "absent.json").string() + " not found"));
}

TEST_F(DataManagerTest, AbsentDataIsRefusedByThePlatformAndSavedAsANewRecordByTheManager)
{
    std::vector<bool> saved;
    PlatformData().SaveJSON<GameRecord>("record.json", std::nullopt,
                                        [&saved](bool ok) { saved.push_back(ok); });
    EXPECT_EQ(saved, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains(LogType::Log, "Save failed, data is missing"));
    // Without a callback it only logs.
    logs.Clear();
    PlatformData().SaveJSON<GameRecord>("record.json", std::nullopt);
    EXPECT_TRUE(logs.Contains(LogType::Log, "Save failed, data is missing"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "record.json"));

    saved.clear();
    DataManager::instance()->SaveData<GameRecord>("record", std::nullopt,
                                                  [&saved](bool ok) { saved.push_back(ok); });
    EXPECT_EQ(saved, std::vector<bool>{true});
    EXPECT_TRUE(logs.Contains(LogType::Log, "save data is empty, creating new instance"));
    const auto answers = Load("record");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], GameRecord{});
}

TEST_F(DataManagerTest, TextOutsideAsciiIsStoredAsQuestionMarks)
{
    DataManager::instance()->SaveData<GameRecord>("record", GameRecord{.wins = 7, .title = "Café 龍🐉"}, {});
    EXPECT_EQ(Get(root_ / "record.json"), R"({"wins":7,"title":"Caf? ??"})");
    EXPECT_EQ(Load("record")[0], (GameRecord{.wins = 7, .title = "Caf? ??"}));
    EXPECT_EQ(PlatformData::ToAscii("a\xff"
                                    "b\xe9"),
              "a?b?");
}

TEST_F(DataManagerTest, NamesThatLeaveTheFolderAreRefused)
{
    int calls = 0;
    PlatformData().LoadJSON<GameRecord>("../record.json",
                                        [&calls](std::optional<GameRecord> r) { calls += r ? 10 : 1; });
    PlatformData().SaveJSON<GameRecord>("sub/record.json", GameRecord{},
                                        [&calls](bool ok) { calls += ok ? 10 : 1; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(std::filesystem::exists(root_ / "sub"));
}

TEST_F(DataManagerTest, TheSingletonAlwaysHoldsARecordAfterALoadAndStoresItUnderItsTypeName)
{
    auto store = GameRecordStore::instance();
    std::vector<GameRecord> heard;
    store->LoadData([&heard](const GameRecord& r) { heard.push_back(r); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].title, "made");
    EXPECT_EQ(Role::RecordTypeName(typeid(GameRecord)), "GameRecord");

    bool saved = false;
    store->SaveData([&saved](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "GameRecord.json"));
    GameRecordStore::setInstance(nullptr);
    heard.clear();
    GameRecordStore::instance()->LoadData([&heard](const GameRecord& r) { heard.push_back(r); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].title, "made");
}
