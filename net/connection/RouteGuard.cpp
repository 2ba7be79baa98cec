/*
 * Judges the gate address and the HTTP root of a route answer and limits how often in a row the
 * client is handed on. The two address checks change nothing and work from the given text and
 * settings_, returning the reason of the first rule that fails. CountHop keeps a running count
 * that lasts until ResetHops.
 */
#include "net/connection/RouteGuard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace Drakmoor2::Network
{

namespace
{

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool HasControlOrSpace(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

bool RouteGuard::IsLiteralIp(std::string_view host)
{
    const std::string text(host);
    // Sixteen bytes hold the longer of the two results, an IPv6 address; inet_pton needs the
    // terminated copy made above.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

std::string RouteGuard::CheckGateAddress(std::string_view host, std::int32_t port) const
{
    if (port < 1 || port > 65535)
    {
        return "gate port " + std::to_string(port) + " is out of range";
    }
    if (host.empty() || HasControlOrSpace(host))
    {
        return "gate address \"" + std::string(host) + "\" is not an address";
    }
    if (IsLiteralIp(host))
    {
        return {};
    }
    const std::string lower = Lower(host);
    for (const std::string& allowed : settings_.allowedGateHosts)
    {
        if (Lower(allowed) == lower)
        {
            return {};
        }
    }
    return "gate host \"" + std::string(host) + "\" is neither an IP address nor an allowed host";
}

std::string RouteGuard::CheckHttpUrl(std::string_view url) const
{
    const std::string reject = "HTTP root \"" + std::string(url) + "\" ";
    if (HasControlOrSpace(url))
    {
        return reject + "holds blanks or control characters";
    }
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
    {
        return reject + "has no scheme";
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Without this, the cut at the first colon below would take the name in "name:word@host" for
    // the host.
    if (authority.find('@') != std::string_view::npos)
    {
        return reject + "carries credentials";
    }
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[')
    {
        const auto close = host.find(']');
        // A bracketed IPv6 host keeps its colons; without the closing bracket the host becomes
        // empty and is turned down below.
        host = close == std::string_view::npos ? std::string_view() : host.substr(1, close - 1);
    }
    else
    {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
    {
        return reject + "has no host";
    }
    if (scheme == "https")
    {
        return {};
    }
    // Plain http passes for one host only, and for none while channelHost is empty; the port is
    // not compared.
    if (scheme == "http" && !settings_.channelHost.empty() && Lower(host) == Lower(settings_.channelHost))
    {
        return {};
    }
    return reject + "is neither https nor the channel's own host";
}

std::string RouteGuard::CountHop()
{
    ++hops_;
    // With a limit of 5, hops 1 to 5 pass and the sixth is turned down.
    if (hops_ > settings_.maxRouteHops)
    {
        return "route hop " + std::to_string(hops_) + " is past the limit of " +
               std::to_string(settings_.maxRouteHops) + " route servers in a row";
    }
    return {};
}

}  // namespace Drakmoor2::Network
