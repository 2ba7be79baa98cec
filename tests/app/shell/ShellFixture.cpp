#include "tests/app/shell/ShellFixture.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "app/content/ContentPack.h"
#include "app/shell/GameManager.h"
#include "app/shell/StartupErrorUI.h"

#include "tests/app/host/SignedModule.h"
#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dm::tests
{

void RecordingPlatform::InitChannel()
{
    if (channelAnswer)
    {
        Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELINITRESULT,
                                                std::any(*channelAnswer));
    }
}

std::string ShellFixture::DefaultConfig()
{
    return R"({"pchannelId": 1, "publanguage": 10, "isOpenHotfix": false, "login_host": "127.0.0.1:8609"})";
}

void ShellFixture::SetUp()
{
    logs.SilenceAll();
    platform.journal = &journal;
    unsetenv("DM_TEST_MODULE_REFUSE");
    // The built-in resources of the sample content, and one more screen for the window tests.
    std::filesystem::copy(std::filesystem::path(DM_SOURCE_DIR) / "content" / "ui", folder.Root() / "ui",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(folder.Root() / "ui" / "Common" / "MessageBoxUI.json",
                               folder.Root() / "ui" / "Prefabs" / "FocusProbe.json");
    WriteFile(folder.Root() / "hvmhf", SignedTestModule(PublisherKey()));
}

void ShellFixture::Pack(const std::string& gameconfig)
{
    WriteFile(folder.Root() / "gameconfig.json", gameconfig);
    app::ContentPackDef def;
    def.out = Packaged();
    def.tables = tablesFolder;
    def.ui = folder.Root() / "ui";
    def.module = folder.Root() / "hvmhf";
    def.gameconfig = folder.Root() / "gameconfig.json";
    def.key = PublisherKey();
    const auto packed = app::PackContent(def);
    ASSERT_TRUE(packed.ok()) << packed.error;
}

void ShellFixture::Wake()
{
    app::ClientHostDef hostDef;
    hostDef.packaged = Packaged();
    hostDef.persistent = folder.Root() / "data";
    hostDef.platform = &platform;
    host = std::make_unique<app::ClientHost>(hostDef);
    GameManager::SetStageObserver([this](const std::optional<std::string>& stage)
                                  { stages.push_back(stage.value_or("(none)")); });
    host->Start();
}

bool ShellFixture::RunUntil(const std::function<bool()>& done, double seconds)
{
    const double until = host->Now() + seconds;
    while (!done())
    {
        if (host->Now() >= until)
        {
            return false;
        }
        host->Frame();
    }
    return true;
}

std::optional<std::string> ShellFixture::Board()
{
    return host->Driver().ReadLabel(std::string(Quillmere::UI::StartupErrorUI::UINAME), "tipdesp");
}

bool ShellFixture::PressBoard(const std::string& button)
{
    return host->Driver().PressButton(std::string(Quillmere::UI::StartupErrorUI::UINAME), "btng/" + button) ==
           Quillmere::UI::ScriptedUiDriver::Press::Pressed;
}

bool ShellFixture::ReachedLogin() const
{
    return !stages.empty() && stages.back() == "AppLogin";
}

void ShellFixture::TearDown()
{
    host.reset();
    unsetenv("DM_TEST_MODULE_REFUSE");
}

}  // namespace dm::tests
