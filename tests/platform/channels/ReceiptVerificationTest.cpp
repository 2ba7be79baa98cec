/*
 * Checks what becomes of a receipt sent to the payment service: whether the post is started, how
 * the answer is judged and what gets logged. A case scripts the peer's answer, posts, waits in
 * Settle, and then looks for the failure step in the analytics and the reason in the captured log.
 * SetSettings hands over the HTTP client as a raw pointer, so it must be called again whenever the
 * client is replaced.
 */
#include "tests/platform/channels/PaymentFixture.h"

#include "generated/protocol/payment.dm.h"

#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

using dm::engine::platform::LogType;
using dm::tests::PaymentAnswer;

// Post starts a receipt and Failed reads its outcome, with Settle between them when something was
// sent.
class ReceiptVerificationTest : public PaymentFixture
{
protected:
    // One receipt post of the sample product; its failure step, if any.
    bool Post()
    {
        Com::Quillmere::Drakmoor2::Protocol::Msg::HCxGooglePayEvent event;
        event.SetProductId("gem_1");
        event.SetPurchaseToken("receipt-SECRET");
        event.SetRoleToken(kRoleToken);
        // True means that the post was started, not that it was accepted: server errors and
        // time-outs also return true here and show up later as the failure step. False comes back
        // when the payment root is refused.
        return ReceiptVerification::HttpVerify(event, 412, "/rest/verify/googleproto", std::string("gem_1"));
    }
    // Looks through the steps recorded since analytics was last cleared, so cases in a loop have
    // to clear it first.
    bool Failed() const
    {
        const auto steps = PaymentSteps();
        return std::find(steps.begin(), steps.end(), "order_server_format_verify_failure") != steps.end();
    }
};

TEST_F(ReceiptVerificationTest, EachAnswerOfThePaymentServiceEndsInAcceptanceOrTheFailureStep)
{
    const struct
    {
        const char* name;
        // Where no helper fits, the fields are status, result code, delay and a flag for a body
        // cut off mid-way. No result code gives an empty body.
        PaymentAnswer answer;
        bool accepted;
        // Part of the expected error line; null means that no error at all may be logged.
        const char* log;
    } cases[] = {
        {"an empty RawMessage", PaymentAnswer::Verified(), true, nullptr},
        {"a refusal", PaymentAnswer::Refused(5), false, "msg httpVerify is Null msg.ResultType = 5"},
        {"a negative code", PaymentAnswer::Refused(-1), false, "msg.ResultType = -1"},
        {"an empty body", {200, std::nullopt}, false, "msg is Null."},
        {"a server error", PaymentAnswer::Status(500), false, "msg httpVerify is Fail 500"},
        {"a body cut off mid-way",
         {200, 0, std::chrono::milliseconds(0), true},
         false,
         "msg httpVerify is Fail"},
        {"no answer in time", {200, 0, std::chrono::milliseconds(3000)}, false, "msg httpVerify is Fail"},
    };
    StartPeer(certs.loopback);
    // The late answer takes 3000 ms, longer than both the 2 s and the 500 ms set here, so that
    // case ends without a response.
    ReceiptVerification::SetSettings({client.get(), std::chrono::seconds(2), std::chrono::milliseconds(500)});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        analytics.Clear();
        logs.Clear();
        peer->Script({c.answer});
        ASSERT_TRUE(Post());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Failed(), !c.accepted);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(logs.Contains(LogType::Error, c.log));
        }
        else
        {
            EXPECT_EQ(logs.Count(LogType::Error), 0u);
        }
    }
    ExpectNoSecretLeaked({"receipt-SECRET", kRoleToken});
}

TEST_F(ReceiptVerificationTest, OverlappingPostsAreEachAnsweredByThemselves)
{
    StartPeer(certs.loopback);
    // The first answer is held back 300 ms and the others are not, so answers can come back in a
    // different order from the posts.
    peer->Script(
        {{200, 0, std::chrono::milliseconds(300)}, PaymentAnswer::Status(500), PaymentAnswer::Verified()});
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Post());
    }
    // Counted before Settle, while all three posts are still open.
    EXPECT_EQ(ReceiptVerification::InFlight(), 3u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(peer->Posts().size(), 3u);
    const auto steps = PaymentSteps();
    // Exactly one failure for the single 500 among three answers; a mix-up between posts would
    // change the count.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "order_server_format_verify_failure"), 1);
}

TEST_F(ReceiptVerificationTest, AServiceThatCannotProveItIsThePaymentHostIsRefusedWithTheReason)
{
    const struct
    {
        const char* name;
        const dm::tests::TestCertificates::Pair* pair;
        // When false, the client is built without the test CA file and so has no root that vouches
        // for the peer.
        bool trustTestCa;
        // A fragment of the logged reason. For the wrong host it is the address that the
        // certificate does not cover.
        const char* reason;
    } cases[] = {
        {"a certificate for another host", &certs.wrongHost, true, "127.0.0.1"},
        {"an expired certificate", &certs.expired, true, "expired"},
        {"a root the client does not trust", &certs.loopback, false, "certificate"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        analytics.Clear();
        logs.Clear();
        // A fresh client: an earlier connection to a trusted peer is never reused.
        client = std::make_unique<Ostrel::Net::HttpClient>(
            queue,
            Ostrel::Net::HttpClientDef{.caFile = c.trustTestCa ? certs.caFile.string() : std::string()});
        // The assignment above destroyed the former client, so the settings need the new pointer
        // before the next post.
        ReceiptVerification::SetSettings({client.get(), std::chrono::seconds(2), std::chrono::seconds(5)});
        StartPeer(*c.pair);
        ASSERT_TRUE(Post());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Failed());
        EXPECT_TRUE(logs.Contains(LogType::Error, "msg httpVerify is Fail"));
        EXPECT_TRUE(logs.Contains(LogType::Error, c.reason));
        // The body never left the client: the service took no post.
        EXPECT_TRUE(peer->Posts().empty());
        // Stops this peer so that the next case can start one with its own certificate.
        peer.reset();
    }
}

TEST_F(ReceiptVerificationTest, APaymentRootThatIsNotHttpsIsRefusedBeforeAnythingIsSent)
{
    for (const char* root : {"http://127.0.0.1:1", "ftp://127.0.0.1", ""})
    {
        SCOPED_TRACE(root);
        analytics.Clear();
        paymentRoot = root;
        // Unlike a failure on the network, this refusal is known at once: the call itself returns
        // false, and the failure step is there without a Settle.
        EXPECT_FALSE(Post());
        EXPECT_EQ(ReceiptVerification::InFlight(), 0u);
        EXPECT_TRUE(Failed());
    }
}

// The developer's check of the service: one placeholder receipt of the logged-in player, its end logged.
TEST_F(ReceiptVerificationTest, TheTestReceiptSaysWhetherTheServiceAnswered)
{
    const struct
    {
        const char* name;
        PaymentAnswer answer;
        const char* end;
        // Null for the time-out, where no response came and so there is no status to log.
        const char* status;
    } cases[] = {
        {"taken", PaymentAnswer::Verified(), "VerifySuccess", "response.StatusCode = 200"},
        {"a server error", PaymentAnswer::Status(500), "VerifyFail", "response.StatusCode = 500"},
        {"no answer in time", {200, 0, std::chrono::milliseconds(3000)}, "VerifyFail", nullptr},
    };
    StartPeer(certs.loopback);
    ReceiptVerification::SetSettings({client.get(), std::chrono::seconds(2), std::chrono::milliseconds(500)});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        logs.Clear();
        peer->Script({c.answer});
        ASSERT_TRUE(ReceiptVerification::HttpVerifyTesting());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(logs.Contains(LogType::Log, c.end));
        // Checks both directions: the success word appears in the accepted case and must be absent
        // from the other two.
        EXPECT_EQ(logs.Contains(LogType::Log, "VerifySuccess"), std::string(c.end) == "VerifySuccess");
        if (c.status != nullptr)
        {
            EXPECT_TRUE(logs.Contains(LogType::Log, c.status));
        }
        EXPECT_TRUE(logs.Contains(LogType::Log, "httpVerify Send : url = "));
    }
    // The analytics are not cleared in this test, so the check covers all three cases together.
    EXPECT_TRUE(PaymentSteps().empty()) << "a test post is no purchase";
    ExpectNoSecretLeaked({kRoleToken});

    // Without a logged-in player nothing is sent.
    PlatformHost host;
    // A role id of 0 counts as nobody being logged in.
    host.roleId = [] { return std::int64_t{0}; };
    PlatformManager::SetHost(std::move(host));
    // The last case logged VerifyFail too; without clearing, the check below would find that old
    // entry.
    logs.Clear();
    EXPECT_FALSE(ReceiptVerification::HttpVerifyTesting());
    EXPECT_TRUE(logs.Contains(LogType::Log, "VerifyFail"));
    EXPECT_EQ(ReceiptVerification::InFlight(), 0u);
}

}  // namespace
}  // namespace Quillmere::Platform::testing
