#include "engine/text/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dm::engine::text::Printable;

TEST(Printable, EscapesControlsAndBrokenUtf8AndKeepsTheRest)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain name_01", "plain name_01"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"tab\tnew\nline\rdel\x7f", "tab\\x09new\\x0aline\\x0ddel\\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\xC2\x9B"
         "31m",
         "\\xc2\\x9b31m"},  // C1 control-sequence introducer
        {"caf\xC3\xA9 \xE5\xA5\xBD \xF0\x9F\x8E\xAE", "caf\xC3\xA9 \xE5\xA5\xBD \xF0\x9F\x8E\xAE"},
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},    // first character past the C1 range
        {"cut \xE5\xA5", "cut \\xe5\\xa5"},  // truncated sequence
        {"\xC0\xAF \xED\xA0\x80 \xFF",
         "\\xc0\\xaf \\xed\\xa0\\x80 \\xff"},  // overlong, surrogate, never valid
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Printable(c.in), c.out);
    }
}

}  // namespace

namespace
{

// A cut echo stays short, never splits a character, and says how long the whole was.
TEST(Printable, CutsALongTextOnACharacterAndSaysItsLength)
{
    using dm::engine::text::Printable;
    EXPECT_EQ(Printable("short", 40), "short");
    EXPECT_EQ(Printable(std::string(1000000, 'x'), 8), "xxxxxxxx... (1000000 bytes)");
    // Three-byte characters: 8 bytes hold two of them whole, not a third's first bytes.
    EXPECT_EQ(Printable("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 8), "\xE4\xB8\xAD\xE4\xB8\xAD... (9 bytes)");
    EXPECT_EQ(Printable(std::string("\x1b[2J") + std::string(100, 'y'), 4), "\\x1b[2J... (104 bytes)");
}

}  // namespace
