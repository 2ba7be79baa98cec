/*
 * Runs the client as a child process and judges it from outside: by its exit code, by what it
 * printed and by the files it left in its data folder. RunFixture gives a test its own temporary
 * folder, Drakmoor runs one command to its end, and the content and game peers play the servers.
 * Walk puts these together for lobby runs that follow a script. Several tests run the client again
 * on the data folder of the run before, so their runs, and the damage done in between, depend on
 * their order.
 */
#include "engine/platform/DeviceId.h"
#include "engine/platform/SecretStore.h"

#include "core/crypto/Ed25519.h"
#include "core/storage/UtilFiles.h"

#include "assets/pack/ContentPacker.h"

#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/peers/game/GameStore.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Outcome = dm::tests::ProcessOutcome;

// A file that is missing or cannot be opened reads as empty text, not as an error. StoredDeviceId
// builds on that: no prefs.json gives the same empty answer as one without an id.
std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The device id a run left in its data folder, opened with the run's own key (the file holds only its
// protected form); empty when there is none or it does not open.
std::string StoredDeviceId(const std::filesystem::path& data)
{
    // With exceptions switched off, empty or broken text parses to a discarded value, which is no
    // object, so the check below turns it away. Its order matters too: the const operator[] needs
    // a key that exists, so contains comes first.
    const auto prefs = nlohmann::json::parse(Slurp(data / "prefs.json"), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("device_id") || !prefs["device_id"].is_string())
    {
        return {};
    }
    dm::engine::platform::FileKeySecretStore secrets(dm::engine::platform::AccountKeyFile(data),
                                                     std::string(dm::engine::platform::kDeviceIdPurpose));
    return secrets.Reveal(prefs["device_id"].get<std::string>()).value_or("");
}

// Runs `drakmoor` with the arguments as a process of its own, its output kept in files of `scratch`.
Outcome Drakmoor(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    return dm::tests::RunProcess(DM_DRAKMOOR, args, scratch);
}

// The temporary stream closes at the end of the statement, so the text is written out before a
// process started next reads it. The folder must exist already, as ofstream makes none.
void WriteText(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Packs FILE=PATH additions and a source tree as `content pack` does, but without its check of code
// files: content of someone else's making, which the client must refuse by itself.
void PackUnchecked(const std::filesystem::path& source, const std::filesystem::path& tree,
                   const std::vector<std::string>& adds)
{
    std::vector<std::string> errors;
    auto items = dm::assets::pack::ContentTree::Scan(source, errors);
    for (const std::string& add : adds)
    {
        // An addition is split at its first '=', so the file's own path may hold none:
        // "/tmp/t/garbage=Assets/HotfixRes/TextAsset/Cfgs/total.bytes" reads /tmp/t/garbage and
        // packs it under the path after the sign. That path must be of a kind KindOf knows, and
        // the file must be readable.
        const auto eq = add.find('=');
        const std::string path = add.substr(eq + 1);
        items.push_back(
            {path, *dm::assets::pack::ContentTree::KindOf(path), *Util::ReadBinaryFile(add.substr(0, eq))});
    }
    // The publisher's key signs the bundles, so they verify, and a refusal by the client has to
    // come from its check of the module inside them.
    const auto pem = Util::ReadBinaryFile(DM_PUBLISHER_KEY_FILE);
    dm::assets::pack::PackOptions options;
    options.key = dm::core::Ed25519::ReadPrivateKeyPem(std::string(pem->begin(), pem->end()));
    const auto packed = dm::assets::pack::ContentPacker::Pack(std::move(items), tree / "Bundles", options);
    errors.insert(errors.end(), packed.errors.begin(), packed.errors.end());
    dm::assets::pack::ContentTree::CopyBuiltinResources(source, tree / "Resources", errors);
    // A fatal assertion returns from this helper only: the test is marked failed, yet its caller
    // goes on.
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// GoogleTest makes a new fixture object for every test, so the tests share no data folder. Walk, a
// free function, reads the members, so they are public. Data() merely names the folder and does
// not create it.
class RunFixture : public ::testing::Test
{
public:
    std::string Data() const { return (folder.Root() / "data").string(); }
    std::string Packaged() const { return DM_BUILD_DIR "/content"; }

    dm::tests::TempFolder folder{"dm_run"};
};

// Compares the end of the requested path, so the folders in front of the file name do not matter.
// Hits gather until ClearHits, so a peer used for several runs has to be cleared before asking
// about the later one.
bool Fetched(const dm::tests::ContentPeer& peer, std::string_view file)
{
    for (const auto& hit : peer.Hits())
    {
        if (hit.path.ends_with(file))
        {
            return true;
        }
    }
    return false;
}

// The update folder offers lobby module version 2 over the packaged version 1. The first run has
// to fetch the bundle and load it; the second, on the same data folder, has to load that version
// without fetching the bundle again.
TEST_F(RunFixture, AnUpdateFromOneToTwoIsDownloadedVerifiedAndItsModuleLoadedAndASecondRunKeepsIt)
{
    dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(peer.Start());
    const std::vector<std::string> args{"run",  "--content",    Packaged(),   "--data",
                                        Data(), "--update-url", peer.Url("/")};
    const auto first = Drakmoor(args, folder.Root());
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    for (const char* stage :
         {"AppStart", "AppSplash", "AppInitialize", "AppUpdate", "AppPreLoad", "AppLogin"})
    {
        EXPECT_NE(first.out.find(std::string("stage ") + stage), std::string::npos) << stage;
    }
    EXPECT_NE(first.out.find("lobby module \"lobby\" version 2"), std::string::npos) << first.out;
    EXPECT_TRUE(Fetched(peer, "textasset_dll"));
    const std::string firstLog = Slurp(folder.Root() / "data" / "drakmoor-run.log");
    EXPECT_NE(firstLog.find("Recommend Graphics Setting:"), std::string::npos);
    const std::string settings = Slurp(folder.Root() / "data" / "storage" / "setting_main_tb.txt");
    EXPECT_NE(settings.find("\"frameQuality\":0"), std::string::npos) << settings;

    // Without this the first run's fetch of textasset_dll would still be on record, and the check
    // that the second run did not fetch it would fail.
    peer.ClearHits();
    const auto second = Drakmoor(args, folder.Root());
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("version 2"), std::string::npos);
    EXPECT_FALSE(Fetched(peer, "textasset_dll"));
    // The manifest is asked for again, so the bundle stayed unfetched because it was already there
    // and not because the look for updates was skipped.
    EXPECT_TRUE(Fetched(peer, "Versions.bundle"));
    // The first run wrote this line into the same file, so its absence also shows that the log
    // starts anew with the second run.
    EXPECT_EQ(Slurp(folder.Root() / "data" / "drakmoor-run.log").find("Recommend Graphics Setting:"),
              std::string::npos);
}

// A settings table nested past any reader's depth used to crash every start until it was removed: the
// start now sets it aside, says which, and goes on with the defaults, which the next run finds.
TEST_F(RunFixture, ASettingsTableThatIsNoTableIsSetAsideAndTheStartGoesOn)
{
    dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(peer.Start());
    const auto settings = folder.Root() / "data" / "storage" / "setting_main_tb.txt";
    dm::tests::Plant(dm::tests::Hostile::Nested, settings, "graphicsQuality");
    const auto run = Drakmoor(
        {"run", "--content", Packaged(), "--data", Data(), "--update-url", peer.Url("/")}, folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(
        run.err.find(
            "drakmoor run: local table setting_main_tb is set aside and its defaults are used (kept as " +
            settings.string() + ".corrupt): not valid JSON"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("stage AppLogin"), std::string::npos) << run.out;
    EXPECT_NE(Slurp(settings).find("\"frameQuality\":0"), std::string::npos) << Slurp(settings);
    EXPECT_TRUE(std::filesystem::exists(settings.string() + ".corrupt"));
}

// A line of the analytics file must be a JSON object with a whole-number time; its kind is the
// value of "event", or else "identify". The data folder is new, so app_open has to report a first
// open.
TEST_F(RunFixture, TheRoadsAnalyticsGoToTheFileAsJsonLinesWithoutTheDeviceId)
{
    dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(peer.Start());
    const auto file = folder.Root() / "events.jsonl";
    const auto run = Drakmoor({"run", "--content", Packaged(), "--data", Data(), "--update-url",
                               peer.Url("/"), "--analytics", file.string()},
                              folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string deviceId = StoredDeviceId(folder.Root() / "data");
    // An empty id must stop the test here: searching for an empty string succeeds at position 0,
    // so each line below would seem to contain the id.
    ASSERT_FALSE(deviceId.empty());

    std::ifstream in(file);
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);)
    {
        EXPECT_EQ(line.find(deviceId), std::string::npos) << line;
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_TRUE(j["time"].is_number_integer()) << line;
        if (j.contains("event"))
        {
            kinds.push_back(j["event"]);
            if (j["event"] == "app_open")
            {
                EXPECT_EQ(j["properties"]["is_first_open"], true) << line;
                EXPECT_TRUE(j["properties"]["first_open_time"].is_number_integer()) << line;
            }
        }
        else if (j.contains("identify"))
        {
            kinds.push_back("identify");
        }
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "identify"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "app_open"), kinds.end());
    // Without --analytics they go to the data folder.
    const auto again = Drakmoor(
        {"run", "--content", Packaged(), "--data", Data(), "--update-url", peer.Url("/")}, folder.Root());
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_NE(Slurp(folder.Root() / "data" / "analytics.jsonl").find("\"app_open\""), std::string::npos);
}

// No script is passed, yet the run comes to its end: it prints the prompt's text, presses the
// confirm button itself and goes on to version 2.
TEST_F(RunFixture, OnACarrierNetworkTheDownloadIsAskedForBeforeItStarts)
{
    dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(peer.Start());
    const auto run = Drakmoor({"run", "--content", Packaged(), "--data", Data(), "--update-url",
                               peer.Url("/"), "--network", "carrier"},
                              folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("board (download prompt): New resource downloading"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("pressed confirm/btns/okbtn"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("version 2"), std::string::npos);
}

TEST_F(RunFixture, AServerManifestThatIsNotThePublishersIsRefusedAndThePackagedContentStarts)
{
    dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(peer.Start());
    // The fault is set for the manifest alone. That textasset_dll is not requested therefore shows
    // that refusing the manifest ends the update before that bundle is asked for, and the packaged
    // version 1 is what loads.
    peer.SetFault(dm::tests::ContentFault::ChangedFile, "Versions.bundle");
    const auto run = Drakmoor(
        {"run", "--content", Packaged(), "--data", Data(), "--update-url", peer.Url("/")}, folder.Root());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("update: the check failed (Versions.bundle: the publisher signature does not "
                           "verify); starting with the installed content version 1.0.0"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("lobby module \"lobby\" version 1"), std::string::npos) << run.out;
    EXPECT_FALSE(Fetched(peer, "textasset_dll"));
}

// Four runs share one data folder: with the server, without it, without it on a damaged bundle,
// and with a new server. Each needs what the one before left: 1.0.1 must be installed before it
// can start offline, and damaged before it can be repaired.
TEST_F(RunFixture, AnUpdatedClientStartsWithoutTheServerAndRepairsDamagedContentWhenItIsBack)
{
    // The empty address has to stay the last argument, since both the lambda and the offline copy
    // fill it in through back().
    const std::vector<std::string> args{"run", "--content", Packaged(), "--data", Data(), "--update-url", ""};
    auto with = [&](const dm::tests::ContentPeer& peer)
    {
        auto a = args;
        a.back() = peer.Url("/");
        return a;
    };
    std::string url;
    {
        dm::tests::ContentPeer peer(DM_BUILD_DIR "/content-update");
        ASSERT_TRUE(peer.Start());
        const auto first = Drakmoor(with(peer), folder.Root());
        ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
        EXPECT_NE(first.out.find("update: downloaded 1 bundle(s), "), std::string::npos) << first.out;
        EXPECT_NE(first.out.find("(textasset_dll); content version 1.0.1 is installed"), std::string::npos)
            << first.out;
        url = peer.Url("/");
    }
    // The server is gone: the verified content of 1.0.1 starts, and says the check failed.
    auto offline = args;
    offline.back() = url;
    const auto away = Drakmoor(offline, folder.Root());
    EXPECT_EQ(away.exitCode, 0) << away.out << away.err;
    EXPECT_NE(away.out.find("update: the check failed ("), std::string::npos) << away.out;
    EXPECT_NE(away.out.find("starting with the installed content version 1.0.1"), std::string::npos)
        << away.out;
    EXPECT_EQ(away.out.find("board ("), std::string::npos) << away.out;
    EXPECT_NE(away.out.find("lobby module \"lobby\" version 2"), std::string::npos) << away.out;

    // A download damaged on disk is not whole content: without the server, the board asks for a retry;
    // with it, the bundle is fetched again.
    const auto bundle = folder.Root() / "data" / "Bundles" / "textasset_dll";
    auto bytes = *Util::ReadBinaryFile(bundle);
    // Turns over the lowest bit of one byte a third of the way in, so 0x41 would become 0x40. The
    // file keeps its name and length, so a check of its existence or size alone would not notice
    // the damage.
    bytes[bytes.size() / 3] ^= 1;
    Util::WriteBinaryFile(bytes, bundle);
    const auto refused = Drakmoor(offline, folder.Root());
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_EQ(std::count_if(refused.out.begin(), refused.out.end(), [](char c) { return c == '\n'; }) >= 1,
              true);
    // Counts the places where the update board is printed, going on one character past the last
    // find. The check below wants exactly one: none would be a silent stop, more a repeated
    // question.
    const auto boards = [&](const std::string& text)
    {
        std::size_t n = 0;
        for (auto at = text.find("board (update)"); at != std::string::npos;
             at = text.find("board (update)", at + 1))
        {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(boards(refused.out), 1u) << "the board is told once: " << refused.out;
    dm::tests::ContentPeer back(DM_BUILD_DIR "/content-update");
    ASSERT_TRUE(back.Start());
    const auto repaired = Drakmoor(with(back), folder.Root());
    EXPECT_EQ(repaired.exitCode, 0) << repaired.out << repaired.err;
    EXPECT_NE(repaired.out.find("update: downloaded 1 bundle(s)"), std::string::npos) << repaired.out;
    EXPECT_TRUE(Fetched(back, "textasset_dll"));
    EXPECT_NE(repaired.out.find("lobby module \"lobby\" version 2"), std::string::npos) << repaired.out;
}

// The walk-through's server, started in the background of a shell: its standard input closed, it serves
// until it is stopped, and stops cleanly.
TEST_F(RunFixture, TheContentPeerServesWithItsInputClosedUntilItIsStopped)
{
    const auto url = folder.Root() / "peer-out";
    // posix_spawn takes an array of mutable char pointers closed by a null. The pointers lead into
    // the strings of `all`, so that vector must not grow or go away before the call.
    std::vector<std::string> all{DM_CONTENT_PEER, DM_BUILD_DIR "/content-update"};
    std::vector<char*> argv;
    for (auto& a : all)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 0 reads from /dev/null, so the peer meets the end of its input with the first
    // read. Its output goes to a file the test can poll, and its error output is dropped.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, url.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::string address;
    // Waits at most 200 times 10 ms, about two seconds, for the address. The line counts only when
    // its newline has arrived, so an address written in part is not taken for a whole one.
    for (int i = 0; i < 200 && address.empty(); ++i)
    {
        usleep(10000);
        const std::string text = Slurp(url);
        if (text.find('\n') != std::string::npos)
        {
            address = text.substr(0, text.find('\n'));
        }
    }
    ASSERT_FALSE(address.empty()) << "the server says where it listens";
    // The pause gives a server that would stop at the end of its input time to do so. With
    // WNOHANG, waitpid returns 0 while the child still runs and its pid once it has ended.
    usleep(300000);
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "still serving with its input closed";
    const auto run =
        Drakmoor({"run", "--content", Packaged(), "--data", Data(), "--update-url", address}, folder.Root());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("update: downloaded 1 bundle(s)"), std::string::npos) << run.out;
    // The peer has to catch SIGTERM and exit with 0 by itself: if the signal's default action
    // ended it, WIFEXITED would be false. The waitpid also reaps the child.
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(RunFixture, BadInputStopsWithAClearMessageAndANonZeroExit)
{
    const auto file = folder.Root() / "a-file";
    // A plain file standing where a folder is needed: a-file/data and a-file/events.jsonl cannot
    // be made below it, whatever rights the test's user has.
    WriteText(file, "x");
    // A row holds the flags that differ from a good command line, the exit code and a piece of the
    // message. In these rows a malformed value, a missing content folder or an unwritable
    // analytics file gives 2; a folder without content or a data folder that cannot be made gives
    // 1.
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases{
        {"gateway without a port",
         {"--gateway", "gateway.example"},
         2,
         "--gateway \"gateway.example\" is not HOST:PORT"},
        {"gateway port out of range", {"--gateway", "h:70000"}, 2, "is not HOST:PORT"},
        {"update address of another scheme", {"--update-url", "ftp://content.example/"}, 2, "--update-url"},
        {"no content folder",
         {"--content", (folder.Root() / "nothing").string()},
         2,
         "nothing: no such folder"},
        {"a content folder without content",
         {"--content", folder.Root().string()},
         1,
         "The channel configuration cannot be used: gameconfig: missing ("},
        {"a data folder that cannot be made",
         {"--data", (file / "data").string()},
         1,
         "cannot keep its data"},
        {"an analytics file that cannot be written",
         {"--analytics", (file / "events.jsonl").string()},
         2,
         "cannot be written"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"run"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Adds the working content and data folders, but just for a flag the row does not set
        // itself, so neither is given twice. A row with --content gets --data alone; a gateway row
        // gets both.
        for (const auto& [flag, value] : {std::pair{"--content", Packaged()}, std::pair{"--data", Data()}})
        {
            if (std::find(c.args.begin(), c.args.end(), flag) == c.args.end())
            {
                args.insert(args.end(), {flag, value});
            }
        }
        const auto run = Drakmoor(args, folder.Root());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

TEST_F(RunFixture, DamagedContentIsRefusedBeforeItRunsAndTheBoardNamesIt)
{
    // A source tree of the sample windows only; the blobs and the module are added by hand.
    std::filesystem::create_directories(folder.Root() / "source");
    std::filesystem::copy(DM_SOURCE_DIR "/content/ui", folder.Root() / "source" / "ui",
                          std::filesystem::copy_options::recursive);
    WriteText(
        folder.Root() / "config.json",
        R"({"pchannelId": 1, "publanguage": 10, "isOpenHotfix": false, "login_host": "127.0.0.1:8609"})");
    // A module whose own signature no longer holds, in a code bundle the publisher did sign.
    auto module = *Util::ReadBinaryFile(DM_BUILD_DIR "/content-modules/hvmhf");
    module[module.size() / 2] ^= 0x20;
    Util::WriteBinaryFile(module, folder.Root() / "tampered");
    WriteText(folder.Root() / "garbage", "not a table blob");
    // These begin with '=' so that a file's path put in front gives the FILE=PATH form which both
    // --add and PackUnchecked take.
    const std::string dll = "=Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes";
    const std::string total = "=Assets/HotfixRes/TextAsset/Cfgs/total.bytes";
    const std::string totalm = "=Assets/HotfixRes/TextAsset/Cfgs/totalm.bytes";
    const std::string blobs = DM_BUILD_DIR "/content/Cfgs/";

    struct Case
    {
        const char* name;
        std::vector<std::string> adds;
        std::string says;
        bool unchecked;  // `content pack` refuses such content itself
    };
    const std::vector<Case> cases{
        {"tampered lobby module",
         {(folder.Root() / "tampered").string() + dll, blobs + "total" + total, blobs + "totalm" + totalm},
         "the publisher signature does not verify",
         true},
        {"damaged table blob",
         {DM_BUILD_DIR "/content-modules/hvmhf" + dll, (folder.Root() / "garbage").string() + total,
          blobs + "totalm" + totalm},
         "\"Cfgs/total\"",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tree and the data folder are named after the row, so nothing packed or installed for
        // one row is found by the next.
        const auto tree = folder.Root() / c.name;
        std::vector<std::string> pack{"content",
                                      "pack",
                                      (folder.Root() / "source").string(),
                                      (tree / "Bundles").string(),
                                      "--resources",
                                      (tree / "Resources").string()};
        for (const auto& add : c.adds)
        {
            pack.insert(pack.end(), {"--add", add});
        }
        if (c.unchecked)
        {
            // The command has to refuse this content first. Then PackUnchecked builds the tree in
            // the places the command was given, so that the run below puts the client's own check
            // to the test.
            const auto refused = Drakmoor(pack, folder.Root());
            EXPECT_EQ(refused.exitCode, 1) << refused.err;
            EXPECT_NE(refused.err.find("not a signed code file"), std::string::npos) << refused.err;
            PackUnchecked(folder.Root() / "source", tree, c.adds);
        }
        else
        {
            const auto packed = Drakmoor(pack, folder.Root());
            ASSERT_EQ(packed.exitCode, 0) << packed.err;
        }
        // Without a gameconfig the run would stop over the channel configuration and not over the
        // damaged file, so each tree gets a whole one.
        const auto config = Drakmoor({"content", "gameconfig", (folder.Root() / "config.json").string(),
                                      (tree / "gameconfig").string()},
                                     folder.Root());
        ASSERT_EQ(config.exitCode, 0) << config.err;
        const auto run = Drakmoor(
            {"run", "--content", tree.string(), "--data", (folder.Root() / c.name).string() + "-data"},
            folder.Root());
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.out.find("board ("), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("pressed btng/quitbtn"), std::string::npos) << run.out;
    }
}

// The lobby against the loopback game server: the key exchange with the packaged key, the server's
// clock, a script of steps through the real windows and a picture of each window that appeared.
// The loopback content and game servers a lobby run talks to.
struct LobbyServers
{
    // The folder must be laid out before the content peer is built on it, so Served does that
    // inside the initializer. Tests start content themselves; the game peer is used without a
    // start call. Its store lies in the test's folder and serves all walks of that test.
    explicit LobbyServers(const std::filesystem::path& root)
        : content(Served(root)), peer({.store = root / "players.db", .keyFile = DM_GATEWAY_KEY_FILE})
    {
    }
    // Links the packaged bundles themselves under the name Linux, so the server offers the same
    // content the client starts from. create_symlink throws if the link exists, which allows one
    // LobbyServers for a folder.
    static std::string Served(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root / "content");
        std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", root / "content" / "Linux");
        return (root / "content").string();
    }

    dm::tests::ContentPeer content;
    dm::tests::peers::game::GamePeer peer;
};

// A lobby run that walks on to the hall and follows the script, picturing into <folder>/png.
Outcome Walk(const RunFixture& fixture, LobbyServers& servers, const std::string& script,
             const std::vector<std::string>& more = {})
{
    // Addresses and port come from the servers, so they must outlive the call. The outcome is
    // returned unjudged: callers decide whether a bad exit code is a failure.
    std::vector<std::string> args{"run",
                                  "--content",
                                  fixture.Packaged(),
                                  "--data",
                                  fixture.Data(),
                                  "--update-url",
                                  servers.content.Url("/"),
                                  "--gateway",
                                  "127.0.0.1:" + std::to_string(servers.peer.RoutePort()),
                                  "--script",
                                  script,
                                  "--png",
                                  (fixture.folder.Root() / "png").string()};
    args.insert(args.end(), more.begin(), more.end());
    return Drakmoor(args, fixture.folder.Root());
}

TEST_F(RunFixture, TheLobbyReachesTheGameServerAndDrivesItsWindowsByScript)
{
    LobbyServers servers(folder.Root());
    ASSERT_TRUE(servers.content.Start());
    auto& peer = servers.peer;
    // The wait stands between open and press because a window need not be there in the frame that
    // opens it. The '# answered' also shows that a comment may share a line with a step.
    WriteText(folder.Root() / "tour.run",
              "open Common/ILMessageBoxUI\n"
              "wait-window Common/ILMessageBoxUI\n"
              "press Common/ILMessageBoxUI root/ComPanel/btng/okbtn  # answered\n");
    const auto run = Walk(*this, servers, (folder.Root() / "tour.run").string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The Chinese texts say: requesting log-in, requesting the server's timestamp, and all message
    // data received. Each is searched from the start of the output, so their order is not checked.
    for (const char* said : {"请求登录", "请求服务器时间戳", "pressed root/agreebtn on Login/ILAgreementUI",
                             "接收所有消息数据完成", "stage AppEnterHall", "reached the hall state",
                             "pressed root/ComPanel/btng/okbtn", "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    const auto requests = peer.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), 291), requests.end());
    // back() is the latest request, so 482 has to come last; a script step that makes the client
    // send something afterwards breaks this check.
    EXPECT_EQ(requests.back(), 482) << "the chain's last request";
    bool pictured = false;
    for (const auto& file : std::filesystem::directory_iterator(folder.Root() / "png"))
    {
        pictured = pictured || file.path().filename().string().ends_with("Common_ILMessageBoxUI.png");
    }
    EXPECT_TRUE(pictured);
}

// The guest's device id is its log-in token: each run keeps it enciphered in the settings file, reads a
// clear one an older run left there once and replaces it, and after a settings file that no longer
// parses (a brace lost) logs in as the guest the protected account record holds. Each step damages what
// the run before left and walks the road again; the store must still hold one role.
TEST_F(RunFixture, TheGuestsDeviceIdStaysEncipheredAndLeadsBackToTheSameRole)
{
    LobbyServers servers(folder.Root());
    ASSERT_TRUE(servers.content.Start());
    // Walk passes --script in any case, so a walk without steps still needs a file; a lone comment
    // will do.
    WriteText(folder.Root() / "none.run", "# the road alone\n");
    const std::filesystem::path data = Data();
    const auto prefs = data / "prefs.json";
    std::string id;  // the guest's id as the first run made it
    // damage runs just before the step's walk. The lambdas hold id by reference, which the second
    // step depends on: id is empty when the array is built and is filled by the first run.
    struct Step
    {
        const char* name;
        std::function<void()> damage;
    };
    const Step steps[] = {
        {"fresh install", [] {}},
        {"a clear id of an older run, with no account record to fall back on",
         [&]
         {
             // The file now holds nothing but the id in the clear. With the account record removed
             // as well, this text is what has to lead back to the guest, so a lost id would show
             // up as a second role.
             WriteText(prefs, R"({"device_id":")" + id + R"("})");
             std::filesystem::remove(data / "storage" / "useraccount.txt");
         }},
        {"a settings file with a brace lost",
         [&]
         {
             std::string text = Slurp(prefs);
             ASSERT_NE(text.rfind('}'), std::string::npos);
             // Removes the last closing brace, so the file no longer parses. The account record
             // stays in place here, since the guest has to be recovered from it.
             text.erase(text.rfind('}'));
             WriteText(prefs, text);
         }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.damage();
        const auto run = Walk(*this, servers, (folder.Root() / "none.run").string());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("reached the hall state"), std::string::npos) << run.out;
        const std::string now = StoredDeviceId(data);
        ASSERT_TRUE(dm::engine::platform::IsDeviceId(now)) << Slurp(prefs);
        // Taken from the first run and kept. Whether later runs log in as the same guest is judged
        // by the count of roles below.
        if (id.empty())
        {
            id = now;
        }
        EXPECT_EQ(Slurp(prefs).find(id), std::string::npos) << "the id in the clear: " << Slurp(prefs);
        std::int64_t roles = 0;
        // A count query gives one row, and Step has to fetch it before Int can read its column 0.
        // A guest logged in under another id would have made a second role, and the count would be
        // 2.
        servers.peer.Store().Read(
            [&roles](sqlite3* db)
            {
                dm::tests::peers::game::Statement count(db, "SELECT COUNT(*) FROM roles");
                count.Step();
                roles = count.Int(0);
            });
        EXPECT_EQ(roles, 1);
    }
    EXPECT_TRUE(std::filesystem::exists(prefs.string() + ".corrupt"));
}

// The start-up road fills its seams: the platform facade answers, the device service runs, the UI
// materials load, every jump and hook is set, an advert that is not ready is not offered and a hall
// button is heard.
TEST_F(RunFixture, TheLobbyStartsWithEverySeamFilledAndItsAdvertsAndClicksHeard)
{
    LobbyServers servers(folder.Root());
    ASSERT_TRUE(servers.content.Start());
    const auto run = Walk(*this, servers, DM_SOURCE_DIR "/tests/lobby/startup-road.run", {"--skip-guide"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string log = Slurp(folder.Root() / "data" / "drakmoor-run.log");
    EXPECT_EQ(dm::tests::MissingResourceReport("startup-road.run", log), "");
    const std::string analytics = Slurp(folder.Root() / "data" / "analytics.jsonl");
    // Each entry is worked out before the loop, so one failure does not hide the others. Some look
    // for the absence of a complaint, such as the UIGray material not loaded or a jump not
    // registered. These carry weight because other entries demand texts in the same log and
    // analytics files, which an empty or missing file would fail.
    const std::vector<std::pair<std::string, bool>> checks{
        {"the channel answered through the platform core",
         log.find("收到渠道初始化结果->0") != std::string::npos},
        {"the log-in sends an advertising id", log.find("AdvertisingID：(set)") != std::string::npos},
        {"no seam is left unset", log.find("seam left unset") == std::string::npos},
        {"the UI materials loaded", log.find("未成功加载UIGray材质") == std::string::npos},
        {"no jump is missing", log.find("未注册跳转") == std::string::npos},
        {"jump 4 opened the chapters",
         run.out.find("window Breakthrough/ILBreakthroughUI") != std::string::npos},
        // No advert network on the desktop: the lobby says so at once and offers none.
        {"no advert was offered", analytics.find("\"event\":\"ad_view\"") == std::string::npos},
        {"the hall button was heard", analytics.find("\"click_target\":\"btn_dup\"") != std::string::npos},
    };
    for (const auto& [what, held] : checks)
    {
        EXPECT_TRUE(held) << what;
    }
}

// A gateway that closes in the middle of the log-in chain is reported to analytics.
TEST_F(RunFixture, AGatewayClosedMidChainIsReportedAsANetworkException)
{
    LobbyServers servers(folder.Root());
    ASSERT_TRUE(servers.content.Start());
    // The rule has to stand before the walk starts. The peer closes the connection over request
    // 255, which falls inside the log-in chain.
    servers.peer.Faults().Add(dm::tests::peers::game::FaultRule{
        .request = 255, .action = dm::tests::peers::game::FaultAction::Close});
    WriteText(folder.Root() / "none.run", "wait 0.1\n");
    Walk(*this, servers, (folder.Root() / "none.run").string());
    const std::string analytics = Slurp(folder.Root() / "data" / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"app_net_exception\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"exception\":\"GameHallNetManager\""), std::string::npos);
}

// The sample novice guide walked as a new player walks it, from the hall to the first match's entry
// point: each step reported to the server and pictured.
TEST_F(RunFixture, TheSampleGuideLeadsANewPlayerFromTheHallToTheFirstMatch)
{
    LobbyServers servers(folder.Root());
    ASSERT_TRUE(servers.content.Start());
    const auto run = Walk(*this, servers, DM_SOURCE_DIR "/tests/lobby/guide-walk.run");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(dm::tests::MissingResourceReport("guide-walk.run",
                                               Slurp(folder.Root() / "data" / "drakmoor-run.log")),
              "");
    const auto requests = servers.peer.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 399), 5) << "101 to 104 and 201 reported";
    std::vector<std::string> steps;
    for (const auto& file : std::filesystem::directory_iterator(folder.Root() / "png"))
    {
        const std::string name = file.path().filename().string();
        if (name.find("-guide-") != std::string::npos)
        {
            // The 7 is the length of "-guide-", and a step number has three digits: a name such as
            // "x-guide-101.png" gives "101". The test for npos matters, since npos plus 7 would
            // wrap round to a small position.
            steps.push_back(name.substr(name.find("-guide-") + 7, 3));
        }
    }
    // A directory is listed in no fixed order, and a step may be pictured more than once. unique
    // drops equal neighbours only, so the sort has to come first; it also gives the order of the
    // expected list.
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"101", "102", "103", "104", "201"}));
}

// Waits that take no time share a frame: twenty thousand of them end within a frame of the log-in state
// (a frame each would be 333 s of the client's clock), and waits that follow each other count from the
// end of the one before, not from the frame they are looked at in.
TEST_F(RunFixture, WaitsThatTakeNoTimeShareAFrame)
{
    std::string script;
    for (int i = 0; i < 20000; ++i)
    {
        script += "wait 0\n";
    }
    script += "wait 0.25\nwait 0.25\n";
    WriteText(folder.Root() / "waits.run", script);
    const auto run = Drakmoor(
        {"run", "--data", Data(), "--network", "none", "--script", (folder.Root() / "waits.run").string()},
        folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Reads the number that follows a phrase in the output; stod skips the blank before it and
    // stops where the number ends. A missing phrase gives -1, which the check on loggedIn catches,
    // and which for the end makes the difference negative.
    const auto seconds = [&run](const std::string& after)
    {
        const auto at = run.out.find(after);
        return at == std::string::npos ? -1.0 : std::stod(run.out.substr(at + after.size()));
    };
    const double loggedIn = seconds("reached the log-in state at");
    const double ended = seconds("the script ran to its end at");
    ASSERT_GT(loggedIn, 0.0) << run.out;
    // The two waits of 0.25 s give the lower bound of 0.5 s. The upper bound leaves 0.1 s for
    // frames, which twenty thousand waits of a frame each would far exceed.
    EXPECT_GE(ended - loggedIn, 0.5) << run.out;
    EXPECT_LT(ended - loggedIn, 0.6) << run.out;
}

TEST_F(RunFixture, AScriptOrPictureFolderItCannotUseIsRefusedBeforeTheRoad)
{
    struct Case
    {
        const char* name;
        std::string script;
        std::string said;
    };
    const std::vector<Case> cases{
        {"an unknown step", "jump Hall/ILHallUI\n", "line 1: unknown step \"jump\""},
        {"too few values", "# a comment\npress Common/ILMessageBoxUI\n", "line 2: press takes 2 values"},
        {"a time that is not one", "wait soon\n", "line 1: \"soon\" is not a number of seconds"},
        {"a layer without its number", "open X top\n", "line 1: open takes window, dialog or top LAYER"},
        {"a tap without its path", "tap Hall/ILHallUI\n", "line 1: tap takes 2 values"},
        {"an open without its window", "\nopen\n", "line 2: open takes 1 to 3 values"},
        // Times and layers the run could not keep: refused before anything waits on them.
        {"an endless wait", "wait inf\n", "line 1: \"inf\" is not a number of seconds from 0 to 3600"},
        {"a wait past any run", "wait 1e300\n", "line 1: \"1e300\" is not a number of seconds"},
        {"the largest double", "wait 1e308\n", "line 1: \"1e308\" is not a number of seconds"},
        {"a window waited on for ages", "wait-window X 1e18\n",
         "line 1: \"1e18\" is not a number of seconds"},
        {"a layer past any order", "open X top 2147483647\n",
         "line 1: open ... top takes a LAYER from 0 to 10000"},
        {"a focus that is neither", "focus maybe\n", "line 1: focus takes on or off, not \"maybe\""},
        {"a drag without its reach", "drag Hall/ILHallUI root/x 3\n", "line 1: drag takes 4 values"},
        {"a drag by a fraction", "drag Hall/ILHallUI root/x 1.5 0\n",
         "line 1: drag takes DX and DY as whole numbers of pixels from -8192 to 8192, not \"1.5\""},
        {"a drag past any screen", "drag Hall/ILHallUI root/x 0 99999\n", "not \"99999\""},
        // Waits alone past --max-seconds: the run could only end by running out of time.
        {"waits past the run's time", "wait 300\nwait 200\n# and then\nwait 150\n",
         "line 4: the waits add up to 650 s by here, past --max-seconds 600"},
        {"a page's name left unquoted at its end",
         "press Shop/ILShopUI root/fparent/\"Shop/ILDailyShopUI/x\n",
         "line 1: the path root/fparent/\"Shop/ILDailyShopUI/x leaves a quote open"},
    };
    for (const Case& c : cases)
    {
        WriteText(folder.Root() / "bad.run", c.script);
        const auto run = Drakmoor({"run", "--data", Data(), "--script", (folder.Root() / "bad.run").string()},
                                  folder.Root());
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": " << run.err;
    }
    // A plain file in the place of the picture folder is refused like a bad script, with 2 and a
    // message naming the flag.
    WriteText(folder.Root() / "file", "x");
    const auto picture =
        Drakmoor({"run", "--data", Data(), "--png", (folder.Root() / "file").string()}, folder.Root());
    EXPECT_EQ(picture.exitCode, 2);
    EXPECT_NE(picture.err.find("--png"), std::string::npos) << picture.err;
}

}  // namespace
