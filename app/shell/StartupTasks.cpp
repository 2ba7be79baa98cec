#include "app/shell/StartupTasks.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"

#include "tables/blob/TableMgr.h"
#include "tables/core/CoreBlob.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/ResUtil.h"
#include "assets/update/AssetsInitializer.h"
#include "net/probe/BattleServerPingManager.h"
#include "net/transports/NetworkTransports.h"

#include "app/config/PChannelConfig.h"
#include "app/host/HotvmMgr.h"
#include "app/host/ModuleLoader.h"
#include "app/shell/GameManager.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/StartupPlatform.h"

namespace Quillmere::Core
{

namespace
{

using dm::engine::loop::Routine;

std::unique_ptr<TaskPipline>& First()
{
    static std::unique_ptr<TaskPipline> pipeline;
    return pipeline;
}

std::unique_ptr<TaskPipline>& Second()
{
    static std::unique_ptr<TaskPipline> pipeline;
    return pipeline;
}

const ShellServices* Services()
{
    auto* gm = GameManager::Live();
    return gm != nullptr ? &gm->Services() : nullptr;
}

Quillmere::Platform::StartupPlatform* Platform()
{
    const auto* s = Services();
    return s != nullptr ? s->startupPlatform : nullptr;
}

std::vector<std::uint8_t> Bytes(const Resvault::TextAsset& asset)
{
    return {asset.bytes().begin(), asset.bytes().end()};
}

// Waits for the content loader; a failed start or a loader that stays silent asks the player.
Routine WaitForAssets(std::shared_ptr<GameTask> task, double timeout)
{
    const double until = TimeUtility::RealtimeSeconds() + timeout;
    for (;;)
    {
        auto* initializer = GameManager::assetsInitializer.Get();
        if (initializer != nullptr && initializer->IsDone())
        {
            task->InitGame();
            co_return;
        }
        const bool failed = initializer == nullptr || initializer->IsFailed();
        if (failed || TimeUtility::RealtimeSeconds() >= until)
        {
            const std::string why = initializer == nullptr ? "there is no content loader in the scene"
                                    : failed               ? initializer->Error()
                                                           : "the content was not ready within " +
                                                   std::to_string(static_cast<int>(timeout)) + " s";
            dm::app::StartupFailure::Show("content", "The game content cannot be read: " + why,
                                          [task, timeout]
                                          {
                                              if (auto* runner = SceneWorld::Coroutines())
                                              {
                                                  runner->Start(WaitForAssets(task, timeout));
                                              }
                                          });
            co_return;
        }
        co_await dm::engine::loop::WaitFrame();
    }
}

}  // namespace

void PlatformTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    auto* platform = Platform();
    if (platform == nullptr)
    {
        CompleteTask();
        return;
    }
    platform->InitPlatform(Quillmere::Config::PChannelConfig::pchannelId);
    auto self = std::static_pointer_cast<PlatformTask>(shared_from_this());
    platform->RequestAuthority([self] { self->RequestAuthorityComplete(); });
}

void PlatformTask::RequestAuthorityComplete()
{
    auto self = std::static_pointer_cast<PlatformTask>(shared_from_this());
    if (auto* platform = Platform())
    {
        platform->InitDeviceInfo([self] { self->DeviceInfoManagerInitComplete(); });
        return;
    }
    DeviceInfoManagerInitComplete();
}

void PlatformTask::DeviceInfoManagerInitComplete()
{
    CompleteTask();
}

void GameTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    const auto* services = Services();
    const double timeout = services != nullptr ? services->timeouts.assets : StartupTimeouts{}.assets;
    auto self = std::static_pointer_cast<GameTask>(shared_from_this());
    if (auto* runner = SceneWorld::Coroutines())
    {
        runner->Start(WaitForAssets(self, timeout));
    }
}

void GameTask::InitGame()
{
    const auto* services = Services();
    if (services != nullptr && services->connections != nullptr)
    {
        Drakmoor2::Network::NetworkSettings settings;
        settings.loadPublicKey = []() -> std::optional<std::string>
        {
            auto key = ResUtil::Load<Resvault::TextAsset>("public");
            return key ? std::optional<std::string>(std::string(key->text())) : std::nullopt;
        };
        Drakmoor2::Network::NetworkTransports::Initialize(*services->connections, settings);
    }
    Drakmoor2::Network::BattleServerPingManager::CreateInstance();
    CompleteTask();
}

void PatchFixTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    // A content without a patch is the usual case, not a failed load.
    const bool shipped =
        !Resvault::Assets::GetSearchPath(ResUtil::ResPath<Resvault::TextAsset>(kPatchAsset)).second.empty();
    auto patch = shipped ? ResUtil::Load<Resvault::TextAsset>(kPatchAsset) : nullptr;
    if (!patch)
    {
        BDebug::Log("no core patch in the content");
        InitRuntimeComplete();
        return;
    }
    std::string error;
    const auto verified =
        dm::app::host::ModuleLoader::Verify(patch->bytes(), dm::app::host::ModuleKind::Patch, error);
    if (!verified)
    {
        BDebug::LogError("LoadPatchFix: the core patch is not used: " + error);
        InitRuntimeComplete();
        return;
    }
    dm::app::PatchRuntime::loadedBytes = verified->payload.size();
    dm::app::PatchRuntime::loaded = true;
    BDebug::Log("LoadPatchFix-Len:" + std::to_string(patch->bytes().size()));
    InitRuntimeComplete();
}

void PatchFixTask::InitRuntimeComplete()
{
    InitPatchFixTesting();
    CompleteTask();
}

void PatchFixTask::InitPatchFixTesting()
{
    BDebug::Log("InitPatchFixTesting...");
}

void LoadCfgTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    std::string failure;
    auto total = ResUtil::Load<Resvault::TextAsset>("Cfgs/total");
    auto totalm = ResUtil::Load<Resvault::TextAsset>("Cfgs/totalm");
    if (!total || !totalm)
    {
        failure =
            std::string("\"") + (!total ? "Cfgs/total" : "Cfgs/totalm") + "\" is missing from the content";
    }
    else if (const auto lobby = TableMgr::LoadTable(Bytes(*total)); !lobby.ok())
    {
        failure = "\"Cfgs/total\": " + lobby.error->Describe();
    }
    else if (const auto core = dm::tables::LoadCoreBlob(Bytes(*totalm)); !core.ok())
    {
        failure = "\"Cfgs/totalm\": " + core.error->Describe();
    }
    if (!failure.empty())
    {
        auto self = std::static_pointer_cast<LoadCfgTask>(shared_from_this());
        auto* owner = _pipline;
        dm::app::StartupFailure::Show("tables", "The game configuration is damaged: " + failure,
                                      [self, owner] { self->DoTask(*owner); });
        return;
    }
    CompleteTask();
}

void HotFixTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    auto self = std::static_pointer_cast<HotFixTask>(shared_from_this());
    auto* owner = _pipline;
    HotvmMgr::Init([self] { self->InitRuntimeComplete(); },
                   [self, owner](const std::string& reason)
                   {
                       dm::app::StartupFailure::Show("lobby module", "The lobby cannot start: " + reason,
                                                     [self, owner] { self->DoTask(*owner); });
                   });
}

void HotFixTask::InitRuntimeComplete()
{
    CompleteTask();
}

void PreLoadResTask::DoTask(TaskPipline& pipline)
{
    AbTask::DoTask(pipline);
    PreLoadShaders();
    CompelteLoad();
}

void PreLoadResTask::PreLoadShaders()
{
    // The software renderer compiles nothing; the collection is only looked for.
    if (!Resvault::Assets::FindAssetRequest(std::string(kShaderVariants)))
    {
        BDebug::Log("no shader variants to warm up");
    }
}

void PreLoadResTask::CompelteLoad()
{
    CompleteTask();
}

}  // namespace Quillmere::Core

namespace dm::app
{

void StartupTasks::RunFirstPipeline(std::function<void()> complete)
{
    using namespace Quillmere::Core;
    auto& pipeline = First();
    pipeline = std::make_unique<TaskPipline>(Action::From(&pipeline, std::move(complete)));
    pipeline->AddTask(std::make_shared<PlatformTask>());
    pipeline->AddTask(std::make_shared<GameTask>());
    pipeline->DoPipline();
}

void StartupTasks::RunSecondPipeline(std::function<void()> complete)
{
    using namespace Quillmere::Core;
    auto& pipeline = Second();
    pipeline = std::make_unique<TaskPipline>(Action::From(&pipeline, std::move(complete)));
    pipeline->AddTask(std::make_shared<PatchFixTask>());
    pipeline->AddTask(std::make_shared<LoadCfgTask>());
    pipeline->AddTask(std::make_shared<HotFixTask>());
    pipeline->AddTask(std::make_shared<PreLoadResTask>());
    pipeline->DoPipline();
}

void StartupTasks::Reset()
{
    using namespace Quillmere::Core;
    First().reset();
    Second().reset();
    PatchRuntime::loadedBytes = 0;
    PatchRuntime::loaded = false;
}

}  // namespace dm::app
