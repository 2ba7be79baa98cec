#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class SSLServer;
}

namespace dm::tests
{

/// How the payment service answers one receipt post.
struct PaymentAnswer
{
    int status = 200;
    /// The answer's RawMessage ResultType; none answers an empty body.
    std::optional<std::int32_t> resultType = 0;
    /// Waits this long before answering.
    std::chrono::milliseconds delay{0};
    /// Sends half of the body and closes the connection.
    bool closeMidBody = false;

    static PaymentAnswer Verified() { return {}; }
    static PaymentAnswer Refused(std::int32_t resultType) { return {200, resultType}; }
    static PaymentAnswer Status(int status) { return {status, std::nullopt}; }
};

/// One post the service took.
struct PaymentPost
{
    std::string path;
    std::vector<std::uint8_t> body;
};

/// A loopback HTTPS payment service (cpp-httplib over OpenSSL) for the receipt posts: it listens on
/// 127.0.0.1 only with the certificate it is given, answers one connection at a time, keeps every post to
/// "/rest/verify/googleproto" and
/// "/rest/verify/appleproto", and answers from a script (then with the default answer).
class PaymentPeer
{
public:
    PaymentPeer(const std::filesystem::path& certificate, const std::filesystem::path& key);
    ~PaymentPeer();
    PaymentPeer(const PaymentPeer&) = delete;
    PaymentPeer& operator=(const PaymentPeer&) = delete;

    /// False when the certificate does not load or no port binds.
    bool Start();
    void Stop();
    /// "https://127.0.0.1:<port>"
    std::string Root() const;
    int Port() const { return port_; }

    /// The answers of the next posts, in order.
    void Script(std::vector<PaymentAnswer> answers);
    void SetDefault(PaymentAnswer answer);
    std::vector<PaymentPost> Posts() const;

    /// The packed RawMessage the service answers: "01 00" and the encoding of its ResultType.
    static std::string PackedResult(std::int32_t resultType);

private:
    struct State;
    std::unique_ptr<httplib::SSLServer> server_;
    std::shared_ptr<State> state_;
    std::unique_ptr<std::thread> thread_;
    int port_ = 0;
};

}  // namespace dm::tests
