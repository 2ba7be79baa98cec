#include "engine/platform/SecretStore.h"

#include "core/storage/LocalData.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/player/ILAccountData.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using dm::engine::platform::FileKeySecretStore;
using Quillmere::UI::ILAccountData;
using Quillmere::UI::ILPlayerSystem;

constexpr const char* kToken = "platform-token-5d1c9e";

class TempFolder
{
public:
    TempFolder()
        : path_(
              std::filesystem::temp_directory_path() /
              ("dm-account-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(FileKeySecretStore, ProtectsValuesThatOnlyItsOwnKeyAndPurposeOpen)
{
    TempFolder folder;
    FileKeySecretStore store(folder.Path() / "keys" / "account.key", "useraccount.accountToken");
    const std::string sealed = store.Protect(kToken);
    ASSERT_TRUE(sealed.starts_with(FileKeySecretStore::PREFIX)) << sealed;
    EXPECT_EQ(sealed.find(kToken), std::string::npos);
    EXPECT_TRUE(store.IsProtected(sealed));
    EXPECT_EQ(store.Reveal(sealed), std::optional<std::string>(kToken));
    EXPECT_NE(store.Protect(kToken), sealed) << "a fresh nonce each time";

    struct stat key
    {
    };
    ASSERT_EQ(::stat(store.KeyFile().c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    struct stat keys
    {
    };
    ASSERT_EQ(::stat(store.KeyFile().parent_path().c_str(), &keys), 0);
    EXPECT_EQ(keys.st_mode & 0777, 0700u);

    // A character in the middle: near the end a base64 character may carry only padding bits.
    std::string altered = sealed;
    const std::size_t at = altered.size() / 2;
    altered[at] = altered[at] == 'A' ? 'B' : 'A';
    FileKeySecretStore otherPurpose(store.KeyFile(), "another.use");
    FileKeySecretStore otherKey(folder.Path() / "other.key", "useraccount.accountToken");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    EXPECT_FALSE(store.Reveal(altered).has_value());
    EXPECT_FALSE(otherPurpose.Reveal(sealed).has_value());
    EXPECT_FALSE(otherKey.Reveal(sealed).has_value());
    EXPECT_FALSE(store.Reveal("enc1:not base64 at all").has_value());
    EXPECT_FALSE(store.IsProtected(kToken));
}

// A key file that is a FIFO no one writes to, a device or a 2 GiB file is no key: the store neither waits
// on it nor reads it, and with no copy to restore it nothing takes its place until the player starts
// over (Renew), which keeps it aside.
TEST(FileKeySecretStore, AKeyFileThatIsNoFileIsNeitherWaitedOnNorReadNorReplacedUnasked)
{
    using dm::tests::Hostile;
    for (const Hostile kind : {Hostile::Fifo, Hostile::Zero, Hostile::Sparse})
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        TempFolder folder;
        const auto file = folder.Path() / "keys" / "account.key";
        dm::tests::Plant(kind, file);
        std::error_code ec;
        const auto planted = std::filesystem::symlink_status(file, ec).type();
        dm::tests::LogCapture logs;
        logs.SilenceAll();
        FileKeySecretStore store(file, "useraccount.accountToken");
        EXPECT_FALSE(store.HasKey());
        EXPECT_EQ(store.Protect(kToken), "") << "nothing is protected under a key made unasked";
        EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "no good copy stands in"));
        EXPECT_EQ(std::filesystem::symlink_status(file, ec).type(), planted) << "left where it is";

        ASSERT_TRUE(store.Renew());
        const std::string sealed = store.Protect(kToken);
        ASSERT_TRUE(sealed.starts_with(FileKeySecretStore::PREFIX)) << sealed;
        EXPECT_EQ(store.Reveal(sealed), std::optional<std::string>(kToken));
        EXPECT_EQ(std::filesystem::symlink_status(file.string() + ".corrupt", ec).type(), planted);
        EXPECT_EQ(FileKeySecretStore::ReadState(file), dm::engine::platform::KeyFileState::Verified);
        EXPECT_EQ(FileKeySecretStore::ReadState(dm::engine::platform::KeyCopyFile(file)),
                  dm::engine::platform::KeyFileState::Verified);
    }
}

TEST(ILAccountData, ReadsMissingOrWrongKeysAsTheirDefaultsAndTellsAPlainToken)
{
    TempFolder folder;
    FileKeySecretStore store(folder.Path() / "account.key", "useraccount.accountToken");
    struct Case
    {
        const char* json;
        std::int32_t loginType;
        std::string token;
        std::int32_t agreement;
        bool plain;
    };
    const Case cases[] = {
        {"{}", 1, "", 0, false},
        {R"({"lastLoginType":3,"accountToken":"legacy"})", 3, "legacy", 0, true},
        {R"({"lastLoginType":"3","lastCompleteAgreementNum":2.5,"openAdverTimestamps":[5]})", 1, "", 0,
         false},
        {R"({"lastLoginType":0,"accountToken":"","lastCompleteAgreementNum":4})", 0, "", 4, false},
    };
    for (const Case& c : cases)
    {
        const auto read = ILAccountData::FromJson(c.json, store);
        ASSERT_TRUE(read.record.has_value()) << c.json;
        EXPECT_EQ(read.record->lastLoginType, c.loginType) << c.json;
        EXPECT_EQ(read.record->accountToken, c.token) << c.json;
        EXPECT_EQ(read.record->lastCompleteAgreementNum, c.agreement) << c.json;
        EXPECT_EQ(read.plainToken, c.plain) << c.json;
    }
    EXPECT_EQ(ILAccountData::FromJson("{}", store).record->openAdverTimestamps[1], 0);
    EXPECT_EQ(ILAccountData::FromJson(R"({"openAdverTimestamps":[5]})", store).record->openAdverTimestamps[0],
              5);
    for (const char* bad : {"", "[1,2]", "{\"lastLoginType\":", "\xff\xfe"})
    {
        EXPECT_FALSE(ILAccountData::FromJson(bad, store).record.has_value()) << bad;
    }

    ILAccountData record;
    record.accountToken = kToken;
    const auto text = record.ToJson(store);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find(kToken), std::string::npos);
    EXPECT_EQ(ILAccountData::FromJson(*text, store).record->accountToken, kToken);
}

// The player system over the sample lobby tables, its local files in a folder of the test's own.
class PlayerRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_.Path());
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
    }
    void TearDown() override
    {
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
    }

    std::string Record() const
    {
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder_.Path()))
        {
            if (file.path().filename() == "useraccount.txt")
            {
                return ReadAll(file.path());
            }
        }
        return {};
    }

    TempFolder folder_;
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
};

TEST_F(PlayerRecord, AFirstStartWritesAGuestRecordWithZeroStampsAndAgreement)
{
    ILPlayerSystem::Instance()->Init();
    const ILAccountData& account = ILPlayerSystem::Instance()->GetILAccountData();
    EXPECT_EQ(account.lastLoginType, 1);
    EXPECT_TRUE(account.accountToken.empty());
    EXPECT_EQ(account.openAdverTimestamps, (std::array<std::int64_t, 2>{0, 0}));
    EXPECT_EQ(account.lastCompleteAgreementNum, 0);
    EXPECT_EQ(account.lastLoginNoticeTimestamp, 0);
    EXPECT_NE(Record().find("\"lastLoginType\":1"), std::string::npos) << Record();
}

TEST_F(PlayerRecord, APlainLegacyTokenIsReadAndStoredProtected)
{
    Ostrel::Tool::ILLocalStorage::WriteTxtFile(
        std::string(R"({"lastLoginType":2,"accountToken":")") + kToken + R"(","lastCompleteAgreementNum":1})",
        "useraccount");
    ASSERT_NE(Record().find(kToken), std::string::npos) << "the fixture writes it in the clear";
    ILPlayerSystem::Instance()->Init();
    EXPECT_EQ(ILPlayerSystem::Instance()->GetILAccountData().accountToken, kToken);
    EXPECT_EQ(ILPlayerSystem::Instance()->GetAgreementSecret(), 1);
    EXPECT_EQ(Record().find(kToken), std::string::npos) << Record();
    EXPECT_NE(Record().find(FileKeySecretStore::PREFIX), std::string::npos) << Record();

    // A later run reads the protected form back.
    ILPlayerSystem::Instance()->Destroy();
    ILPlayerSystem::SetSecretStore(nullptr);
    ILPlayerSystem::Instance()->Init();
    EXPECT_EQ(ILPlayerSystem::Instance()->GetILAccountData().accountToken, kToken);
}

TEST_F(PlayerRecord, HeadIconsUnlockOnlyThoseTheCatalogueHoldsAndNeverLockAgain)
{
    ILPlayerSystem& player = *ILPlayerSystem::Instance();
    player.Init();
    const auto& heads = player.GetHeadDataList();
    ASSERT_GE(heads.size(), 2u) << "the sample Head table";
    const std::int32_t first = heads[0]->id;
    const std::int32_t second = heads[1]->id;
    EXPECT_TRUE(heads[0]->isLock && heads[1]->isLock);
    const std::int32_t unknown[] = {first, 999999};
    player.SetHeadData(unknown);
    EXPECT_FALSE(player.GetHeadData(first)->isLock);
    EXPECT_EQ(player.GetHeadData(999999), nullptr);
    const std::int32_t later[] = {second};
    player.SetHeadData(later);
    EXPECT_FALSE(player.GetHeadData(first)->isLock) << "an id left out stays unlocked";
    EXPECT_FALSE(player.GetHeadData(second)->isLock);

    // The log-out's clean-up and the next Init start from a locked catalogue again.
    player.Destroy();
    player.Init();
    EXPECT_TRUE(player.GetHeadData(first)->isLock);
}

}  // namespace
