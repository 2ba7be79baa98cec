#pragma once

#include "assets/update/AssetsUpdate.h"
#include "assets/update/Downloader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmere::UI
{
class BaseWindow;
class HotfixLoadingUI;
}  // namespace Quillmere::UI

/// The content update check between the road's two pipelines: current content goes straight on, a
/// newer package leaves only the store page, new content is downloaded (at once on Wi-Fi, after asking
/// on a carrier network) before the second pipeline loads it. Every wait has a time-out and a board
/// with a way back. Main thread.
class HotfixCheckerProcessor
{
public:
    HotfixCheckerProcessor() = delete;

    static inline std::shared_ptr<Resvault::Downloader> downloader;
    /// Told in one line what the update step did (a headless run prints it): what was downloaded, that
    /// nothing was, or that the check failed and the installed content starts.
    static inline std::function<void(const std::string& line)> reporter;

    /// Opens the loading window.
    static void Init();
    static void CheckHotfix();
    /// The pre-load step: "AppPreLoad", the new version, terms and atlas index, then the second pipeline.
    static void HotDownloadCompleted();
    static void DoTaskPiplineComplete();
    /// Forgets and closes the loading window (the log-in screen calls it).
    static void EndLoading();
    static void End();

    /// The open loading window, or null.
    static Quillmere::UI::HotfixLoadingUI* hotfixLoadingUI();
    /// The number of MB the download prompt shows: whole MB, at least 1.
    static int PromptMegabytes(std::int64_t bytes);
    /// The progress line: fetched size, "/", total size, four blanks, the speed.
    static std::string ProgressLine(std::int64_t position, std::int64_t size, double speed);
    /// A check or download that failed: whole content starts with it, else the resource error board.
    static void CheckFailed(const std::string& why);

    // Board buttons and downloader callbacks.
    static void LoadVersionsError();
    static void ClickNewPackageHandler();
    static void SureDownload();
    static void CancelDownload();
    static void OnDownloadUpdate(std::int64_t position, std::int64_t size, double speed);
    static void OnDownloadFinished();
    static void DownLoadVersionsSucc();

    static void Reset();

private:
    /// Opens the loading window; `opened` runs once it is open.
    static void StartLoading(std::function<void()> opened = {});
    static void StartDownloadDo();
    static void OnVersions(std::uint64_t attempt, const std::string& error,
                           Resvault::AssetsVersionStatus status);
    static void ShowResourceError(std::string why);

    static inline std::weak_ptr<Quillmere::UI::BaseWindow> window_;
    static inline std::uint64_t attempt_ = 0;  // a check answered after its time-out is ignored
};
