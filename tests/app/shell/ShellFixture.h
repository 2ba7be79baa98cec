#pragma once

#include "app/shell/ClientHost.h"
#include "app/shell/StartupPlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dm::tests
{

/// A platform layer that writes what it is asked into a journal; the channel answers at once.
class RecordingPlatform final : public Quillmere::Platform::StartupPlatform
{
public:
    void InitPlatform(int) override {}
    void RequestAuthority(std::function<void()> done) override { done(); }
    void InitDeviceInfo(std::function<void()> done) override { done(); }
    void InitChannel() override;
    void OnApplicationPause(bool paused) override { Note(paused ? "platform True" : "platform False"); }
    void OnApplicationRealPause(bool) override {}
    void ExitKillGame() override { Note("exit"); }
    std::string GetDeviceID() override { return "device-secret"; }
    void GetADID(std::function<void(const std::string&)> answer) override { answer("device-secret"); }
    void OpenStorePage(int) override {}
    void TrackDeviceActivated(bool resuming) override { Note(resuming ? "app_open resume" : "app_open"); }

    std::optional<std::string> channelAnswer = "0";  ///< none: the channel never answers
    std::vector<std::string>* journal = nullptr;

private:
    void Note(std::string what)
    {
        if (journal != nullptr)
        {
            journal->push_back(std::move(what));
        }
    }
};

/// The client on the virtual clock over a content tree packed for the test: the test module as the lobby
/// module, the content update switched off, in a fresh folder.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Packs the content with `gameconfig` as its channel configuration text.
    void Pack(const std::string& gameconfig = DefaultConfig());
    /// Wakes the client on the packed content.
    void Wake();
    void Start(const std::string& gameconfig = DefaultConfig())
    {
        Pack(gameconfig);
        Wake();
    }
    /// The text of the blocking board when one is shown.
    std::optional<std::string> Board();
    /// Presses a button of the blocking board.
    bool PressBoard(const std::string& button);
    static std::string DefaultConfig();
    /// Frames until `done` or `seconds` of virtual time passed; whether `done` came.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0);
    bool ReachedLogin() const;
    /// The stages the shell took, in order.
    const std::vector<std::string>& Stages() const { return stages; }

    std::filesystem::path Packaged() const { return folder.Root() / "package"; }
    app::ClientHost& Host() { return *host; }

    TempFolder folder{"dm_shell"};
    /// The content transport the client is given (null: a real one).
    Resvault::DownloadTransport* transport = nullptr;
    /// Seconds the version check may wait for its answer.
    double versionCheckTimeout = 30.0;
    /// Where the table blobs are packed from.
    std::filesystem::path tablesFolder = DM_BUILD_CONTENT_DIR;
    LogCapture logs;
    /// The client's own desktop platform layer in place of the recording one.
    bool desktop = false;
    RecordingPlatform platform;
    /// Every analytics call of the run, in order.
    Quillmere::Platform::RecordingAnalytics analytics;
    std::vector<std::string> journal;
    std::vector<std::string> stages;
    std::unique_ptr<app::ClientHost> host;
};

}  // namespace dm::tests
