#include "net/http/MultipartBody.h"

#include <cinttypes>
#include <cstdio>

namespace Ostrel::Net
{

namespace
{

std::string QuoteSafe(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
            case '"':
                out += "%22";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string MultipartBody::MakeBoundary(std::uint64_t ticks, std::string_view fileBytes,
                                        const std::map<std::string, std::string>& fields)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "%" PRIx64, ticks);
    std::string boundary = std::string("---------------") + hex;
    const auto occurs = [&](const std::string& b)
    {
        if (fileBytes.find(b) != std::string_view::npos)
        {
            return true;
        }
        for (const auto& [name, value] : fields)
        {
            if (name.find(b) != std::string::npos || value.find(b) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    };
    std::uint64_t salt = ticks;
    while (occurs(boundary))
    {
        salt = salt * 6364136223846793005ULL + 1442695040888963407ULL;
        std::snprintf(hex, sizeof hex, "%" PRIx64, salt);
        boundary += hex;
    }
    return boundary;
}

std::string MultipartBody::Build(std::string_view boundary, std::string_view fileName,
                                 std::string_view fileBytes, const std::map<std::string, std::string>& fields)
{
    std::string body;
    body.append("--").append(boundary).append("\r\n");
    body.append("Content-Disposition: form-data; name=\"file\"; filename=\"")
        .append(QuoteSafe(fileName))
        .append("\"\r\nContent-Type: multipart/form-data\r\n\r\n");
    body.append(fileBytes);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    {
        // The line break before each delimiter belongs to the delimiter, so values carry none of their own.
        body.append("\r\n--").append(boundary);
        body.append("\r\nContent-Disposition: form-data; name=\"")
            .append(QuoteSafe(it->first))
            .append("\"\r\n\r\n")
            .append(it->second);
    }
    body.append("\r\n--").append(boundary).append("--\r\n");
    return body;
}

std::string MultipartBody::ContentType(std::string_view boundary)
{
    return std::string("multipart/form-data; boundary=").append(boundary);
}

}  // namespace Ostrel::Net
