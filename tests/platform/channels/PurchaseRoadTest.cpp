/*
 * Drives a Google Play purchase from the payment call to the consumed token, with scripted billing
 * answers and a local peer as the payment service. A test starts with InitPayment, goes on with
 * StartPurchase and feeds in the Purchase answer, then calls Settle before it looks at what the
 * peer received. SettlePurchaseResults plays the server's verdict, which reaches LobbyPayments
 * over the event bus and comes back as a Consume call. The payment lock is seen from outside:
 * Locked tries another purchase and checks whether a sheet opens.
 */
#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "platform/channels/PurchaseSettlement.h"

#include "tests/platform/channels/PaymentFixture.h"
#include "tests/platform/core/PlatformFakes.h"

#include "generated/protocol/payment.dm.h"

#include <any>
#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

using Com::Quillmere::Drakmoor2::Protocol::Msg::HCxGooglePayEvent;
using Quillmere::Define::EventDefine;

// Distinctive texts, since they serve twice: compared with the fields of the posted receipt, and
// handed to ExpectNoSecretLeaked at the end of a test.
constexpr const char* kToken = "purchase-SECRET-token";
constexpr const char* kSignature = "signature-SECRET";

// Builds a billing answer with one purchased item. Product and token are pasted in without
// escaping, so neither may hold a quote or a backslash. The state goes in as a bare number; the
// owned check further down posts items in state 1 and leaves out the one in state 2.
std::string Purchased(const std::string& product, const std::string& token, int state = 1)
{
    // Each raw piece before a text value ends with that value's opening quote, and the next piece
    // begins with the closing one: gem_1 becomes "products":["gem_1"].
    return R"({"Code":0,"items":[{"products":[")" + product +
           R"("],"orderId":"GPA.1","packageName":"com.example.game",)" + R"("purchaseToken":")" + token +
           R"(","signature":")" + kSignature + R"(","purchaseState":)" + std::to_string(state) + "}]}";
}

// The product table lists gem_1 alone, at 990000 micros, which is 990000 / 1000000 = 0.99 USD. The
// posted receipt is expected to carry that price, and a product outside this table is posted
// without one.
constexpr const char* kDetails =
    R"({"Code":0,"items":[{"productId":"gem_1","oneTimeDetails":{"formattedPrice":"$0.99",)"
    R"("priceAmountMicros":990000,"priceCurrencyCode":"USD"}}]})";

// The lobby's payment manager as far as the platform sees it: every confirmed token is consumed.
class LobbyPayments
{
public:
    // The handler is bound to this object, so the destructor has to take it off the bus again or a
    // later event would call into a dead object. It passes a newly bound handler, so removal
    // relies on two handlers of the same method and object counting as equal.
    LobbyPayments() { Core::EventsManager::Subscrib(EventDefine::RECIVECHANNELPAYRESULT, Handler()); }
    ~LobbyPayments() { Core::EventsManager::UnSubscrib(EventDefine::RECIVECHANNELPAYRESULT, Handler()); }
    // A copy would live at another address, where no handler was subscribed, so copying is ruled
    // out.
    LobbyPayments(const LobbyPayments&) = delete;
    LobbyPayments& operator=(const LobbyPayments&) = delete;

    // Successes and failures in order of arrival. A probe by Locked can add an entry too, so tests
    // clear this list or count from a remembered size.
    std::vector<PaymentResultMsg> results;

private:
    Core::EventsManager::EventHandler Handler()
    {
        return Core::EventsManager::EventHandler::Bind<&LobbyPayments::Hear>(this);
    }
    // Records the result first and then consumes the tokens of a success from inside the event
    // handler. Tests count on that: they read the number of Consume calls directly after
    // SettlePurchaseResults.
    void Hear(Core::EventData& e)
    {
        // The pointer form of any_cast gives null for another type instead of throwing. The
        // assertion below then leaves this handler, not the test that published the event.
        const auto* result = std::any_cast<PaymentResultMsg>(&e.data);
        ASSERT_NE(result, nullptr);
        results.push_back(*result);
        if (result->code == PlatformMSG::SUCCESS_MSG)
        {
            // One result can carry several tokens, and each gets its own Consume call.
            for (const std::string& token : result->purchaseToken)
            {
                PlatformManager::instance()->ConsumptionProduct(token);
            }
        }
    }
};

class PurchaseRoad : public PaymentFixture
{
protected:
    // The peer starts with the loopback certificate, so the tests of this fixture have a payment
    // service listening before their first step.
    void SetUp() override
    {
        PaymentFixture::SetUp();
        StartPeer(certs.loopback);
    }

    // The lobby's payment start: billing up, the product table loaded, nothing owned.
    void InitPayment()
    {
        std::string status;
        // The callback writes to a local by reference, so it must have run by the time this helper
        // returns; the last assertion reads what it left. The three answers follow the order in
        // which start-up asks for them. A failed assertion ends this helper but not the calling
        // test.
        PlatformManager::instance()->InitPayment({"gem_1"}, [&](const std::string& s) { status = s; });
        ASSERT_TRUE(BillingAnswer("Init", R"({"Code":0})"));
        ASSERT_TRUE(BillingAnswer("QueryProductDetails", kDetails));
        ASSERT_TRUE(BillingAnswer("QueryPurchases", R"({"Code":0,"items":[]})"));
        ASSERT_EQ(status, "0");
    }

    // A purchase up to the billing library's purchase sheet.
    void StartPurchase(const std::string& product = "gem_1")
    {
        // The results of both answers are ignored here, unlike in InitPayment, so a payment that
        // stops before either step does not fail the helper. The tests judge by the Purchase call
        // itself.
        PlatformManager::instance()->Payment(PayPlatform::Google, product, "order-1");
        BillingAnswer("Init", R"({"Code":0})");
        BillingAnswer("QueryProductDetails", kDetails);
    }

    // Compares the number of Purchase calls before and after one more payment: with one call so
    // far, still one means refused and two means a sheet opened. An opened sheet is cancelled,
    // which sends the lobby a result with code 1 and records steps of its own, so read those
    // before probing.
    bool Locked()
    {
        const std::size_t before = java.Count("Purchase");
        PlatformManager::instance()->Payment(PayPlatform::Google, "gem_1", "order-2");
        BillingAnswer("Init", R"({"Code":0})");
        BillingAnswer("QueryProductDetails", kDetails);
        const bool refused = java.Count("Purchase") == before;
        if (!refused)
        {
            // Not locked after all: close the sheet that just opened.
            BillingAnswer("Purchase", R"({"Code":1})");
        }
        return refused;
    }

    // Shows and hides are counted so that a test can see whether the loading mask was taken down
    // as often as it was put up.
    BusWatch masks{{EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE}};
    // Subscribed from the fixture's construction to its destruction, so it already listens when
    // SetUp runs and still does during TearDown.
    LobbyPayments lobby;
};

TEST_F(PurchaseRoad, APaidPurchaseIsPostedHeldUnderTheLockAndConsumedOnceTheServerVerifiesIt)
{
    InitPayment();
    StartPurchase();
    ASSERT_EQ(java.Count("Purchase"), 1u);
    EXPECT_EQ(masks.Count(EventDefine::MASK_LOADING_SHOW), 1u);
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", kToken)));
    ASSERT_TRUE(Settle());

    const auto posts = peer->Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/rest/verify/googleproto");
    // Asserted, not just expected, because the next two lines index into the body.
    ASSERT_GE(posts[0].body.size(), 2u);
    // The body opens with a number, low byte first: 0x01 * 256 + 0x9C = 256 + 156 = 412, the same
    // number the receipt tests pass to HttpVerify for this path.
    EXPECT_EQ(posts[0].body[0], 0x9C);
    EXPECT_EQ(posts[0].body[1], 0x01);
    const auto message = PlatformManager::UnPackProtoMsg(posts[0].body);
    // The cast pointer refers into message, which has to stay in scope as long as event is read.
    const auto* event = dynamic_cast<const HCxGooglePayEvent*>(message.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ProductId(), "gem_1");
    EXPECT_EQ(event->PurchaseToken(), kToken);
    EXPECT_EQ(event->Signature(), kSignature);
    // The billing answer holds neither role token nor price. The first is added by the platform,
    // and the other two come from the product table loaded in InitPayment.
    EXPECT_EQ(event->RoleToken(), kRoleToken);
    EXPECT_EQ(event->CurrencyUnit(), "USD");
    EXPECT_EQ(event->CurrencyPrice(), "0.99");

    // Paid but not yet confirmed: the lock holds, nothing is consumed, the purchase is kept.
    EXPECT_TRUE(lobby.results.empty());
    // A refused probe opens no sheet, so the purchase that is waiting for its verdict stays as it
    // was.
    EXPECT_TRUE(Locked());
    EXPECT_EQ(java.Count("Consume"), 0u);
    EXPECT_TRUE(GooglePlayChannelTool::instance()->IsCached(kToken));

    // The verdict is handed over directly and not through the peer; it carries the token of the
    // purchase held above.
    SettlePurchaseResults({{"gem_1", "GPA.1", kToken, PurchaseResult::kVerified}});
    ASSERT_EQ(lobby.results.size(), 1u);
    EXPECT_EQ(lobby.results[0].code, "0");
    EXPECT_EQ(lobby.results[0].purchaseToken, std::vector<std::string>{kToken});
    EXPECT_EQ(java.Count("Consume"), 1u);
    EXPECT_EQ(java.LastTexts("Consume"), std::vector<std::string>{kToken});
    // A token still cached after its verdict would be posted again on entering the game.
    EXPECT_FALSE(GooglePlayChannelTool::instance()->IsCached(kToken));
    EXPECT_TRUE(BillingAnswer("Consume", R"({"Code":0})"));
    EXPECT_FALSE(Locked());
    // The probe one line up opened and cancelled a sheet of its own, so the balance covers its
    // mask as well as that of the real purchase.
    EXPECT_EQ(masks.Count(EventDefine::MASK_LOADING_HIDE), masks.Count(EventDefine::MASK_LOADING_SHOW));

    const auto steps = PaymentSteps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "order_server_request_verify"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "order_server_format_verify_failure"), steps.end());
    ExpectNoSecretLeaked({kToken, kSignature, kRoleToken, kDeviceId});
}

TEST_F(PurchaseRoad, TheServersVerdictDecidesWhatIsConsumedAndEveryVerdictReleasesTheLock)
{
    const struct
    {
        const char* name;
        // The last verdict is for the purchase just made; one before it belongs to a different
        // token.
        std::vector<std::int32_t> verdicts;
        // Expected Consume calls. Zero also means that nothing is published to the lobby and that
        // the token stays cached, though the lock is released all the same.
        std::size_t consumed;
    } cases[] = {
        {"verified", {PurchaseResult::kVerified}, 1},
        {"already granted", {PurchaseResult::kDuplicate}, 1},
        {"verification failed", {PurchaseResult::kVerifyFailed}, 0},
        {"one of each", {PurchaseResult::kVerifyFailed, PurchaseResult::kVerified}, 1},
        {"an empty list", {}, 0},
    };
    InitPayment();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new token for each case, ending in 0, 1, 2 and so on, because the unverified ones stay
        // cached and would otherwise be mixed up with later cases.
        const std::string token = std::string(kToken) + std::to_string(n++);
        StartPurchase();
        ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", token)));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Locked());
        std::vector<PurchaseResult> results;
        for (std::size_t i = 0; i < c.verdicts.size(); ++i)
        {
            // With two verdicts, index 0 gets the token with "-other" added and index 1 the real
            // one. An empty list does not enter the loop, so size() - 1 is not evaluated at zero,
            // where it would wrap round.
            results.push_back(
                {"gem_1", "GPA.1", i == c.verdicts.size() - 1 ? token : token + "-other", c.verdicts[i]});
        }
        // Both counters run on through the cases, so the checks compare the growth since this
        // point.
        const std::size_t consumes = java.Count("Consume");
        const std::size_t published = lobby.results.size();
        SettlePurchaseResults(results);
        EXPECT_EQ(java.Count("Consume") - consumes, c.consumed);
        EXPECT_EQ(lobby.results.size() - published, c.consumed == 0 ? 0u : 1u);
        // A purchase the server did not verify stays with the channel for the next post.
        EXPECT_EQ(GooglePlayChannelTool::instance()->IsCached(token), c.consumed == 0);
        EXPECT_FALSE(Locked());
        // Read after the probe has opened and cancelled a sheet, so the status must be down again
        // after that one too.
        EXPECT_FALSE(PlatformManager::instance()->GetOpenSDKStatus());
    }
}

TEST_F(PurchaseRoad, APurchaseThatCannotGoOnFailsWithItsCodeAndReleasesTheLock)
{
    const struct
    {
        const char* name;
        const char* answer;  // the billing library's purchase answer; none: it throws
        // What the lobby is told: 1 when the player cancels, 100 for the other failures in the
        // table, whether the store refused, the answer was unreadable or the call threw.
        const char* code;
        const char* step;
    } cases[] = {
        {"cancelled", R"({"Code":1})", "1", "order_user_cancel"},
        {"refused by the store", R"({"Code":7,"ErrorMessage":"owned"})", "100", "order_purchase_is_busy"},
        {"paid with no purchase", R"({"Code":0,"items":[]})", "100", "order_purchase_is_failure"},
        {"not JSON", R"({"Code":0,"items":[)", "100", "order_purchase_is_busy"},
        {"a field of the wrong kind", R"({"Code":"zero"})", "100", "order_purchase_is_busy"},
        {"the library is missing", nullptr, "100", "order_purchase_is_failure"},
    };
    InitPayment();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The probe at the end of the case before was cancelled and left a result and steps
        // behind; without clearing, the count of one below would be off.
        lobby.results.clear();
        analytics.Clear();
        if (c.answer == nullptr)
        {
            // Has to be set before StartPurchase, since it is the call opening the sheet that
            // throws.
            java.failing.insert("Purchase");
        }
        StartPurchase();
        if (c.answer != nullptr)
        {
            ASSERT_TRUE(BillingAnswer("Purchase", c.answer));
        }
        // Cleared before Locked, whose own Purchase call would throw as well.
        java.failing.clear();
        ASSERT_EQ(lobby.results.size(), 1u);
        EXPECT_EQ(lobby.results[0].code, c.code);
        EXPECT_EQ(lobby.results[0].productId, "gem_1");
        EXPECT_FALSE(Locked());
        EXPECT_TRUE(peer->Posts().empty());
        const auto steps = PaymentSteps();
        // Other steps are recorded on the way, so the expected one is searched for and the list is
        // not compared as a whole.
        EXPECT_NE(std::find(steps.begin(), steps.end(), c.step), steps.end());
    }
}

TEST_F(PurchaseRoad, DuplicateLateAndUnknownAnswersNeverRewardTwiceOrLeaveTheLockStuck)
{
    InitPayment();
    // A purchase answer nobody waits for (sent again, or late) is dropped.
    EXPECT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", kToken)));
    // Gives a wrongly started post the chance to arrive before the peer is found empty.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(peer->Posts().empty());

    StartPurchase();
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", kToken)));
    // The first answer uses up the waiting purchase, so this second one finds nobody waiting and
    // leads to no second post.
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", kToken)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(peer->Posts().size(), 1u);
    SettlePurchaseResults({{"gem_1", "GPA.1", kToken, PurchaseResult::kVerified}});
    EXPECT_EQ(java.Count("Consume"), 1u);
    EXPECT_FALSE(GooglePlayChannelTool::instance()->IsCached(kToken));
    EXPECT_FALSE(Locked());

    // A paid product the table does not list is still posted (the service prices it), unpriced.
    StartPurchase("gem_unknown");
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_unknown", "other-token")));
    ASSERT_TRUE(Settle());
    const auto posts = peer->Posts();
    ASSERT_EQ(posts.size(), 2u);
    // Index 1, because the peer still holds the gem_1 post from the first half of the test.
    const auto message = PlatformManager::UnPackProtoMsg(posts[1].body);
    const auto* event = dynamic_cast<const HCxGooglePayEvent*>(message.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ProductId(), "gem_unknown");
    EXPECT_TRUE(event->CurrencyPrice().empty());
    ExpectNoSecretLeaked({kToken, kSignature, kRoleToken, "other-token"});
}

TEST_F(PurchaseRoad, TheOwnedCheckPostsOnlyPurchasedOnesAndEachCachedOneIsPostedAgainOnEnteringTheGame)
{
    InitPayment();
    PlatformManager::instance()->CheckPurchasesAsync();
    // Three owned items in states 1, 2 and 1: the first and last are to be posted, the middle one
    // not.
    ASSERT_TRUE(BillingAnswer(
        "QueryPurchases",
        R"({"Code":0,"items":[{"products":["gem_1"],"purchaseToken":"owned-a","purchaseState":1},)"
        R"({"products":["gem_1"],"purchaseToken":"owned-b","purchaseState":2},)"
        R"({"products":["gem_1"],"purchaseToken":"owned-c","purchaseState":1}]})"));
    ASSERT_TRUE(Settle());
    std::vector<std::string> tokens;
    for (const auto& post : peer->Posts())
    {
        const auto message = PlatformManager::UnPackProtoMsg(post.body);
        const auto* event = dynamic_cast<const HCxGooglePayEvent*>(message.get());
        ASSERT_NE(event, nullptr);
        tokens.push_back(event->PurchaseToken());
    }
    // The posts may arrive in any order, so the tokens are sorted before comparing.
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(tokens, (std::vector<std::string>{"owned-a", "owned-c"}));

    // A purchase whose post went unanswered is posted again after the log-in.
    peer->Script({dm::tests::PaymentAnswer::Status(503)});
    StartPurchase();
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased("gem_1", kToken)));
    ASSERT_TRUE(Settle());
    // Three posts so far: two owned ones and the one answered with 503. Entering the game must add
    // exactly one.
    const std::size_t before = peer->Posts().size();
    Core::EventsManager::Publish(EventDefine::ON_ENTER_GAME);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(peer->Posts().size(), before + 1);
}

}  // namespace
}  // namespace Quillmere::Platform::testing
