#pragma once

#include "protocol/runtime/IMessage.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Net
{
class HttpClient;
struct HttpRequest;
}  // namespace Ostrel::Net

namespace Quillmere::Platform
{

/// How receipt posts are sent: the HTTP client and the two time-outs.
struct VerificationSettings
{
    /// None: the client bound to HttpManager.
    Ostrel::Net::HttpClient* client = nullptr;
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

/// The store channels' receipt posts to the payment service: the packed message (16-bit little-endian
/// id, then its encoding) POSTed to the channel configuration's payment root plus the channel's path.
/// The server certificate must chain to a trusted root, be within its validity and name the host
/// (the HTTP client's peer and host checks, which nothing turns off); a root that is not https is
/// refused before anything is sent, since the body carries the role token. The reply only says
/// whether the service took the post: a failure records the analytics step
/// order_server_format_verify_failure for the product code and changes nothing else. Replies are
/// handled on the main thread, each by itself, in the order they come. Main thread.
class ReceiptVerification
{
public:
    ReceiptVerification() = delete;

    static void SetSettings(VerificationSettings settings);
    static const VerificationSettings& Settings();

    /// Starts the post and returns at once; false when nothing could be sent (the root is not https,
    /// no HTTP client), after the failure step.
    static bool HttpVerify(const Quillmere::Protocol::IMessage& event, std::int32_t msgId,
                           std::string_view path, const std::optional<std::string>& productCode);
    /// The reply rule, for a finished request (none when no answer came): true when the service
    /// answered 200 with a RawMessage whose ResultType is 0.
    static bool OnRequestFinished(const Ostrel::Net::HttpRequest* response,
                                  const std::optional<std::string>& productCode);
    /// Posts sent and not yet answered.
    static std::size_t InFlight();

    /// A developer's check of the verification service (nothing calls it in play): a receipt of
    /// placeholder store texts for the logged-in player, posted as the Google Play channel posts; its
    /// end is logged "VerifySuccess" (the service answered 200) or "VerifyFail". False when nothing
    /// could be sent (no player logged in, the root is not https, no HTTP client).
    static bool HttpVerifyTesting();
    static void OnRequestVerifyFinished(const Ostrel::Net::HttpRequest* response);

private:
    /// The packed message POSTed to the payment root plus `path`; `done` hears the answer, or none when
    /// nothing could be sent or no answer came.
    static bool Post(const Quillmere::Protocol::IMessage& event, std::int32_t msgId, std::string_view path,
                     std::function<void(const Ostrel::Net::HttpRequest*)> done);
};

}  // namespace Quillmere::Platform
