/*
 * Checks the preference store: typed values in memory, saved to and loaded from a JSON file. Each
 * test works in a temporary folder of its own and points the store at a path inside it, sometimes
 * writing the file by hand first. Load and Save report through a status with an error text, and a
 * failed Load still leaves a usable store.
 */
#include "engine/platform/LogConsole.h"
#include "engine/platform/Preferences.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace dm::engine::platform
{
namespace
{

class PreferencesFile : public ::testing::Test
{
protected:
    // The "nested" folder does not exist yet, so a Save has to create it; WriteRaw creates it
    // itself.
    void SetUp() override { file_ = dir_ / "nested" / "prefs.json"; }

    void WriteRaw(const std::string& text)
    {
        std::filesystem::create_directories(file_.parent_path());
        // The stream is a temporary, so the text is flushed and the file closed before this
        // returns.
        std::ofstream(file_, std::ios::binary) << text;
    }

    dm::tests::TempFolder folder_{"dm_prefs"};
    // Refers into `folder_`, which therefore has to be declared first.
    const std::filesystem::path& dir_ = folder_.Root();
    std::filesystem::path file_;
};

TEST_F(PreferencesFile, RoundTripsEveryKindOfValueThroughTheFile)
{
    Preferences prefs(file_);
    prefs.SetInt("level", 12);
    prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
    prefs.SetFloat("volume", 0.1f);  // not exact in binary: must come back bit for bit
    prefs.SetString("name", "Ärger \"quoted\"\n");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save().ok);  // also creates the missing folder

    Preferences again(file_);
    ASSERT_TRUE(again.Load().ok);
    EXPECT_EQ(again.GetInt("level"), 12);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetString("name"), "Ärger \"quoted\"\n");
    EXPECT_TRUE(again.HasKey("empty"));
    // Save writes to a temporary file named after the process id before replacing the target; none
    // may remain after success.
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp" + std::to_string(::getpid())));
}

TEST_F(PreferencesFile, WrongKindOrMissingKeyGivesTheFallback)
{
    Preferences prefs(file_);
    prefs.SetFloat("f", 2.5f);
    prefs.SetInt("i", 3);
    // Numbers are not converted between kinds: a float read as an int gives the fallback, not 2,
    // and an int read as a float does the same.
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "none"), "none");
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    prefs.SetString("i", "now text");  // a key may change kind
    EXPECT_EQ(prefs.GetString("i"), "now text");
    prefs.DeleteKey("i");
    EXPECT_FALSE(prefs.HasKey("i"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("f"));
}

TEST_F(PreferencesFile, MissingFileIsAnEmptyStore)
{
    Preferences prefs(file_);
    // Set only in memory; Load replaces the whole content rather than merging, so with no file to
    // read this key must disappear.
    prefs.SetInt("stale", 1);
    const PreferencesStatus status = prefs.Load();
    EXPECT_TRUE(status.ok) << status.error;
    EXPECT_FALSE(prefs.HasKey("stale"));
}

TEST_F(PreferencesFile, CorruptFileGivesAClearErrorDefaultsAndKeepsTheBadCopy)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // In order: an object cut off in the middle, an empty file, bytes that are not text, and valid
    // JSON whose top level is an array. An empty file is an error, unlike a missing one.
    const Case cases[] = {
        {R"({"level": 3, "name": )", "is not valid JSON (line 1, column "},
        {"", "is not valid JSON"},
        {"\x89PNG\r\n", "is not valid JSON"},
        {R"([1, 2, 3])", "does not hold a JSON object"},
    };
    for (const Case& c : cases)
    {
        WriteRaw(c.text);
        LogConsole console(std::make_shared<NullLogSink>());
        tests::LogCapture capture(console);
        Preferences prefs(file_, &console);
        // Must not survive the failed Load: the read below returns its fallback 99 instead of this
        // 1.
        prefs.SetInt("level", 1);

        const PreferencesStatus status = prefs.Load();
        EXPECT_FALSE(status.ok) << c.text;
        EXPECT_NE(status.error.find(file_.string()), std::string::npos) << status.error;
        EXPECT_NE(status.error.find(c.error), std::string::npos) << status.error;
        EXPECT_EQ(prefs.GetInt("level", 99), 99);
        EXPECT_TRUE(capture.Contains(LogType::Error, c.error));

        std::ifstream kept(file_.string() + ".corrupt", std::ios::binary);
        // The bad content is kept byte for byte beside the original, so the Save that follows does
        // not destroy it. Each round must replace the copy left by the previous one.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);
        EXPECT_TRUE(prefs.Save().ok);  // the store works on from defaults
    }
}

TEST_F(PreferencesFile, ValuesOfAnotherKindAreSkippedByNameAndTheRestLoad)
{
    // 4294967296 is 2^32, too large for a 32-bit int, so "huge" is skipped like the values of an
    // unsupported kind instead of being cut down to 0.
    WriteRaw(R"({"ok": 5, "list": [1], "flag": true, "huge": 4294967296, "text": "t", "none": null})");
    Preferences prefs(file_);
    const PreferencesStatus status = prefs.Load();
    // A status that is not ok does not mean an empty store here: "ok" and "text" are loaded all
    // the same.
    EXPECT_FALSE(status.ok);
    for (const char* key : {"\"list\"", "\"flag\"", "\"huge\"", "\"none\""})
    {
        EXPECT_NE(status.error.find(key), std::string::npos) << status.error;
    }
    EXPECT_EQ(prefs.GetInt("ok"), 5);
    EXPECT_EQ(prefs.GetString("text"), "t");
    EXPECT_FALSE(prefs.HasKey("huge"));
}

TEST_F(PreferencesFile, SaveThatCannotReplaceTheTargetFailsAndLeavesNoTemporaryFile)
{
    // A folder where the file should be: the rename cannot replace it.
    const auto blocked = dir_ / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    Preferences prefs(blocked);
    prefs.SetInt("x", 1);
    const PreferencesStatus status = prefs.Save();
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("cannot replace"), std::string::npos) << status.error;
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    // The temporary file would lie next to the target, in this folder, so "blocked" has to be the
    // only entry left.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
    {
        EXPECT_EQ(entry.path().filename(), "blocked") << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace dm::engine::platform
