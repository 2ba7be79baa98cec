#include "tests/lobby/support/LobbyHarness.h"

#include "engine/platform/AudioSink.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include "core/pools/ResourceGCManager.h"
#include "core/storage/UtilFiles.h"
#include "core/util/UtilText.h"

#include "tables/blob/TableMgr.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"

#include "ui/windows/BaseWindow.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/tool/ILMaybeLootMgr.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/base/window/ILLoadingMaskUI.h"
#include "lobby/base/window/ILLoadingUI.h"
#include "lobby/base/window/LoadingManager.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/start/LobbyClasses.h"
#include "tests/lobby/support/EmptyModelReads.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <stdexcept>

namespace dm::tests
{

struct LobbyHarness::Audio
{
    engine::platform::RecordingAudioSink sink;
};

LobbyHarness::LobbyHarness(std::filesystem::path content)
    : WindowHarness(1920, 1080, std::move(content)), audio_(std::make_unique<Audio>())
{
    const auto blob = Util::ReadBinaryFile(DM_BUILD_CONTENT_DIR "/Cfgs/total");
    if (!blob || !TableMgr::LoadTable(*blob).ok() || !ILConstCfg::Init().ok())
    {
        throw std::runtime_error("the sample lobby tables do not load");
    }
    dm::lobby::DefineLobbyClasses(Domain());
    Util::SetTermLookup(
        [this](std::string_view term) -> std::optional<std::string>
        {
            std::string text = Terms().Translate(term);
            return text == term ? std::nullopt : std::optional<std::string>(std::move(text));
        });
    // Sounds are served by name like the panels, so the audio manager finds every clip.
    auto panels = Resvault::Assets::assetLoader;
    Resvault::Assets::assetLoader = [panels](const std::string& path,
                                             Resvault::AssetType type) -> std::shared_ptr<Resvault::Asset>
    {
        if (type == Resvault::AssetType::AudioClip)
        {
            return std::make_shared<Resvault::AudioClipAsset>(
                Resvault::AssetType::AudioClip, path, std::make_shared<std::vector<std::uint8_t>>(4, 0), 0,
                4);
        }
        return panels ? panels(path, type) : nullptr;
    };
    Quillmere::Define::PathDefine::AudioPathHandler = [](std::string_view name)
    { return std::string(name) + ".ogg"; };
    AudioMgr::instance()->SetSink(&audio_->sink);
    BindEmptyModelReads();
}

LobbyHarness::~LobbyHarness()
{
    AudioMgr::instance()->SetSink(nullptr);
    Quillmere::Core::ResourceGCManager::ClearAllModules();
    Quillmere::Core::ILSoundMgr::Dispose();
    Quillmere::Core::ConditionMgr::Destroy();
    Quillmere::Core::LocationToMgr::Destroy();
    Quillmere::Core::ConditionFacts::Clear();
    Quillmere::Core::ILMaybeLootMgr::Reset();
    Quillmere::Define::ILGlobleDefine::Reset();
    Quillmere::Define::PathDefine::ClearHandlers();
    Quillmere::UI::ILLoadingUI::TIPCODE.clear();
    Quillmere::UI::LoadingManager::setInstance(nullptr);
    Quillmere::UI::ILLoadingMaskUI::ForceClose();
    Quillmere::UI::ILHallSystem::setHallUI(nullptr);
    dm::tests::ResetLobbySingletons();
    UnbindEmptyModelReads();
    Util::SetTermLookup(nullptr);
}

std::vector<std::string> LobbyHarness::Alerts()
{
    std::vector<std::string> texts;
    if (auto* alert = Driver().FindShown("Common/AlertUI"); alert != nullptr && alert->windowRoot)
    {
        for (const auto* text :
             alert->windowRoot->GetGameObject().GetComponentsInChildren<engine::ui::Text>())
        {
            if (!text->text.empty())
            {
                texts.push_back(text->text);
            }
        }
    }
    return texts;
}

std::vector<std::string> LobbyHarness::Sounds() const
{
    std::vector<std::string> heard;
    for (const auto& call : audio_->sink.Calls())
    {
        if (call.op == engine::platform::RecordingAudioSink::Op::PlaySound)
        {
            heard.push_back("sound " + call.name);
        }
        else if (call.op == engine::platform::RecordingAudioSink::Op::PlayMusic)
        {
            heard.push_back("music " + call.name);
        }
    }
    return heard;
}

}  // namespace dm::tests
