#include "engine/platform/DeviceId.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace dm::engine::platform
{
namespace
{

class DeviceIdTest : public ::testing::Test
{
protected:
    dm::tests::TempFolder folder_{"dm_device_id"};
    std::filesystem::path file_ = folder_.Root() / "prefs.json";
    std::filesystem::path keyFile_ = AccountKeyFile(folder_.Root());
    FileKeySecretStore secrets_{keyFile_, std::string(kDeviceIdPurpose)};
};

std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(DeviceIdTest, IsMadeOnceKeptWithOwnerOnlyModeAndFoundAgain)
{
    Preferences first(file_);
    first.Load();
    const DeviceIdResult made = LoadOrCreateDeviceId(first, secrets_);
    EXPECT_TRUE(made.created);
    EXPECT_TRUE(made.error.empty()) << made.error;
    EXPECT_TRUE(IsDeviceId(made.id)) << made.id;

    struct stat info
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Preferences again(file_);
    again.Load();
    const DeviceIdResult found = LoadOrCreateDeviceId(again, secrets_);
    EXPECT_FALSE(found.created);
    EXPECT_EQ(found.id, made.id);
}

TEST_F(DeviceIdTest, TwoDevicesGetDifferentIds)
{
    Preferences a(folder_.Root() / "a.json");
    Preferences b(folder_.Root() / "b.json");
    EXPECT_NE(LoadOrCreateDeviceId(a, secrets_).id, LoadOrCreateDeviceId(b, secrets_).id);
}

TEST_F(DeviceIdTest, AStoredValueOfAnotherFormIsReplaced)
{
    for (const char* stored :
         {"", "short", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg"})
    {
        Preferences prefs(file_);
        prefs.SetString(kDeviceIdKey, stored);
        const DeviceIdResult r = LoadOrCreateDeviceId(prefs, secrets_);
        EXPECT_TRUE(r.created) << stored;
        EXPECT_NE(r.id, stored);
        EXPECT_EQ(secrets_.Reveal(prefs.GetString(kDeviceIdKey)), r.id);
    }
}

TEST_F(DeviceIdTest, AFolderThatCannotBeWrittenStillGivesAnIdForTheRunAndSaysWhy)
{
    std::filesystem::create_directories(folder_.Root() / "locked");
    std::filesystem::permissions(folder_.Root() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access((folder_.Root() / "locked").c_str(), W_OK) == 0)
    {
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    Preferences prefs(folder_.Root() / "locked" / "prefs.json");
    const DeviceIdResult r = LoadOrCreateDeviceId(prefs, secrets_);
    EXPECT_TRUE(IsDeviceId(r.id));
    EXPECT_FALSE(r.error.empty());
}

// What a run finds in the settings file and the key file, and what it must make of them: the same id
// whenever the id can still be read, never the id in the clear on disk, and a damaged file or key kept
// beside rather than destroyed.
TEST_F(DeviceIdTest, TheIdIsKeptEncipheredAndSurvivesWhatCanBeRecovered)
{
    constexpr const char* kOld = "0123456789abcdef0123456789abcdef";
    enum class Then
    {
        Same,  // the id of the first run
        Old,   // the clear id an older run stored
        New,   // a new one, with the reason
    };
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path& prefs, const std::filesystem::path& key)> damage;
        Then then;
        bool migrated;
        const char* aside;  // the file kept beside, if any
        const char* said;   // in the reason given, if any
    };
    const Case cases[] = {
        {"fresh install", [](const auto& prefs, const auto&) { std::filesystem::remove(prefs); }, Then::New,
         false, nullptr, nullptr},
        {"a second run", [](const auto&, const auto&) {}, Then::Same, false, nullptr, nullptr},
        {"a clear id of an older run",
         [&](const auto& prefs, const auto&)
         { WriteText(prefs, std::string(R"({"device_id":")") + kOld + R"(","volume":3})"); },
         Then::Old, true, nullptr, nullptr},
        {"a settings file with a brace lost",
         [](const auto& prefs, const auto&)
         {
             std::string text = Slurp(prefs);
             text.erase(text.rfind('}'));
             WriteText(prefs, text);
         },
         Then::New, false, "prefs.json.corrupt", nullptr},
        // The key's checked copy stands in for it: the same id.
        {"the key file missing", [](const auto&, const auto& key) { std::filesystem::remove(key); },
         Then::Same, false, nullptr, nullptr},
        {"the key file damaged", [](const auto&, const auto& key) { WriteText(key, "short"); }, Then::Same,
         false, "keys/account.key.corrupt", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A first run leaves an id, its key and its settings file behind.
        std::string first;
        {
            Preferences prefs(file_);
            prefs.Load();
            FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
            first = LoadOrCreateDeviceId(prefs, secrets).id;
            ASSERT_TRUE(IsDeviceId(first));
        }
        c.damage(file_, keyFile_);

        dm::tests::LogCapture logs;
        logs.SilenceAll();
        Preferences prefs(file_);
        prefs.Load();
        FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
        const DeviceIdResult r = LoadOrCreateDeviceId(prefs, secrets);
        ASSERT_TRUE(IsDeviceId(r.id)) << r.id;
        EXPECT_EQ(r.migrated, c.migrated);
        EXPECT_EQ(r.created, c.then == Then::New);
        switch (c.then)
        {
            case Then::Same:
                EXPECT_EQ(r.id, first);
                break;
            case Then::Old:
                EXPECT_EQ(r.id, kOld);
                break;
            case Then::New:
                EXPECT_NE(r.id, first);
                break;
        }
        if (c.said != nullptr)
        {
            EXPECT_NE(r.error.find(c.said), std::string::npos) << r.error;
        }
        else
        {
            EXPECT_TRUE(r.error.empty()) << r.error;
        }
        if (c.aside != nullptr)
        {
            EXPECT_TRUE(std::filesystem::exists(folder_.Root() / c.aside)) << c.aside;
        }

        // On disk only the protected form, which the next run opens to the same id; other keys stay.
        const std::string text = Slurp(file_);
        EXPECT_EQ(text.find(r.id), std::string::npos) << text;
        EXPECT_EQ(text.find(kOld), std::string::npos) << text;
        Preferences again(file_);
        ASSERT_TRUE(again.Load().ok);
        EXPECT_TRUE(again.GetString(kDeviceIdKey).starts_with(FileKeySecretStore::PREFIX));
        FileKeySecretStore later(keyFile_, std::string(kDeviceIdPurpose));
        EXPECT_EQ(LoadOrCreateDeviceId(again, later).id, r.id);
        if (c.migrated)
        {
            EXPECT_EQ(again.GetInt("volume"), 3);
        }
        std::filesystem::remove_all(folder_.Root());
        std::filesystem::create_directories(folder_.Root());
    }
}

// A key lost with its copy: the stored id does not open, so a new one serves the run, and nothing is
// written over the stored one; the key put back opens it again. Stored later (the player chose a new
// account), the one that did not open is kept beside it.
TEST_F(DeviceIdTest, AnIdWhoseKeyIsLostIsLeftAsItIsForTheKeyToComeBack)
{
    std::string first;
    std::string stored;
    {
        Preferences prefs(file_);
        prefs.Load();
        FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
        first = LoadOrCreateDeviceId(prefs, secrets).id;
        stored = prefs.GetString(kDeviceIdKey);
    }
    const std::string key = Slurp(keyFile_);
    std::filesystem::remove(KeyCopyFile(keyFile_));
    WriteText(keyFile_, "short");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    const std::string before = Slurp(file_);
    std::string runOnly;
    {
        Preferences prefs(file_);
        prefs.Load();
        FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
        const DeviceIdResult r = LoadOrCreateDeviceId(prefs, secrets);
        EXPECT_TRUE(r.created && r.unopened);
        EXPECT_NE(r.id, first);
        EXPECT_NE(r.error.find("does not open"), std::string::npos) << r.error;
        EXPECT_EQ(Slurp(file_), before) << "nothing written over the stored id";
        runOnly = r.id;
    }
    WriteText(keyFile_, key);
    {
        Preferences prefs(file_);
        prefs.Load();
        FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
        EXPECT_EQ(LoadOrCreateDeviceId(prefs, secrets).id, first) << "the key put back opens it";
    }
    // Lost again, and the player starts over with the run's id: the old value is kept aside.
    std::filesystem::remove(KeyCopyFile(keyFile_));
    WriteText(keyFile_, "short");
    Preferences prefs(file_);
    prefs.Load();
    FileKeySecretStore secrets(keyFile_, std::string(kDeviceIdPurpose));
    ASSERT_TRUE(secrets.Renew());
    std::string error;
    ASSERT_TRUE(KeepDeviceId(prefs, secrets, runOnly, error)) << error;
    EXPECT_EQ(prefs.GetString("device_id.unopened"), stored);
    Preferences later(file_);
    later.Load();
    FileKeySecretStore again(keyFile_, std::string(kDeviceIdPurpose));
    EXPECT_EQ(LoadOrCreateDeviceId(later, again).id, runOnly);
}

// Where the key cannot be made, a new id serves the run but is not written at all, not even in the
// clear.
TEST_F(DeviceIdTest, AnIdThatCannotBeEncipheredIsNotStored)
{
    std::filesystem::create_directories(keyFile_);  // a folder where the key file belongs
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    Preferences prefs(file_);
    const DeviceIdResult r = LoadOrCreateDeviceId(prefs, secrets_);
    EXPECT_TRUE(IsDeviceId(r.id));
    EXPECT_NE(r.error.find("cannot be enciphered"), std::string::npos) << r.error;
    EXPECT_FALSE(prefs.HasKey(kDeviceIdKey));
    EXPECT_EQ(Slurp(file_).find(r.id), std::string::npos);
}

}  // namespace
}  // namespace dm::engine::platform
