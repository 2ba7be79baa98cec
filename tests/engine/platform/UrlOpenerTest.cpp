/*
 * Passes a table of addresses, some acceptable and some not, to a single RecordingUrlOpener,
 * checking each return value and then the recorded list as a whole.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::engine::platform
{
namespace
{

TEST(UrlOpener, OpensOnlyWebAddresses)
{
    struct Case
    {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/store?id=1", true},
        {"HTTP://example.org", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/a b", false},
        {"", false},
    };
    // The cases share this opener, so a refused address that was recorded anyway would show up as
    // an extra entry in the final comparison.
    RecordingUrlOpener opener;
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        EXPECT_EQ(opener.OpenUrl(c.url), c.accepted) << c.url;
        if (c.accepted)
        {
            expected.emplace_back(c.url);
        }
    }
    EXPECT_EQ(opener.Opened(), expected);
}

}  // namespace
}  // namespace dm::engine::platform
