#pragma once

#include "assets/loader/Assets.h"
#include "assets/update/Download.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Resvault
{

/// A list of downloads, at most `maxDownloads` at a time, with progress and speed once per `sampleTime`.
/// A file that fails is fetched again (a cut transfer continues from its temporary file, a file whose
/// content is wrong starts over) at most `maxRetries` times with a growing pause; past that the
/// downloader stops and reports through `onFailed`. Main thread only; ticked by the loader.
class Downloader final : public IDownloaderTask
{
public:
    std::int32_t maxDownloads = 3;
    std::function<void(std::int64_t position, std::int64_t size, double speed)> onUpdate;
    std::function<void()> onFinished;
    /// Called once when a file cannot be had; the downloader is then done.
    std::function<void(const std::string& error)> onFailed;
    /// Run just before onFailed; the content update uses it to go back to the content that was whole.
    std::function<void(const std::string& error)> beforeFailed;
    /// Retries of one file after its first failure.
    std::int32_t maxRetries = 3;
    /// Seconds before the first retry; doubled for each further one.
    double retryDelay = 1.0;
    /// Seconds a running transfer may go without receiving anything before it counts as failed.
    double stallTimeout = 30.0;
    double sampleTime = 1.0;

    bool isDone = false;
    bool failed = false;
    std::string error;
    std::int64_t size = 0;
    std::int64_t position = 0;
    double speed = 0.0;

    const std::vector<std::shared_ptr<Download>>& downloads() const { return _downloads; }

    void AddDownload(const std::string& url, const std::filesystem::path& filename, const std::string& hash,
                     std::int64_t len, const std::string& sha256 = {}, bool code = false);
    void Start();
    void Update() override;
    bool IsDone() const override { return isDone || failed; }
    void Pause() override;
    void UnPause() override;
    void Clear();
    void Finish();
    std::int64_t GetDownloadSize() const;
    bool paused() const { return _paused; }

    static std::string GetDisplaySpeed(double bytesPerSecond);
    static std::string GetDisplaySize(std::int64_t bytes);

private:
    struct Waiting
    {
        std::shared_ptr<Download> download;
        double notBefore;  // game-clock seconds
    };
    void Fail(const std::shared_ptr<Download>& download);
    void Again(const std::shared_ptr<Download>& download, bool resume);

    std::vector<std::shared_ptr<Download>> _downloads;
    std::vector<std::shared_ptr<Download>> _prepared;
    std::vector<std::shared_ptr<Download>> _progressing;
    std::vector<Waiting> _retrying;
    std::map<Download*, std::int32_t> _retries;
    std::int32_t _index = 0;
    double _startTime = 0.0;
    double _lastTime = 0.0;
    std::int64_t _lastSize = 0;
    bool _paused = false;
    bool _started = false;
};

}  // namespace Resvault
