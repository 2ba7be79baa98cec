/*
 * Checks that secrets are masked in text bound for analytics, that long text is cut to a byte
 * limit, and which key names mark their value as secret.
 */
#include "platform/analytics/Redaction.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace Quillmere::Core
{
namespace
{

TEST(RedactForAnalytics, TakesSecretsOutAndCutsTheText)
{
    // Only the value is replaced, so the key, quotes and following text stay readable. A long
    // hexadecimal id is masked even without a key, while a long plain word is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"NullReference: at Login", "NullReference: at Login"},
        {"login failed token=abc123def", "login failed token=***"},
        {"accountToken: \"g1a2b3\", role 7", "accountToken: \"***\", role 7"},
        {"{\"sessionKey\":\"k9\",\"id\":4}", "{\"sessionKey\":\"***\",\"id\":4}"},
        {"GET https://user:pw@pay.example/verify?receipt=MIIB",
         "GET https://***@pay.example/verify?receipt=***"},
        {"id 6f1e2d3c4b5a69788796a5b4c3d2e1f0 seen", "id *** seen"},
        {"AuthorizationHeader=Bearer", "AuthorizationHeader=***"},
        {"ProtobufMessageFactoryCouldNotBeFound", "ProtobufMessageFactoryCouldNotBeFound"},
    };
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(RedactForAnalytics(in, 1024), out) << in;
    }
    const std::string longText(5000, 'x');
    EXPECT_EQ(RedactForAnalytics(longText, 100).size(), 100u);
    // Cut on a character boundary: "é" is two bytes.
    const std::string accents = std::string(60, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    // The text has 66 bytes. The ellipsis takes 3 of the 64 allowed, leaving 61, which would split
    // the first "é"; the cut therefore falls back to 60.
    const std::string cut = RedactForAnalytics(accents, 64);
    EXPECT_LE(cut.size(), 64u);
    EXPECT_TRUE(cut.ends_with("\xE2\x80\xA6"));
    EXPECT_EQ(cut.substr(0, 60), std::string(60, 'a'));
}

// Names match across camel case, dashes and underscores, and inside longer names: tokens_left
// counts as secret too.
TEST(NamesSecret, KnowsTheKeysWhoseValuesAreSecrets)
{
    for (const char* key :
         {"purchaseToken", "receipt-data", "roleToken", "signature", "authCode", "api_key", "tokens_left"})
    {
        EXPECT_TRUE(NamesSecret(key)) << key;
    }
    for (const char* key : {"player_id", "product_code", "room_id", "ad_event_type"})
    {
        EXPECT_FALSE(NamesSecret(key)) << key;
    }
}

}  // namespace
}  // namespace Quillmere::Core
