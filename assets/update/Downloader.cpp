/*
 * Runs a list of downloads to the end. AddDownload fills _downloads, Start copies it to _prepared,
 * and from then on each tick of Update moves entries between three lists: from _prepared to
 * _progressing when a slot is free, from _progressing to _retrying after a failure, and back once
 * the wait is over. _index counts the files put in place; when it equals the size of _downloads
 * the run is done. A file that uses up its retries ends the whole run through Fail.
 */
#include "assets/update/Downloader.h"

#include "engine/platform/LogConsole.h"

#include "core/time/TimeUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Resvault
{

namespace
{

dm::engine::platform::LogConsole& Console()
{
    return dm::engine::platform::LogConsole::Global();
}

double Now()
{
    return TimeUtility::RealtimeSeconds();
}

std::string Fixed2(double value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, unit);
    return text;
}

}  // namespace

void Downloader::AddDownload(const std::string& url, const std::filesystem::path& filename,
                             const std::string& hash, std::int64_t len, const std::string& sha256, bool code)
{
    auto d = std::make_shared<Download>();
    d->url = url;
    d->filename = filename;
    d->hash = hash;
    d->len = len;
    d->sha256 = sha256;
    d->code = code;
    _downloads.push_back(d);
    std::int64_t already = 0;
    std::error_code ec;
    if (const auto temp = d->tempPath(); !temp.empty() && std::filesystem::exists(temp, ec))
    {
        already = static_cast<std::int64_t>(std::filesystem::file_size(temp, ec));
    }
    // Only the missing bytes count: a file of 1000 with 400 already on disk adds 600 to `size`.
    size += len - already;
}

void Downloader::Start()
{
    _lastSize = 0;
    _index = 0;
    _startTime = Now();
    _lastTime = 0.0;
    isDone = false;
    failed = false;
    _started = true;
    _prepared = _downloads;
}

void Downloader::Again(const std::shared_ptr<Download>& download, bool resume)
{
    // With maxRetries 3 and retryDelay 1 the waits are 1, 2 and 4 seconds, and the fourth failure
    // goes to Fail. The raw pointer is a valid key because _downloads keeps the object alive until
    // Clear drops both.
    const std::int32_t tries = ++_retries[download.get()];
    if (tries > maxRetries)
    {
        // What failed its check is not kept: a whole file left in the cache would count as fetched.
        download->Cancel(resume);
        Fail(download);
        return;
    }
    download->Cancel(resume);
    std::erase(_progressing, download);
    _retrying.push_back({download, Now() + retryDelay * std::pow(2.0, tries - 1)});
}

void Downloader::Fail(const std::shared_ptr<Download>& download)
{
    error = download->error.empty() ? "cannot download " + download->url : download->error;
    Console().LogError("Download failed after " + std::to_string(maxRetries) + " retries: " + error);
    // The failed download is still in this list, but Again has already cancelled it, and a
    // temporary file deleted there stays deleted. Both lists are emptied and `failed` is set
    // before the callbacks run.
    for (auto& running : _progressing)
    {
        running->Cancel(true);  // what arrived stays for the next attempt
    }
    _progressing.clear();
    _retrying.clear();
    failed = true;
    if (beforeFailed)
    {
        beforeFailed(error);
    }
    if (onFailed)
    {
        onFailed(error);
    }
}

void Downloader::Update()
{
    if (_paused || isDone || failed || !_started)
    {
        return;
    }
    const double now = Now();
    for (std::size_t i = 0; i < _retrying.size();)
    {
        if (_retrying[i].notBefore > now)
        {
            ++i;
            continue;
        }
        auto d = _retrying[i].download;
        _retrying.erase(_retrying.begin() + static_cast<std::ptrdiff_t>(i));
        d->Start();
        Console().Log("Retry Download：" + d->url);
        _progressing.push_back(d);
    }
    // Waiting retries hold their slot: with maxDownloads 3, two running and one waiting leave no
    // room for a new file.
    while (static_cast<std::int32_t>(_progressing.size() + _retrying.size()) < maxDownloads &&
           !_prepared.empty())
    {
        auto d = _prepared.front();
        _prepared.erase(_prepared.begin());
        d->Start();
        Console().Log("Start Download:" + d->url);
        _progressing.push_back(d);
    }
    // A download can be finished straight after Start, when its file was whole or could not be
    // opened, and is then handled in the same tick.
    for (std::size_t i = 0; i < _progressing.size() && !failed;)
    {
        auto d = _progressing[i];
        if (!d->isFinished)
        {
            if (now - d->lastActivity > stallTimeout)
            {
                d->error = "Error downloading [" + d->url + "]: nothing arrived for " +
                           std::to_string(static_cast<int>(stallTimeout)) + " s";
                Console().LogError("Download Error:" + d->url + ", " + d->error);
                // Again takes the download out of _progressing, or Fail empties the list, so `i`
                // must not be advanced.
                Again(d, true);
                continue;
            }
            ++i;
            continue;
        }
        d->Finish();
        const bool valid = d->IsValid();
        if (valid && d->Copy())
        {
            _progressing.erase(_progressing.begin() + static_cast<std::ptrdiff_t>(i));
            ++_index;
            Console().Log("Finish Download：" + d->url);
            continue;
        }
        Console().LogError("Download Error:" + d->url + ", " + d->error);
        // A checked file that could not be put in place is kept: it is installed, not fetched, again.
        Again(d, valid || d->resumable);
    }
    if (failed)
    {
        return;
    }
    // An empty list has 0 == 0 and finishes on its first tick.
    if (!isDone && _index == static_cast<std::int32_t>(_downloads.size()))
    {
        isDone = true;
        if (onFinished)
        {
            onFinished();
        }
    }
    position = GetDownloadSize();
    const double t = now - _startTime;
    if (t - _lastTime >= sampleTime)
    {
        // Divides by the time really elapsed, not by sampleTime: 3000 more bytes after 1.5 s give
        // 2000 per second.
        speed = static_cast<double>(position - _lastSize) / (t - _lastTime);
        if (onUpdate)
        {
            onUpdate(position, size, speed);
        }
        _lastTime = t;
        _lastSize = position;
    }
}

void Downloader::Pause()
{
    if (_paused)
    {
        return;
    }
    // The downloads stay in _progressing so that UnPause can start them again from their temporary
    // files.
    for (auto& d : _progressing)
    {
        d->Cancel(true);
    }
    _paused = true;
}

void Downloader::UnPause()
{
    if (!_paused)
    {
        return;
    }
    for (auto& d : _progressing)
    {
        // Start also renews lastActivity, so the pause does not count as a stall.
        d->Start();
    }
    _paused = false;
}

void Downloader::Clear()
{
    size = 0;
    position = 0;
    _lastSize = 0;
    _index = 0;
    _startTime = 0.0;
    _lastTime = 0.0;
    // Running transfers stop but their temporary files stay, so a later AddDownload counts those
    // bytes as present.
    for (auto& d : _progressing)
    {
        d->Cancel(true);
    }
    _downloads.clear();
    _prepared.clear();
    _progressing.clear();
    _retrying.clear();
    _retries.clear();
}

void Downloader::Finish()
{
    if (onFinished)
    {
        onFinished();
    }
    isDone = true;
}

std::int64_t Downloader::GetDownloadSize() const
{
    std::int64_t positions = 0;
    std::int64_t lengths = 0;
    for (const auto& d : _downloads)
    {
        positions += d->position;
        lengths += d->len;
    }
    // Takes out what was on disk beforehand: a file of 1000 that began with 400 gives 600 + 400 -
    // 1000 = 0 once started, and 600, its full share of `size`, at the end.
    return size + positions - lengths;
}

std::string Downloader::GetDisplaySpeed(double bytesPerSecond)
{
    if (bytesPerSecond >= 1048576.0)
    {
        return Fixed2(bytesPerSecond / 1048576.0, "MB/s");
    }
    if (bytesPerSecond >= 1024.0)
    {
        return Fixed2(bytesPerSecond / 1024.0, "KB/s");
    }
    return Fixed2(bytesPerSecond, "B/s");
}

// 1572864 bytes give "1.50MB", while 1535 give "1.00KB".
std::string Downloader::GetDisplaySize(std::int64_t bytes)
{
    if (bytes >= 1048576)
    {
        return Fixed2(static_cast<double>(bytes) / 1048576.0, "MB");
    }
    if (bytes >= 1024)
    {
        return Fixed2(static_cast<double>(bytes / 1024), "KB");  // whole kilobytes, so always ".00"
    }
    return Fixed2(static_cast<double>(bytes), "B");
}

}  // namespace Resvault
