/*
 * Compares percent-encoded output with fixed pairs, for single values and for form fields joined
 * by = and &.
 */
#include "net/http/UrlEncoding.h"

#include <gtest/gtest.h>

using Ostrel::Net::UrlEncoding;

TEST(UrlEncoding, KeepsOnlyUnreservedCharacters)
{
    struct Case
    {
        std::string text;
        std::string encoded;
    };
    // The length 5 in the nul case keeps the x after the embedded zero; a plain literal would end
    // at the zero.
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a%20b"},
        {"../admin?x=1&y=2#frag", "..%2Fadmin%3Fx%3D1%26y%3D2%23frag"},
        {"line\r\nHost: evil", "line%0D%0AHost%3A%20evil"},
        {"\xE5\x90\x8D", "%E5%90%8D"},
        {std::string("nul\0x", 5), "nul%00x"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UrlEncoding::Encode(c.text), c.encoded) << c.text;
    }
}

TEST(UrlEncoding, EncodesBothSidesOfFormFields)
{
    EXPECT_EQ(UrlEncoding::EncodeForm({{"a&b", "1=2"}, {"name", "x y"}}), "a%26b=1%3D2&name=x%20y");
    EXPECT_EQ(UrlEncoding::EncodeForm({}), "");
}
