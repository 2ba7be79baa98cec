/*
 * Covers how the account token is kept on disk: the key store that seals it, the JSON record that
 * holds it, and the player system that uses both, with undamaged files and with damaged ones. The
 * first tests work on the store and the record alone, in a temporary folder; the later ones point
 * the lobby's data path at such a folder, run ILPlayerSystem and read its files directly. A
 * restart is played out by Destroy, SetSecretStore(nullptr) and Init on the same singleton.
 * Helpers damage a key file and put it back, so a test can check that old bytes are kept aside and
 * the token returns.
 */
#include "engine/platform/SecretStore.h"

#include "core/storage/LocalData.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/player/ILAccountData.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace
{

using dm::engine::platform::FileKeySecretStore;
using Quillmere::UI::ILAccountData;
using Quillmere::UI::ILPlayerSystem;

// The tests search the stored text for this string; finding it means the token was written in the
// clear.
constexpr const char* kToken = "platform-token-5d1c9e";

// The folder takes its name from the running test, so it can only be made while a test runs. Two
// objects alive in the same test would share one path; the loops here make one per round, after
// the last one is gone.
class TempFolder
{
public:
    TempFolder()
        : path_(
              std::filesystem::temp_directory_path() /
              ("dm-account-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        // Cleared on entry as well as on exit, because a run that was cut short leaves its files
        // behind and they would be taken for this test's own.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string and no error, so tests that need the file
// check for it separately. Not for a FIFO or an endless device: opening or reading would not
// return.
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
    // The keys folder does not exist yet. The store has to create it, and the mode checks below
    // look at the folder as well as the file.
    FileKeySecretStore store(folder.Path() / "keys" / "account.key", "useraccount.accountToken");
    const std::string sealed = store.Protect(kToken);
    ASSERT_TRUE(sealed.starts_with(FileKeySecretStore::PREFIX)) << sealed;
    EXPECT_EQ(sealed.find(kToken), std::string::npos);
    EXPECT_TRUE(store.IsProtected(sealed));
    EXPECT_EQ(store.Reveal(sealed), std::optional<std::string>(kToken));
    EXPECT_NE(store.Protect(kToken), sealed) << "a fresh nonce each time";

    // The word struct is needed because stat is also the name of the function called below; the
    // braces set the buffer to zero.
    struct stat key
    {
    };
    ASSERT_EQ(::stat(store.KeyFile().c_str(), &key), 0);
    // The mask removes the file type bits and leaves the permissions: 0600 lets the owner read and
    // write and gives others nothing.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    struct stat keys
    {
    };
    ASSERT_EQ(::stat(store.KeyFile().parent_path().c_str(), &keys), 0);
    EXPECT_EQ(keys.st_mode & 0777, 0700u);

    // A character in the middle: near the end a base64 character may carry only padding bits.
    std::string altered = sealed;
    const std::size_t at = altered.size() / 2;
    // Takes B when the character already is A, so the text differs whatever stood there.
    altered[at] = altered[at] == 'A' ? 'B' : 'A';
    // Each of these two stores differs from the first in one thing only: this one shares the key
    // file but not the purpose, the next shares the purpose but not the key.
    FileKeySecretStore otherPurpose(store.KeyFile(), "another.use");
    FileKeySecretStore otherKey(folder.Path() / "other.key", "useraccount.accountToken");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    EXPECT_FALSE(store.Reveal(altered).has_value());
    EXPECT_FALSE(otherPurpose.Reveal(sealed).has_value());
    EXPECT_FALSE(otherKey.Reveal(sealed).has_value());
    // Text that cannot be decoded has to give no value, just like a failed check, and must not
    // throw.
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
        // symlink_status looks at the entry itself and does not open it or follow a link, so it
        // cannot hang on the FIFO. The type is remembered to show later that the same kind of
        // entry is still there.
        const auto planted = std::filesystem::symlink_status(file, ec).type();
        dm::tests::LogCapture logs;
        logs.SilenceAll();
        FileKeySecretStore store(file, "useraccount.accountToken");
        EXPECT_FALSE(store.HasKey());
        EXPECT_EQ(store.Protect(kToken), "") << "nothing is protected under a key made unasked";
        EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "no good copy stands in"));
        EXPECT_EQ(std::filesystem::symlink_status(file, ec).type(), planted) << "left where it is";

        // The explicit start-over. After it the planted entry sits under the .corrupt name with
        // its type unchanged, and a new key seals and opens again.
        ASSERT_TRUE(store.Renew());
        const std::string sealed = store.Protect(kToken);
        ASSERT_TRUE(sealed.starts_with(FileKeySecretStore::PREFIX)) << sealed;
        EXPECT_EQ(store.Reveal(sealed), std::optional<std::string>(kToken));
        EXPECT_EQ(std::filesystem::symlink_status(file.string() + ".corrupt", ec).type(), planted);
        // Renew leaves a verified copy beside the new key, so a later damage to the key file can
        // be repaired.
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
    // A string or a fraction where a whole number belongs falls back to that field's default and
    // does not spoil the record. In the last row 0 is a valid log-in type and stays 0; it is not
    // taken for a missing value, which would give 1.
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
        // Fatal, because the checks after it read through the optional.
        ASSERT_TRUE(read.record.has_value()) << c.json;
        EXPECT_EQ(read.record->lastLoginType, c.loginType) << c.json;
        EXPECT_EQ(read.record->accountToken, c.token) << c.json;
        EXPECT_EQ(read.record->lastCompleteAgreementNum, c.agreement) << c.json;
        EXPECT_EQ(read.plainToken, c.plain) << c.json;
    }
    // The record holds exactly two stamps: a missing list leaves them at 0, and a list with one
    // entry still delivers that entry.
    EXPECT_EQ(ILAccountData::FromJson("{}", store).record->openAdverTimestamps[1], 0);
    EXPECT_EQ(ILAccountData::FromJson(R"({"openAdverTimestamps":[5]})", store).record->openAdverTimestamps[0],
              5);
    // A number that is no log-in type, or past the field's range, is refused by name; the default stands.
    for (const char* json : {R"({"lastLoginType":1e308})", R"({"lastLoginType":4294967297})",
                             R"({"lastLoginType":9})", R"({"lastLoginType":-1})"})
    {
        const auto read = ILAccountData::FromJson(json, store);
        ASSERT_TRUE(read.record.has_value()) << json;
        EXPECT_EQ(read.record->lastLoginType, 1) << json;
        // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits. As 1 is also the
        // default, the value alone could not show the difference; the entry in refused does.
        ASSERT_EQ(read.refused.size(), 1u) << json;
        EXPECT_TRUE(read.refused[0].starts_with("lastLoginType: ")) << read.refused[0];
    }
    // Stamps are refused one by one: 1e30 does not fit 64 bits and becomes 0, while 7 is kept and
    // stays at index 1.
    EXPECT_EQ(
        ILAccountData::FromJson(R"({"openAdverTimestamps":[1e30,7]})", store).record->openAdverTimestamps,
        (std::array<std::int64_t, 2>{0, 7}));
    // Text that is not a complete JSON object gives no record at all, which sets it apart from {},
    // where a record full of defaults comes back. The array is valid JSON and still refused.
    for (const char* bad : {"", "[1,2]", "{\"lastLoginType\":", "\xff\xfe"})
    {
        EXPECT_FALSE(ILAccountData::FromJson(bad, store).record.has_value()) << bad;
    }

    // The round trip: ToJson seals the token through the store, and FromJson opens it with the
    // same store.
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
        // Has to be set before a test calls Init, which reads and writes the account record under
        // this path.
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_.Path());
        // Drops a store left from an earlier test, whose key file belonged to another folder.
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
    }
    void TearDown() override
    {
        // Runs while the fixture's members still exist, so the folder is there if Destroy touches
        // its files.
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
    }

    // Searches the whole folder, so the tests do not depend on where below the data path the
    // record is stored. Without such a file the result is empty.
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

    // Declared first and so destroyed last: the folder outlives the log capture and the harness.
    TempFolder folder_;
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
};

// The test never asks for a save. Init alone has to create the record, which the last check reads
// from disk.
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
    // Written through the storage layer, so that it lands where Init looks for the record.
    Ostrel::Tool::ILLocalStorage::WriteTxtFile(
        std::string(R"({"lastLoginType":2,"accountToken":")") + kToken + R"(","lastCompleteAgreementNum":1})",
        "useraccount");
    // Makes sure the plain token really is on disk. Otherwise the later check that it is gone
    // would also pass for a file that was never written or not found.
    ASSERT_NE(Record().find(kToken), std::string::npos) << "the fixture writes it in the clear";
    ILPlayerSystem::Instance()->Init();
    EXPECT_EQ(ILPlayerSystem::Instance()->GetILAccountData().accountToken, kToken);
    EXPECT_EQ(ILPlayerSystem::Instance()->GetAgreementSecret(), 1);
    // Init alone has rewritten the record, since nothing was set or saved in between: the plain
    // text is gone and the sealed form stands in its place.
    EXPECT_EQ(Record().find(kToken), std::string::npos) << Record();
    EXPECT_NE(Record().find(FileKeySecretStore::PREFIX), std::string::npos) << Record();

    // A later run reads the protected form back.
    ILPlayerSystem::Instance()->Destroy();
    // With the store dropped too, the key has to come from its file again and not from memory.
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
    // The ids are copied because the list is used no further once Destroy and Init have run; only
    // numbers are carried across.
    const std::int32_t first = heads[0]->id;
    const std::int32_t second = heads[1]->id;
    EXPECT_TRUE(heads[0]->isLock && heads[1]->isLock);
    // One id from the catalogue and one outside it in the same call: the unknown one must neither
    // stop the first from unlocking nor add an entry.
    const std::int32_t unknown[] = {first, 999999};
    player.SetHeadData(unknown);
    EXPECT_FALSE(player.GetHeadData(first)->isLock);
    EXPECT_EQ(player.GetHeadData(999999), nullptr);
    // The second call leaves out the first id on purpose of the check below: SetHeadData adds to
    // what is unlocked and does not replace it.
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

namespace
{

using dm::engine::platform::KeyCopyFile;
using dm::engine::platform::KeyFileState;

// The ways a key file is found damaged.
enum class KeyDamage
{
    RandomBytes,
    Empty,
    CutTo16,
    Folder,
};

// The switch has no default, so a compiler that checks enum switches can point out a kind that was
// added and not named here.
const char* KeyDamageName(KeyDamage damage)
{
    switch (damage)
    {
        case KeyDamage::RandomBytes:
            return "32 random bytes";
        case KeyDamage::Empty:
            return "empty";
        case KeyDamage::CutTo16:
            return "cut to 16 bytes";
        case KeyDamage::Folder:
            return "a folder";
    }
    return "?";
}

// Both damage tests loop over this list, so a new kind has to be added here as well or it is never
// tried.
constexpr KeyDamage kKeyDamages[] = {KeyDamage::RandomBytes, KeyDamage::Empty, KeyDamage::CutTo16,
                                     KeyDamage::Folder};

void Damage(KeyDamage damage, const std::filesystem::path& file)
{
    // Read before the file is removed, because the cut version is made from the old bytes.
    const std::string key = ReadAll(file);
    std::filesystem::remove_all(file);
    switch (damage)
    {
        case KeyDamage::RandomBytes:
            // One fixed byte repeated 32 times, so every run damages the file in the same way.
            std::ofstream(file, std::ios::binary) << std::string(32, '\x5a');
            return;
        case KeyDamage::Empty:
            std::ofstream(file, std::ios::binary).flush();
            return;
        case KeyDamage::CutTo16:
            // The bytes left are genuine; only the rest of the file is gone.
            std::ofstream(file, std::ios::binary) << key.substr(0, 16);
            return;
        case KeyDamage::Folder:
            // A folder under the key's name can be neither read as a key nor simply written over.
            std::filesystem::create_directories(file);
            return;
    }
}

// remove_all also clears away a folder, which an output stream could not open. The permissions are
// set back to owner read and write, the 0600 the store gives its key files, since a newly created
// file takes the process's default mode.
void Restore(const std::filesystem::path& file, const std::string& key)
{
    std::filesystem::remove_all(file);
    std::ofstream(file, std::ios::binary) << key;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The key file's check value tells a damaged key from a good one: its copy restores it, and the
// damaged one is kept aside. Without a copy nothing takes its place (so nothing is written under a key
// made unasked), and the key put back opens everything again.
TEST(FileKeySecretStore, ADamagedKeyFileComesBackFromItsCopyAndWithoutOneIsLeftAsItIs)
{
    for (const KeyDamage damage : kKeyDamages)
    {
        SCOPED_TRACE(KeyDamageName(damage));
        dm::tests::LogCapture logs;
        logs.SilenceAll();
        for (const bool withCopy : {true, false})
        {
            SCOPED_TRACE(withCopy ? "with its copy" : "without a copy");
            TempFolder folder;
            const auto file = folder.Path() / "keys" / "account.key";
            std::string sealed;
            {
                // The block ends this store before the files are touched, so no key it holds in
                // memory can hide the damage.
                FileKeySecretStore store(file, "useraccount.accountToken");
                sealed = store.Protect(kToken);
            }
            ASSERT_EQ(FileKeySecretStore::ReadState(file), KeyFileState::Verified);
            // One Protect call has left both the key and its copy on disk. The round with a copy
            // relies on the second file, the other round removes it.
            ASSERT_EQ(FileKeySecretStore::ReadState(KeyCopyFile(file)), KeyFileState::Verified);
            const std::string key = ReadAll(file);
            if (!withCopy)
            {
                std::filesystem::remove(KeyCopyFile(file));
            }
            Damage(damage, file);
            // Remembered because the state may differ from one kind of damage to the next. The
            // later comparison shows that the file is still in the same condition.
            const auto damaged = FileKeySecretStore::ReadState(file);
            EXPECT_NE(damaged, KeyFileState::Verified);

            FileKeySecretStore store(file, "useraccount.accountToken");
            if (withCopy)
            {
                EXPECT_EQ(store.Reveal(sealed), std::optional<std::string>(kToken));
                EXPECT_EQ(ReadAll(file), key) << "restored from the copy";
                EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt")) << "the damaged one kept";
                continue;
            }
            EXPECT_FALSE(store.Reveal(sealed).has_value());
            // Sealing is the moment when a store could be tempted to make a new key. If it did,
            // the key file would be replaced and the state below would change.
            store.Protect("another");
            EXPECT_EQ(FileKeySecretStore::ReadState(file), damaged) << "nothing written over it";
            EXPECT_FALSE(std::filesystem::exists(KeyCopyFile(file))) << "no copy of a key that opens nothing";
            Restore(file, key);
            // A new store reads the file that was put back, as a new start would.
            FileKeySecretStore restored(file, "useraccount.accountToken");
            EXPECT_EQ(restored.Reveal(sealed), std::optional<std::string>(kToken));
        }
    }
}

// An account that does not open, when the device id is new too (so nothing else finds it): the log-in
// waits for the player, nothing is saved over it meanwhile, and what did not open is kept. The key
// put back brings the same token back; a new guest account keeps the old record aside.
TEST_F(PlayerRecord, AnAccountThatDoesNotOpenWaitsForThePlayerAndLosesNothing)
{
    using dm::tests::Hostile;
    struct Case
    {
        std::string what;
        std::optional<KeyDamage> key;
        std::optional<Hostile> record;  // else the record is cut to 60 bytes when no key damage is given
    };
    std::vector<Case> cases;
    // One case for each kind of key damage, followed by three where the key is good and the record
    // itself is not.
    for (const KeyDamage damage : kKeyDamages)
    {
        cases.push_back({std::string("key ") + KeyDamageName(damage), damage, std::nullopt});
    }
    cases.push_back({"record cut to 60 bytes", std::nullopt, std::nullopt});
    cases.push_back({"record a FIFO", std::nullopt, Hostile::Fifo});
    cases.push_back({"record /dev/zero", std::nullopt, Hostile::Zero});
    const auto keyFile = dm::engine::platform::AccountKeyFile(folder_.Path());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied for every case, because the files kept aside by the last one would satisfy the
        // checks of the next.
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        ILPlayerSystem::SetSecretStore(nullptr);
        // A first run with everything in order: it leaves a good key and a record with the sealed
        // token, which are then damaged.
        ILPlayerSystem::Instance()->Init();
        ILPlayerSystem::Instance()->SetILAccountToken(kToken);
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        const std::filesystem::path recordFile = Quillmere::Tools::LocalStorage::TxtPath("useraccount");
        ASSERT_TRUE(std::filesystem::exists(recordFile)) << recordFile;
        // Both are read while they are still good, the key to be put back later and the record to
        // be compared with what is kept aside.
        const std::string key = ReadAll(keyFile);
        std::string record = ReadAll(recordFile);
        if (c.key)
        {
            // With the copy in place the store would repair the key and the account would open, so
            // the copy has to go first.
            std::filesystem::remove(KeyCopyFile(keyFile));
            Damage(*c.key, keyFile);
        }
        else if (c.record)
        {
            dm::tests::Plant(*c.record, recordFile);
            // Marks a record that must not be read back: the FIFO would wait for a writer and the
            // device would never end. The byte comparisons below are skipped for it and only the
            // type is checked.
            record.clear();
        }
        else
        {
            // The cut leaves an object without its end, so the text no longer parses although the
            // key is good.
            record = record.substr(0, 60);
            std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << record;
        }
        std::error_code ec;
        const auto recordKind = std::filesystem::symlink_status(recordFile, ec).type();
        // Reports a newly created device id, so the account cannot be found again through the old
        // one. unopened is true only in the cases where the key was damaged.
        Quillmere::UI::ILDeviceAccess::Bind({.deviceIdOrigin = Quillmere::UI::ILDeviceIdOrigin{
                                                 .created = true, .unopened = c.key.has_value()}});

        ILPlayerSystem& player = *ILPlayerSystem::Instance();
        player.Init();
        ASSERT_TRUE(player.NeedsAccountChoice());
        EXPECT_NE(player.AccountTrouble(), "");
        // While the choice is open this must not reach the record on disk; otherwise a default
        // record would replace the one that may still be opened.
        player.SetAgreementSecret(5);  // a save before the choice
        EXPECT_EQ(std::filesystem::symlink_status(recordFile, ec).type(), recordKind) << "not replaced";
        if (!record.empty())
        {
            EXPECT_EQ(ReadAll(recordFile), record) << "not written over";
            // The ending tells the cause apart: .unopened for an intact record whose key is
            // damaged, .corrupt for a record that is broken itself.
            const char* kept = c.key ? ".unopened" : ".corrupt";
            EXPECT_EQ(ReadAll(recordFile.string() + kept), record) << "kept aside at once";
        }

        if (c.key)
        {
            // The key put back: the account opens as before.
            player.Destroy();
            Restore(keyFile, key);
            ILPlayerSystem::SetSecretStore(nullptr);
            player.Init();
            EXPECT_FALSE(player.NeedsAccountChoice());
            EXPECT_EQ(player.GetILAccountData().accountToken, kToken);
            player.Destroy();
            EXPECT_TRUE(std::filesystem::exists(KeyCopyFile(keyFile))) << "the good key copied again";
            // Opening the account has copied the key again. That copy is removed before the second
            // damage, or it would repair the key and no choice would be asked for.
            std::filesystem::remove(KeyCopyFile(keyFile));
            Damage(*c.key, keyFile);
            ILPlayerSystem::SetSecretStore(nullptr);
            player.Init();
            ASSERT_TRUE(player.NeedsAccountChoice());
        }
        // The player starts over: a fresh record in its place, the old one kept, a key that works.
        player.StartNewAccount();
        EXPECT_FALSE(player.NeedsAccountChoice());
        player.SetILAccountToken("a-new-guest");
        player.Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        // Takes back the report of a new device, so the last Init is an ordinary start that has to
        // open the new account by itself.
        Quillmere::UI::ILDeviceAccess::Bind({});
        player.Init();
        EXPECT_FALSE(player.NeedsAccountChoice());
        EXPECT_EQ(player.GetILAccountData().accountToken, "a-new-guest");
        if (c.record)
        {
            EXPECT_EQ(std::filesystem::symlink_status(recordFile.string() + ".corrupt", ec).type(),
                      recordKind)
                << "the device or FIFO moved aside, never read";
        }
        if (c.key)
        {
            EXPECT_TRUE(std::filesystem::exists(keyFile.string() + ".corrupt", ec)) << "the damaged key kept";
            // Still the old record byte for byte, although a new account has been saved under the
            // original name since.
            EXPECT_EQ(ReadAll(recordFile.string() + ".unopened"), record);
        }
        // Closes the player system before the next round removes the folder under it.
        player.Destroy();
    }
}

}  // namespace
