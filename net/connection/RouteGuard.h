#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Drakmoor2::Network
{

struct RouteGuardSettings
{
    /// Route answers that send the client to yet another route server, at most, per log-in road.
    int maxRouteHops = 5;
    /// Host names a route answer may name as the gate besides literal IP addresses.
    std::vector<std::string> allowedGateHosts;
    /// Host of the channel configuration's own HTTP root: the one host plain http is accepted for.
    std::string channelHost;
};

/// Checks what a route answer may change: the gate it sends the client to, the HTTP root it names,
/// and how many route servers in a row it may hand the client on to. Each check answers the empty
/// text when accepted, otherwise why not.
class RouteGuard
{
public:
    explicit RouteGuard(RouteGuardSettings settings = {}) : settings_(std::move(settings)) {}

    std::string CheckGateAddress(std::string_view host, std::int32_t port) const;
    std::string CheckHttpUrl(std::string_view url) const;
    /// Counts one more hop to a route server.
    std::string CountHop();
    /// A new log-in road starts counting again.
    void ResetHops() { hops_ = 0; }
    int Hops() const { return hops_; }

    const RouteGuardSettings& Settings() const { return settings_; }
    void SetSettings(RouteGuardSettings settings) { settings_ = std::move(settings); }

    static bool IsLiteralIp(std::string_view host);

private:
    RouteGuardSettings settings_;
    int hops_ = 0;
};

}  // namespace Drakmoor2::Network
