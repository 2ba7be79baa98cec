#include "tests/app/shell/ShellFixture.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "assets/pack/ContentPacker.h"

#include "app/config/PGameConfig.h"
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
    const auto ui = folder.Root() / "source" / "ui";
    std::filesystem::create_directories(ui.parent_path());
    std::filesystem::copy(std::filesystem::path(DM_SOURCE_DIR) / "content" / "ui", ui,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(ui / "Common" / "MessageBoxUI.json", ui / "Prefabs" / "FocusProbe.json");
    WriteFile(folder.Root() / "hvmhf", SignedTestModule(PublisherKey()));
}

void ShellFixture::Pack(const std::string& gameconfig)
{
    // The window panels of the test's ui folder, the table blobs and the module, packed as the build packs
    // the sample content.
    std::vector<std::string> errors;
    auto items = assets::pack::ContentTree::Scan(folder.Root() / "source", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (const char* blob : {"total", "totalm"})
    {
        items.push_back({std::string("Assets/HotfixRes/TextAsset/Cfgs/") + blob + ".bytes",
                         Resvault::AssetType::TextAsset, ReadFile(tablesFolder / "Cfgs" / blob)});
    }
    items.push_back({"Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes", Resvault::AssetType::TextAsset,
                     ReadFile(folder.Root() / "hvmhf")});
    const auto packed = assets::pack::ContentPacker::Pack(std::move(items), Packaged() / "Bundles",
                                                          {.version = "1.0.0", .key = PublisherKey()});
    ASSERT_TRUE(packed.errors.empty()) << packed.errors.front();
    assets::pack::ContentTree::CopyBuiltinResources(folder.Root() / "source", Packaged() / "Resources",
                                                    errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const auto config = Quillmere::Config::PGameConfig::Encode(gameconfig);
    WriteFile(Packaged() / "gameconfig", config);
    WriteFile(Packaged() / "gameconfig.sig", core::Ed25519::Sign(PublisherKey(), config));
}

void ShellFixture::Wake()
{
    app::ClientHostDef hostDef;
    hostDef.packaged = Packaged();
    hostDef.persistent = folder.Root() / "data";
    hostDef.platform = desktop ? nullptr : &platform;
    hostDef.transport = transport;
    hostDef.analytics = &analytics;
    hostDef.timeouts.versionCheck = versionCheckTimeout;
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
