#include "net/http/UrlEncoding.h"

namespace Ostrel::Net
{

std::string UrlEncoding::Encode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved)
        {
            out.push_back(c);
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string UrlEncoding::EncodeForm(const std::map<std::string, std::string>& fields)
{
    std::string out;
    for (const auto& [name, value] : fields)
    {
        if (!out.empty())
        {
            out.push_back('&');
        }
        out.append(Encode(name)).append("=").append(Encode(value));
    }
    return out;
}

}  // namespace Ostrel::Net
