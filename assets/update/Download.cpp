/*
 * Fetches one file into the temporary cache, checks it and moves it to its destination. Start
 * opens the temporary file, takes its size as `position` and asks the transport for the rest;
 * OnResponse decides whether the body may be stored, OnData appends it, and OnComplete only marks
 * the end. The owner watches isFinished and then calls Finish, IsValid and Copy in that order.
 * `error` carries the reason for a failure through these steps, and the temporary file outlives
 * the object, so a later Start can continue it.
 */
#include "assets/update/Download.h"

#include "engine/platform/Preferences.h"
#include "engine/text/FileRead.h"

#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"

#include "assets/loader/Assets.h"
#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/loader/SafeNames.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/Utility.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Resvault
{

namespace
{

std::int64_t FileLength(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A file that cannot be measured counts as -1, below any length from 0 up, so IsValid sees it
    // as short.
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// The file's length was checked against the manifest's before: no more is read.
bool SignedByPublisher(const std::filesystem::path& file, std::int64_t len)
{
    // A negative length would turn into a huge size_t, so it is raised to 0 before it serves as
    // the read limit.
    const dm::engine::text::FileBytes read =
        dm::engine::text::ReadFileBytes(file, static_cast<std::size_t>(std::max<std::int64_t>(len, 0)));
    if (!read)
    {
        return false;
    }
    const std::vector<std::uint8_t>& bytes = read.bytes;
    BundleError error;
    const auto parsed = BundleFile::Parse(bytes, file.filename().string(), error);
    // The signed length and the signature are asked for only after the bundle has parsed and says
    // it is signed.
    return parsed && parsed->IsSigned() &&
           PublisherSignature::Verify(std::span(bytes).first(parsed->SignedLength()),
                                      parsed->Signature(bytes));
}

}  // namespace

Download::~Download()
{
    // Destroying the transfer aborts it, so it goes first and no more data can reach the stream
    // closed next.
    _request.reset();
    Close();
}

std::filesystem::path Download::tempPath() const
{
    // The hash text becomes part of a path only after IsCrcText accepts it; callers must test for
    // the empty path before they touch the disk.
    return SafeNames::IsCrcText(hash) ? SafeNames::Under(AssetsUpdate::temporaryCachePath, hash)
                                      : std::filesystem::path{};
}

void Download::Close()
{
    _stream.Close();
}

bool Download::OpenTemp(dm::engine::text::FileAccess access)
{
    using dm::engine::text::RegularFile;
    const std::filesystem::path temp = tempPath();
    // Only this client makes files here, so a link is no more taken than a FIFO (whose open would wait)
    // or a device (written into for ever).
    _stream = RegularFile::Open(temp, access, false);
    if (_stream || _stream.Fault() == dm::engine::text::FileFault::Missing)
    {
        return static_cast<bool>(_stream);
    }
    std::filesystem::path aside = temp;
    aside += ".corrupt";
    std::error_code ec;
    // What an earlier rename left goes first, as a folder with content at that name would block
    // the new one. `ec` is then overwritten, so only the rename decides.
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(temp, aside, ec);
    if (ec)
    {
        BDebug::LogError("Download: " + _stream.Error() + ", and it cannot be set aside: " + ec.message());
        return false;
    }
    BDebug::LogWarning("Download: " + _stream.Error() + "; set aside as " + aside.filename().string() +
                       ", the download starts from nothing");
    _stream = RegularFile::Open(temp, access, false);
    return static_cast<bool>(_stream);
}

// Failures are not returned: they set `error` and isFinished, and the owner finds them when it
// next looks.
void Download::Start()
{
    error.clear();
    isFinished = false;
    canceled = false;
    resumable = false;
    status_ = 0;
    acceptBody_ = false;
    result_ = {};
    lastActivity = TimeUtility::RealtimeSeconds();
    const std::filesystem::path temp = tempPath();
    if (temp.empty())
    {
        error = url + ": checksum text \"" + hash + "\" cannot name a file";
        isFinished = true;
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(temp.parent_path(), ec);
    Close();
    if (!OpenTemp(dm::engine::text::FileAccess::Append))
    {
        error = _stream.Error() + " (cannot be opened for writing)";
        isFinished = true;
        return;
    }
    // With 400 of 1000 bytes on disk the request asks from byte 400. At 1000 or more, or when
    // `len` is 0, nothing is sent and IsValid judges the file as it stands.
    position = static_cast<std::int64_t>(_stream.Size());
    if (position >= len)
    {
        isFinished = true;
        Close();
        return;
    }
    if (AssetsUpdate::transport == nullptr)
    {
        error = "no transport to download " + url;
        resumable = true;
        isFinished = true;
        return;
    }
    _request = AssetsUpdate::transport->Send({url, position}, *this);
}

void Download::OnResponse(long status, std::int64_t contentRangeStart)
{
    status_ = status;
    lastActivity = TimeUtility::RealtimeSeconds();
    // Bytes are appended at `position`, so a partial answer is taken only if it starts right
    // there; with 400 bytes stored, one starting at 0 would corrupt the file. Statuses that match
    // no branch, such as 404, leave acceptBody_ false, and their body is not stored.
    if (status == 206 && contentRangeStart == position)
    {
        acceptBody_ = true;
    }
    else if (status == 200)
    {
        // The server ignored the range and sends the whole file: start the file over.
        Close();
        position = 0;
        acceptBody_ = OpenTemp(dm::engine::text::FileAccess::Replace);
    }
    else if (status == 206)
    {
        error = "Error downloading [" + url + "]: answer starts at byte " +
                std::to_string(contentRangeStart) + ", asked from " + std::to_string(position);
        acceptBody_ = false;
    }
}

void Download::OnData(std::span<const std::uint8_t> data)
{
    lastActivity = TimeUtility::RealtimeSeconds();
    if (canceled || !acceptBody_ || data.empty())
    {
        return;
    }
    Write(data);
}

void Download::OnComplete(const TransferResult& result)
{
    result_ = result;
    isFinished = true;
}

void Download::Write(std::span<const std::uint8_t> buffer)
{
    // Flushed as it arrives: what was received survives a crash and is continued next time.
    if (!_stream.Write(buffer))
    {
        error = _stream.Error().empty() ? tempPath().string() + ": cannot write" : _stream.Error();
        // Later pieces are dropped from here on, since appending them after a gap would spoil the
        // file.
        acceptBody_ = false;
        return;
    }
    position += static_cast<std::int64_t>(buffer.size());
}

void Download::Finish()
{
    if (_request)
    {
        // The transport's own failure comes first, then a bad status; the general message is used
        // only when OnResponse or Write left no closer one. Without a request, the error set by
        // Start stays.
        if (!result_.error.empty())
        {
            error = "Error downloading [" + url + "]: [" + result_.error + "]";
        }
        else if (status_ != 200 && status_ != 206)
        {
            error =
                "Error downloading [" + url + "]: [" + std::to_string(status_) + "] [" + result_.error + "]";
        }
        else if (!acceptBody_ && error.empty())
        {
            error = "Error downloading [" + url + "]: the body could not be stored";
        }
    }
    Close();
    _request.reset();
}

// The length comes first, as the later checks read exactly `len` bytes. A file that passes clears
// `error`, so a transfer that broke off after the last byte still counts as good.
bool Download::IsValid()
{
    const std::filesystem::path temp = tempPath();
    const std::int64_t size = temp.empty() ? -1 : FileLength(temp);
    resumable = false;
    if (size < len)
    {
        // Short (or nothing at all): what is there is kept and continued.
        if (error.empty())
        {
            error = "文件长度校验不通过，期望值:" + std::to_string(len) +
                    "，实际值:" + std::to_string(std::max<std::int64_t>(size, 0));
        }
        resumable = !temp.empty();
        return false;
    }
    if (size > len)
    {
        error = "文件长度校验不通过，期望值:" + std::to_string(len) + "，实际值:" + std::to_string(size);
        return false;
    }
    if (Assets::verifyBy == VerifyBy::CRC)
    {
        const auto crc = Utility::GetCRC32HashOfFile(temp, static_cast<std::size_t>(len)).value_or("");
        if (!Utility::VerifyCrc32Hash(crc, hash))
        {
            error = "文件hash校验不通过，期望值:" + hash + "，实际值:" + crc;
            return false;
        }
    }
    if (!sha256.empty())
    {
        // An unreadable file gives an empty text, which cannot match since sha256 is not empty
        // here.
        const auto actual = Utility::GetSHA256HashOfFile(temp, static_cast<std::size_t>(len)).value_or("");
        if (!Utility::VerifyCrc32Hash(actual, sha256))
        {
            error = url + ": SHA-256 " + actual + " differs from the manifest's " + sha256;
            return false;
        }
    }
    if (code && !SignedByPublisher(temp, len))
    {
        error = url + ": code bundle without a valid publisher signature";
        return false;
    }
    error.clear();
    return true;
}

bool Download::Copy()
{
    const std::filesystem::path temp = tempPath();
    std::error_code ec;
    if (temp.empty() || !std::filesystem::exists(temp, ec))
    {
        return true;
    }
    std::filesystem::create_directories(filename.parent_path(), ec);
    // Moved, not copied: a copy needs the bundle's space twice over. Across file systems the move is a
    // copy beside the destination and a rename over it, so the old copy is replaced in one step.
    std::filesystem::rename(temp, filename, ec);
    if (ec == std::errc::cross_device_link)
    {
        std::filesystem::path staged = filename;
        staged += ".part";
        std::filesystem::copy_file(temp, staged, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
        {
            std::filesystem::rename(staged, filename, ec);
        }
        // Clean-up has its own error code so that `ec` still holds the outcome of the move.
        std::error_code ignored;
        if (ec)
        {
            std::filesystem::remove(staged, ignored);
        }
        else
        {
            std::filesystem::remove(temp, ignored);
        }
    }
    if (ec)
    {
        // The checked download stays in the cache, so the next start installs it without fetching it.
        error = filename.string() + ": cannot put the download in place: " + ec.message();
        return false;
    }
    // Recorded last, so the preferences name the new hash only once the file is in place.
    if (AssetsUpdate::preferences != nullptr)
    {
        AssetsUpdate::preferences->SetString(filename.string(), hash);
        AssetsUpdate::preferences->Save();
    }
    return true;
}

// `canceled` is set before Abort, so a piece delivered while aborting would be ignored by OnData.
// With `save`, `position` stays and the owner's progress keeps counting the stored bytes.
void Download::Cancel(bool save)
{
    Close();
    if (!save)
    {
        std::error_code ec;
        if (const auto temp = tempPath(); !temp.empty())
        {
            std::filesystem::remove(temp, ec);
        }
        position = 0;
    }
    canceled = true;
    if (_request)
    {
        _request->Abort();
        _request.reset();
    }
}

void Download::Retry()
{
    Cancel(false);
    Start();
}

std::string Download::ToString() const
{
    return url + ", size:" + std::to_string(len) + ", hash:" + hash;
}

}  // namespace Resvault
