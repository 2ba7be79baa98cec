#include "app/shell/HotfixCheckerProcessor.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/GlobleDefine.h"

#include "assets/loader/Assets.h"
#include "assets/lookup/ResUtil.h"

#include "ui/system/HotfixLoadingUI.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "app/shell/GameManager.h"
#include "app/shell/LoginProcessor.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/StartupPlatform.h"
#include "app/shell/StartupTasks.h"

#include <locale>

using Quillmere::Define::GlobleDefine;
using Quillmere::UI::HotfixLoadingUI;

namespace
{

using dm::engine::loop::Routine;

void Start(Routine routine)
{
    if (auto* runner = Quillmere::Core::SceneWorld::Coroutines())
    {
        runner->Start(std::move(routine));
    }
}

const ShellServices* Services()
{
    auto* gm = GameManager::Live();
    return gm != nullptr ? &gm->Services() : nullptr;
}

dm::engine::platform::Reachability Reach()
{
    const auto* s = Services();
    return s != nullptr ? s->platform->device.InternetReachability()
                        : dm::engine::platform::Reachability::NotReachable;
}

// A manifest fetch that stays silent past the time-out counts as failed. An answer that came in time
// moved `current` on, so this one then does nothing.
Routine VersionTimeout(std::uint64_t attempt, double seconds, std::uint64_t* current)
{
    co_await dm::engine::loop::WaitRealSeconds(seconds);
    if (*current == attempt)
    {
        ++*current;
        HotfixCheckerProcessor::CheckFailed("no answer within " + std::to_string(static_cast<int>(seconds)) +
                                            " s");
    }
}

std::string ContentVersion()
{
    return Resvault::Assets::currentVersions ? Resvault::Assets::currentVersions->ver : std::string("(none)");
}

void Report(const std::string& line)
{
    BDebug::Log("update: " + line);
    if (HotfixCheckerProcessor::reporter)
    {
        HotfixCheckerProcessor::reporter(line);
    }
}

Routine DownloadComplete()
{
    if (auto* ui = HotfixCheckerProcessor::hotfixLoadingUI())
    {
        ui->SetTip(GlobleDefine::GetCurrentLanString(6));
        ui->SetProgressTip("");
    }
    co_await dm::engine::loop::WaitSeconds(0.01);
    if (auto* ui = HotfixCheckerProcessor::hotfixLoadingUI())
    {
        ui->SetTip(GlobleDefine::GetCurrentLanString(7));
    }
    co_await dm::engine::loop::WaitSeconds(0.01);
    HotfixCheckerProcessor::HotDownloadCompleted();
}

}  // namespace

HotfixLoadingUI* HotfixCheckerProcessor::hotfixLoadingUI()
{
    auto window = window_.lock();
    return window ? dynamic_cast<HotfixLoadingUI*>(window->SWin.get()) : nullptr;
}

int HotfixCheckerProcessor::PromptMegabytes(std::int64_t bytes)
{
    const std::int64_t mb = bytes / (1024 * 1024);
    return mb < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(mb, 2147483647));
}

void HotfixCheckerProcessor::Init()
{
    StartLoading();
}

void HotfixCheckerProcessor::StartLoading(std::function<void()> opened)
{
    Quillmere::UI::WindowManager::OpenWindowFromRes(
        std::string(HotfixLoadingUI::UINAME),
        [opened = std::move(opened)](Quillmere::UI::BaseWindow& win)
        {
            if (dynamic_cast<HotfixLoadingUI*>(win.SWin.get()))
            {
                window_ = win.weak_from_this();
                if (opened)
                {
                    opened();
                }
            }
        });
}

void HotfixCheckerProcessor::CheckHotfix()
{
    const std::uint64_t attempt = ++attempt_;
    if (!Quillmere::Config::PChannelConfig::isOpenHotfix)
    {
        Report("not asked for by the channel configuration; content version " + ContentVersion());
        HotDownloadCompleted();
        return;
    }
    if (Reach() == dm::engine::platform::Reachability::NotReachable)
    {
        CheckFailed("no network");
        return;
    }
    const auto* s = Services();
    Start(VersionTimeout(attempt, s != nullptr ? s->timeouts.versionCheck : 30.0, &attempt_));
    Resvault::AssetsUpdate::DownloadVersions(
        [attempt](const std::string& error, Resvault::AssetsVersionStatus status)
        { OnVersions(attempt, error, status); });
}

void HotfixCheckerProcessor::OnVersions(std::uint64_t attempt, const std::string& error,
                                        Resvault::AssetsVersionStatus status)
{
    if (attempt != attempt_)
    {
        return;
    }
    ++attempt_;  // the time-out of this attempt no longer applies
    if (!error.empty())
    {
        CheckFailed(error);
        return;
    }
    const char* name = status == Resvault::AssetsVersionStatus::NewPackage  ? "NewPackage"
                       : status == Resvault::AssetsVersionStatus::NewHotfix ? "NewHotfix"
                                                                            : "None";
    BDebug::Log(std::string("AssetsVersionStatus:") + name);
    switch (status)
    {
        case Resvault::AssetsVersionStatus::NewPackage:
            dm::app::StartupFailure::Notify("update", GlobleDefine::GetCurrentLanString(10));
            if (auto* ui = hotfixLoadingUI())
            {
                ui->ShowNewPackageTip(&ClickNewPackageHandler, {});
            }
            return;
        case Resvault::AssetsVersionStatus::NewHotfix:
            DownLoadVersionsSucc();
            return;
        case Resvault::AssetsVersionStatus::None:
            Report("nothing to download; content version " + ContentVersion() + " is current");
            HotDownloadCompleted();
            return;
    }
}

void HotfixCheckerProcessor::CheckFailed(const std::string& why)
{
    // Content that is whole and the publisher's starts without the check: refusing it would only lock
    // a player out while the server is away. Without such content the board asks for a retry.
    if (const auto missing = Resvault::AssetsUpdate::MissingBundles(); missing.empty())
    {
        BDebug::LogError("content update: " + why);
        Report("the check failed (" + why + "); starting with the installed content version " +
               ContentVersion());
        HotDownloadCompleted();
        return;
    }
    ShowResourceError(why);
}

void HotfixCheckerProcessor::ShowResourceError(std::string why)
{
    BDebug::LogError("content update: " + why);
    dm::app::StartupFailure::Notify("update", GlobleDefine::GetCurrentLanString(1) + " (" + why + ")");
    if (auto* ui = hotfixLoadingUI())
    {
        ui->ShowResourceError(&LoadVersionsError, {});
        return;
    }
    // Without the loading window its board cannot show: the blocking board instead, never a silent stop.
    dm::app::StartupFailure::Show("update", GlobleDefine::GetCurrentLanString(1) + " (" + why + ")",
                                  &CheckHotfix);
}

void HotfixCheckerProcessor::LoadVersionsError()
{
    CheckHotfix();
}

void HotfixCheckerProcessor::ClickNewPackageHandler()
{
    const auto* s = Services();
    if (s != nullptr && s->startupPlatform != nullptr)
    {
        s->startupPlatform->OpenStorePage(Quillmere::Config::PChannelConfig::pchannelId);
    }
}

void HotfixCheckerProcessor::DownLoadVersionsSucc()
{
    std::shared_ptr<Resvault::Downloader> made;
    Resvault::AssetsUpdate::DownloadAll(made);
    downloader = made;
    if (!downloader)
    {
        // Every bundle is in place already (downloads found whole in the cache were installed): the
        // version is installed as much as after a download.
        Resvault::AssetsUpdate::SaveCurrentVesions();
        Report("nothing to download; content version " + ContentVersion() + " is installed");
        HotDownloadCompleted();
        return;
    }
    if (downloader->size <= 0)
    {
        StartDownloadDo();  // nothing to fetch, but files to check and put in place
        return;
    }
    BDebug::Log("Need Download Size:" + std::to_string(downloader->size));
    switch (Reach())
    {
        case dm::engine::platform::Reachability::ViaLocalAreaNetwork:
            StartDownloadDo();
            return;
        case dm::engine::platform::Reachability::ViaCarrierDataNetwork:
        {
            const int mb = PromptMegabytes(downloader->size);
            dm::app::StartupFailure::Notify("download prompt",
                                            GlobleDefine::GetCurrentLanString(3) + std::to_string(mb) + "MB");
            // The download waits for the player's answer, on the loading window, which opens for it
            // when another window shows.
            auto ask = [mb]
            {
                if (auto* ui = hotfixLoadingUI())
                {
                    ui->ShowResourceNeedDownload(&SureDownload, &CancelDownload, mb);
                }
            };
            if (hotfixLoadingUI() != nullptr)
            {
                ask();
            }
            else
            {
                StartLoading(std::move(ask));
            }
            return;
        }
        case dm::engine::platform::Reachability::NotReachable:
            CheckFailed("no network");
            return;
    }
}

void HotfixCheckerProcessor::SureDownload()
{
    StartDownloadDo();
}

void HotfixCheckerProcessor::CancelDownload()
{
    GameManager::QuitApplication();
}

void HotfixCheckerProcessor::StartDownloadDo()
{
    if (auto* ui = hotfixLoadingUI())
    {
        ui->SetTip(GlobleDefine::GetCurrentLanString(12));
    }
    if (!downloader)
    {
        HotDownloadCompleted();
        return;
    }
    downloader->onUpdate = &OnDownloadUpdate;
    downloader->onFinished = &OnDownloadFinished;
    // The downloader has gone back to the content that was whole by then.
    downloader->onFailed = [](const std::string& error) { CheckFailed(error); };
    downloader->Start();
}

void HotfixCheckerProcessor::OnDownloadUpdate(std::int64_t position, std::int64_t size, double speed)
{
    if (auto* ui = hotfixLoadingUI())
    {
        ui->SetProgress(
            size > 0 ? static_cast<float>(static_cast<double>(position) / static_cast<double>(size)) : 0.0f);
        ui->SetProgressTip(ProgressLine(position, size, speed));
    }
}

std::string HotfixCheckerProcessor::ProgressLine(std::int64_t position, std::int64_t size, double speed)
{
    return Resvault::Downloader::GetDisplaySize(position) + "/" + Resvault::Downloader::GetDisplaySize(size) +
           "    " + Resvault::Downloader::GetDisplaySpeed(speed);
}

void HotfixCheckerProcessor::OnDownloadFinished()
{
    Resvault::AssetsUpdate::SaveCurrentVesions();
    if (downloader)
    {
        std::int64_t bytes = 0;
        std::string names;
        for (const auto& d : downloader->downloads())
        {
            bytes += d->len;
            names += (names.empty() ? "" : ", ") + d->filename.filename().string();
        }
        Report("downloaded " + std::to_string(downloader->downloads().size()) + " bundle(s), " +
               Resvault::Downloader::GetDisplaySize(bytes) + " (" + names + "); content version " +
               ContentVersion() + " is installed");
    }
    Start(DownloadComplete());
}

void HotfixCheckerProcessor::HotDownloadCompleted()
{
    Quillmere::Core::EventsManager::Publish(
        Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
        std::any(std::string(Quillmere::Define::ModuleEventDefine::APP_PRELOAD)));
    if (Resvault::Assets::currentVersions)
    {
        Quillmere::Config::AppConfig::appversion = Resvault::Assets::currentVersions->ver;
    }
    if (const auto* s = Services(); s != nullptr && s->reloadTerms)
    {
        s->reloadTerms();
    }
    ResUtil::Init();
    dm::app::StartupTasks::RunSecondPipeline(&DoTaskPiplineComplete);
}

void HotfixCheckerProcessor::DoTaskPiplineComplete()
{
    End();
    std::locale::global(std::locale::classic());
    SettingsSystem::instance().RecommendSetting();
    LoginProcessor::Start();
}

void HotfixCheckerProcessor::EndLoading()
{
    window_.reset();
    Quillmere::UI::WindowManager::CloseWindow(std::string(HotfixLoadingUI::UINAME),
                                              Quillmere::UI::WindowType::Window, true);
}

void HotfixCheckerProcessor::End()
{
    downloader.reset();
    window_.reset();
}

void HotfixCheckerProcessor::Reset()
{
    End();
    attempt_ = 0;
    reporter = nullptr;
}
