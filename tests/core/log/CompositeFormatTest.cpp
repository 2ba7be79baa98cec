/*
 * Checks CompositeFormat's output for accepted patterns and its FormatError for patterns that are
 * malformed or do not suit the values.
 */
#include "core/log/CompositeFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Quillmere::Core::CompositeFormat;
using Quillmere::Core::FormatError;

TEST(CompositeFormat, ReplacesPlaceholdersByTheValuesTexts)
{
    struct Case
    {
        std::string got;
        const char* expected;
    };
    // Doubled braces stand for one literal brace, so "{{{0}}}" with 1 gives "{1}". A positive
    // width pads on the left and a negative one on the right; N1 groups the thousands and rounds
    // 1234567.26 to one decimal.
    for (const Case& c : {
             Case{CompositeFormat("{0}/{1}/{0}", {"a", 7}), "a/7/a"},
             Case{CompositeFormat("{{{0}}}", {1}), "{1}"},
             Case{CompositeFormat("{0} {1} {2}", {1.5, 1.0f, -0.1}), "1.5 1 -0.1"},
             Case{CompositeFormat("{0:f2}MB", {2.5}), "2.50MB"},
             Case{CompositeFormat("{0:D3}|{1,4}|{2,-3}|", {7, "ab", "x"}), "007|  ab|x  |"},
             Case{CompositeFormat("{0:N1} {1:X4} {2}", {1234567.26, 255, true}), "1,234,567.3 00FF True"},
             Case{CompositeFormat("{0}", {nullptr}), ""},
             Case{CompositeFormat("no placeholders", {}), "no placeholders"},
         })
    {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(CompositeFormat, RejectsPlaceholdersThatDoNotFitTheValues)
{
    // The only value is the double 1.5 at index 0, so {1} points past the list and {0:D2} asks a
    // fraction for an integer format.
    for (const char* bad : {"{1}", "{", "}", "{x}", "{0:q}", "{0,zz}", "{0:D2}"})
    {
        EXPECT_THROW(CompositeFormat(bad, {1.5}), FormatError) << bad;
    }
}

}  // namespace
