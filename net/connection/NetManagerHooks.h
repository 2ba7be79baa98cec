#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Drakmoor2::Network
{

/// What the connection managers need of the user interface, localisation, analytics and the
/// device; the host fills it in, tests record the calls. An empty hook does nothing (a missing
/// translation shows the term itself; a missing reachability check counts as reachable).
struct NetManagerHooks
{
    std::function<std::string(std::string_view term)> localize;
    /// A top alert (alert type 0).
    std::function<void(const std::string& text)> showAlert;
    /// A one-button box; the button runs `onClick`.
    std::function<void(const std::string& text, std::function<void()> onClick)> messageBoxOneBtn;
    /// The analytics report of a lost gateway.
    std::function<void(const std::string& serverIp, const std::string& serverType, bool isConnectError,
                       const std::string& sender, const std::string& exception, std::int32_t errorCode)>
        trackNetworkException;
    std::function<bool()> isNetworkReachable;

    // The battle connection's view of the battle session.
    /// The local player's role id, sent with the battle log-in.
    std::function<std::int64_t()> roleId;
    /// The room token the battle was dispatched with; a secret: sent, never logged.
    std::function<std::string()> roomToken;
    /// Ends the battle network: its handlers unregistered and its manager disposed.
    std::function<void()> disposeBattleNetwork;
    /// Leaves the match for the hall (the flag as the match service wants it).
    std::function<void(bool)> quitMatch;

    std::string Localize(std::string_view term) const
    {
        return localize ? localize(term) : std::string(term);
    }
};

}  // namespace Drakmoor2::Network
