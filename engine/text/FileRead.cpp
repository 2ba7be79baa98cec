#include "engine/text/FileRead.h"

#include "engine/text/Printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace dm::engine::text
{

std::string ByteLimitText(std::size_t bytes)
{
    if (bytes >= (std::size_t{1} << 30) && bytes % (std::size_t{1} << 30) == 0)
    {
        return std::to_string(bytes >> 30) + " GiB";
    }
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0)
    {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

FileRead ReadFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileRead result;
    const std::string shown = Printable(path.string());
    const auto fail = [&](FileFault fault, std::string why)
    {
        result.bytes.clear();
        result.fault = fault;
        result.error = shown + ": " + std::move(why);
        return std::move(result);
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        return fail(FileFault::Missing, "no such file");
    }
    if (status.type() == std::filesystem::file_type::directory)
    {
        return fail(FileFault::Folder, "is a folder, not a file");
    }
    if (ec)
    {
        return fail(FileFault::Unreadable, ec.message());
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
    {
        return fail(FileFault::Unreadable, std::strerror(errno));
    }
    // A regular file's size is a good first guess; it is not believed beyond that.
    if (status.type() == std::filesystem::file_type::regular)
    {
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size <= maxBytes)
        {
            result.bytes.reserve(static_cast<std::size_t>(size));
        }
    }
    char chunk[64 * 1024];
    while (true)
    {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got > maxBytes - result.bytes.size())
        {
            return fail(FileFault::TooLarge, "larger than " + ByteLimitText(maxBytes));
        }
        result.bytes.append(chunk, got);
        if (got < sizeof chunk)
        {
            break;
        }
    }
    if (std::ferror(file.get()))
    {
        return fail(FileFault::Unreadable, "cannot be read");
    }
    return result;
}

}  // namespace dm::engine::text
