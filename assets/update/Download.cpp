#include "assets/update/Download.h"

#include "engine/platform/Preferences.h"

#include "core/time/TimeUtility.h"

#include "assets/loader/Assets.h"
#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/loader/SafeNames.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/Utility.h"

#include <fstream>
#include <iterator>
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
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool SignedByPublisher(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    BundleError error;
    const auto parsed = BundleFile::Parse(bytes, file.filename().string(), error);
    return parsed && parsed->IsSigned() &&
           PublisherSignature::Verify(std::span(bytes).first(parsed->SignedLength()),
                                      parsed->Signature(bytes));
}

}  // namespace

Download::~Download()
{
    _request.reset();
    Close();
}

std::filesystem::path Download::tempPath() const
{
    return SafeNames::IsCrcText(hash) ? SafeNames::Under(AssetsUpdate::temporaryCachePath, hash)
                                      : std::filesystem::path{};
}

void Download::Close()
{
    if (_stream != nullptr)
    {
        std::fclose(_stream);
        _stream = nullptr;
    }
}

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
    _stream = std::fopen(temp.c_str(), "ab");
    if (_stream == nullptr)
    {
        error = temp.string() + ": cannot open for writing";
        isFinished = true;
        return;
    }
    position = std::max<std::int64_t>(FileLength(temp), 0);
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
    if (status == 206 && contentRangeStart == position)
    {
        acceptBody_ = true;
    }
    else if (status == 200)
    {
        // The server ignored the range and sends the whole file: start the file over.
        Close();
        _stream = std::fopen(tempPath().c_str(), "wb");
        position = 0;
        acceptBody_ = _stream != nullptr;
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
    if (_stream == nullptr || std::fwrite(buffer.data(), 1, buffer.size(), _stream) != buffer.size() ||
        std::fflush(_stream) != 0)
    {
        error = tempPath().string() + ": cannot write";
        acceptBody_ = false;
        return;
    }
    position += static_cast<std::int64_t>(buffer.size());
}

void Download::Finish()
{
    if (_request)
    {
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
        const auto crc = Utility::GetCRC32HashOfFile(temp).value_or("");
        if (!Utility::VerifyCrc32Hash(crc, hash))
        {
            error = "文件hash校验不通过，期望值:" + hash + "，实际值:" + crc;
            return false;
        }
    }
    if (!sha256.empty())
    {
        const auto actual = Utility::GetSHA256HashOfFile(temp).value_or("");
        if (!Utility::VerifyCrc32Hash(actual, sha256))
        {
            error = url + ": SHA-256 " + actual + " differs from the manifest's " + sha256;
            return false;
        }
    }
    if (code && !SignedByPublisher(temp))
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
    if (AssetsUpdate::preferences != nullptr)
    {
        AssetsUpdate::preferences->SetString(filename.string(), hash);
        AssetsUpdate::preferences->Save();
    }
    return true;
}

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
