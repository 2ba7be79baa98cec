/*
 * Sends packed receipts to the payment service and judges the replies. Both the real post and the
 * developer's test go through Post, which checks the address and client, packs the message and
 * hands the finished request, or null, to a callback. The real post's callback applies the reply
 * rule and records a failure step; the test's callback only logs. Settings and the count of
 * unanswered posts are static state shared by the whole class.
 */
#include "platform/channels/ReceiptVerification.h"

#include "core/log/BDebug.h"

#include "net/http/HttpClient.h"
#include "net/http/HttpManager.h"

#include "platform/analytics/LogPayMentEvent.h"
#include "platform/analytics/Redaction.h"
#include "platform/channels/GooglePlayChannelTool.h"
#include "platform/core/PlatformManager.h"

#include "generated/protocol/envelope.dm.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

using Com::Quillmere::Framework::Protocol::Msg::RawMessage;
using Quillmere::Core::LogOrderProcessEnum;
using Quillmere::Core::LogPayMentEvent;

// Built with the default time-outs on first use, then kept for the life of the program; Post reads
// it anew for each request.
VerificationSettings& TheSettings()
{
    static VerificationSettings settings;
    return settings;
}

std::size_t& Pending()
{
    static std::size_t pending = 0;
    return pending;
}

bool IsHttps(std::string_view url)
{
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size())
    {
        return false;
    }
    return std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A missing product code is recorded as an empty one, so the step is still counted.
void FailureStep(const std::optional<std::string>& productCode)
{
    LogPayMentEvent::TrackClientPayment(productCode.value_or(""),
                                        LogOrderProcessEnum::order_server_format_verify_failure);
}

// The address as the log may show it: credentials in it become "***".
std::string LoggedUrl(std::string_view url)
{
    return Quillmere::Core::RedactForAnalytics(url, 512);
}

}  // namespace

void ReceiptVerification::SetSettings(VerificationSettings settings)
{
    // Replaces all settings at once and affects later posts only. The client is held as a plain
    // pointer, so its owner must keep it alive while posts can use it.
    TheSettings() = settings;
}

const VerificationSettings& ReceiptVerification::Settings()
{
    return TheSettings();
}

std::size_t ReceiptVerification::InFlight()
{
    return Pending();
}

bool ReceiptVerification::HttpVerify(const Quillmere::Protocol::IMessage& event, std::int32_t msgId,
                                     std::string_view path, const std::optional<std::string>& productCode)
{
    // The product code is captured by value because the answer can come after the caller's string
    // is gone. A null response records the step here and skips OnRequestFinished, since Post has
    // already logged the cause; either way a failed post gives exactly one step.
    return Post(event, msgId, path,
                [productCode](const Ostrel::Net::HttpRequest* response)
                {
                    if (response == nullptr)
                    {
                        FailureStep(productCode);
                        return;
                    }
                    OnRequestFinished(response, productCode);
                });
}

bool ReceiptVerification::Post(const Quillmere::Protocol::IMessage& event, std::int32_t msgId,
                               std::string_view path,
                               std::function<void(const Ostrel::Net::HttpRequest*)> done)
{
    // Root and path are joined as they stand, so the slash between them must come from one of the
    // two.
    const std::string url = HostFacts::PaymentUri() + std::string(path);
    BDebug::Log("httpVerify Send : url = " + LoggedUrl(url));
    if (!IsHttps(url))
    {
        BDebug::LogError("httpVerify refused: the payment service address is not https: " + LoggedUrl(url));
        // On a refusal the callback runs before Post returns, so callers must be ready for it
        // inside their own call.
        done(nullptr);
        return false;
    }
    Ostrel::Net::HttpClient* client =
        TheSettings().client != nullptr ? TheSettings().client : Ostrel::Net::HttpManager::Client();
    if (client == nullptr)
    {
        BDebug::LogError("httpVerify: no HTTP client");
        done(nullptr);
        return false;
    }
    // Packed only once the address and client have passed, so a refused post never builds a body.
    const std::vector<std::uint8_t> body = PlatformManager::PackProtoMsg(event, msgId);
    Ostrel::Net::HttpRequestSpec spec;
    spec.url = url;
    spec.method = "POST";
    spec.body.assign(body.begin(), body.end());
    spec.hasBody = true;
    spec.headers.emplace_back("Content-Type", "application/octet-stream");
    // Both time-outs are passed as whole milliseconds: by default 30000 for the request and 10000
    // for connecting.
    spec.timeoutMs = static_cast<long>(TheSettings().timeout.count());
    spec.connectTimeoutMs = static_cast<long>(TheSettings().connectTimeout.count());
    // Counted before Start, so an answer arriving during that call cannot take the unsigned count
    // below zero.
    ++Pending();
    client
        ->Prepare(std::move(spec),
                  [done = std::move(done)](const Ostrel::Net::HttpRequest& request)
                  {
                      // Lowered before the callback runs, so InFlight read from there no longer
                      // includes this post.
                      --Pending();
                      if (request.IsNetworkError())
                      {
                          // The transport's own words: a refused certificate names the reason.
                          BDebug::LogError("httpVerify: no answer from " + LoggedUrl(request.url) + ": " +
                                           Quillmere::Core::RedactForAnalytics(request.error, 1024));
                          BDebug::LogError("msg httpVerify is Fail");
                      }
                      // Only a transport failure becomes null. An answer such as status 500 is
                      // passed on as a request, and the callback must judge its status itself.
                      done(request.IsNetworkError() ? nullptr : &request);
                  })
        .Start();
    return true;
}

bool ReceiptVerification::HttpVerifyTesting()
{
    // Role id 0 means nobody is logged in; the test then ends through the same callback as a real
    // answer, logging "VerifyFail".
    if (HostFacts::RoleId() == 0)
    {
        BDebug::LogError("httpVerify test: no player is logged in");
        OnRequestVerifyFinished(nullptr);
        return false;
    }
    // Placeholders where a store purchase would stand: the service is only asked whether it answers.
    GooglePlayChannelTool::HCxGooglePayEvent event = GooglePlayChannelTool::PlayerEvent();
    event.SetProductId("test.product");
    event.SetPurchaseToken("test-purchase-token");
    event.SetSignature("test-signature");
    event.SetCurrencyPrice("0.99");
    event.SetCurrencyUnit("USD");
    // With this callback a failed test leaves no analytics step, unlike HttpVerify.
    return Post(event, GooglePlayChannelTool::kMessageId, GooglePlayChannelTool::API_SERVER_PAYMENT,
                &OnRequestVerifyFinished);
}

void ReceiptVerification::OnRequestVerifyFinished(const Ostrel::Net::HttpRequest* response)
{
    if (response != nullptr)
    {
        BDebug::Log("OnRequestFinished  response.StatusCode = " + std::to_string(response->responseCode));
    }
    // Status alone decides here; the body is not unpacked, so a 200 carrying a non-zero ResultType
    // still logs "VerifySuccess".
    BDebug::Log(response != nullptr && response->responseCode == 200 ? "VerifySuccess" : "VerifyFail");
}

// Checks run from the outside in: an answer, status 200, a body that unpacks to a RawMessage, then
// its ResultType. The first that fails logs its own error, records one step and returns false.
bool ReceiptVerification::OnRequestFinished(const Ostrel::Net::HttpRequest* response,
                                            const std::optional<std::string>& productCode)
{
    if (response == nullptr)
    {
        BDebug::LogError("msg httpVerify is Fail");
        FailureStep(productCode);
        return false;
    }
    BDebug::Log("OnRequestFinished  response.StatusCode = " + std::to_string(response->responseCode));
    if (response->responseCode != 200)
    {
        BDebug::LogError("msg httpVerify is Fail " + std::to_string(response->responseCode));
        FailureStep(productCode);
        return false;
    }
    std::unique_ptr<Quillmere::Protocol::IMessage> message;
    try
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
        message =
            PlatformManager::UnPackProtoMsg(std::span<const std::uint8_t>(bytes, response->body.size()));
    }
    catch (const std::exception&)
    {
        // A body that throws while unpacking is treated as no message, so the exception never
        // reaches the HTTP client's callback.
        message.reset();
    }
    // The cast of a null message is null too, so an unreadable body and a message of another type
    // share one branch.
    const auto* raw = dynamic_cast<const RawMessage*>(message.get());
    if (raw == nullptr)
    {
        BDebug::LogError("msg httpVerify is Null msg is Null.");
        FailureStep(productCode);
        return false;
    }
    // The service can refuse a post inside a 200 reply: any non-zero ResultType counts as failure.
    if (raw->ResultType() != 0)
    {
        BDebug::LogError("msg httpVerify is Null msg.ResultType = " + std::to_string(raw->ResultType()));
        FailureStep(productCode);
        return false;
    }
    return true;
}

}  // namespace Quillmere::Platform
