#pragma once

#include "engine/text/Utf8.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace dm::engine::text
{

/// The bytes of a quick JSON reader over sound text: space, strings, literals, numbers and the commas and
/// closing brackets of objects and arrays. Each read answers false at the first byte it is not sure of
/// (bad syntax or UTF-8, a control byte in a string), so a careful reader can read the text again and name
/// the fault; the reader on top decides what it builds.
class JsonScan
{
public:
    explicit JsonScan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    const char* At() const { return p_; }
    bool AtEnd() const { return p_ == end_; }
    /// The byte at the cursor; only when not at the end.
    char Peek() const { return *p_; }
    bool Next(char c) const { return p_ != end_ && *p_ == c; }

    /// Skips JSON space. Indentation comes in runs of spaces after each line's end: up to eight of them a
    /// load.
    void SkipSpace()
    {
        for (;;)
        {
            if (kWordAtATime && end_ - p_ >= 8)
            {
                bool more = false;
                // Any bit left after the xor lies in a byte that is no space.
                p_ += Run([](std::uint64_t w) { return w ^ (kOnes * ' '); }, more);
                if (more)
                {
                    continue;
                }
            }
            if (p_ == end_ || !Is(*p_, kSpace))
            {
                return;
            }
            ++p_;
        }
    }

    /// A string with its escapes; the cursor is on the opening quote.
    bool String(std::string& out)
    {
        ++p_;
        for (;;)
        {
            const char* run = p_;
            SkipPlain();
            out.append(run, p_);
            if (p_ == end_)
            {
                return false;
            }
            if (*p_ == '"')
            {
                ++p_;
                return true;
            }
            if (*p_ == '\\')
            {
                ++p_;
                if (p_ == end_ || !Escape(out))
                {
                    return false;
                }
            }
            else if (!Utf8(out))  // a control byte or a byte past ASCII
            {
                return false;
            }
        }
    }

    /// The literal `word` ("true", "false", "null") at the cursor, read past.
    bool Word(std::string_view word)
    {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
        {
            return false;
        }
        p_ += word.size();
        return true;
    }

    /// A number as the JSON grammar writes it: its text, and for an integer its magnitude when that fits
    /// in 64 bits.
    struct Number
    {
        std::string_view text;
        bool negative = false;
        /// A fraction or an exponent.
        bool real = false;
        bool fits = true;
        std::uint64_t magnitude = 0;
    };

    bool ReadNumber(Number& out)
    {
        const char* start = p_;
        out = {};
        out.negative = *p_ == '-';
        p_ += out.negative ? 1 : 0;
        if (!Digit(p_, end_))
        {
            return false;
        }
        if (*p_ == '0')
        {
            ++p_;
        }
        else
        {
            while (Digit(p_, end_))
            {
                const auto digit = static_cast<std::uint64_t>(*p_++ - '0');
                out.fits =
                    out.fits && out.magnitude <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
                out.magnitude = out.magnitude * 10 + digit;
            }
        }
        if (p_ != end_ && *p_ == '.')
        {
            ++p_;
            if (!Digit(p_, end_))
            {
                return false;
            }
            while (Digit(p_, end_))
            {
                ++p_;
            }
            out.real = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E'))
        {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
            {
                ++p_;
            }
            if (!Digit(p_, end_))
            {
                return false;
            }
            while (Digit(p_, end_))
            {
                ++p_;
            }
            out.real = true;
        }
        out.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }

    /// The number's value as a double, when it is one (the library refuses a number past a double's range).
    static bool FiniteDouble(std::string_view text, double& value)
    {
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
        return failure == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
    }

    // p_ is on an array's opening bracket; `element()` reads each element from its first byte.
    template <class ReadElement>
    bool Elements(ReadElement&& element)
    {
        return Items(']', element);
    }

    // p_ is on an object's opening brace; `value(key)` reads each member's value from its first byte.
    template <class ReadValue>
    bool Members(ReadValue&& value)
    {
        return Items('}',
                     [&]
                     {
                         std::string key;
                         if (p_ == end_ || *p_ != '"' || !String(key))
                         {
                             return false;
                         }
                         SkipSpace();
                         if (p_ == end_ || *p_ != ':')
                         {
                             return false;
                         }
                         ++p_;
                         SkipSpace();
                         return value(key);
                     });
    }

private:
    // p_ is on the opening byte of an object or an array; `item()` reads each member or element.
    template <class ReadItem>
    bool Items(char close, ReadItem&& item)
    {
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == close)
        {
            ++p_;
            return true;
        }
        for (;;)
        {
            if (!item())
            {
                return false;
            }
            bool closed = false;
            if (!AfterItem(close, closed))
            {
                return false;
            }
            if (closed)
            {
                return true;
            }
        }
    }

    // After a member or an element: the closing byte (`closed`), or a comma and the space after it.
    bool AfterItem(char close, bool& closed)
    {
        SkipSpace();
        if (p_ == end_)
        {
            return false;
        }
        if (*p_ == close)
        {
            ++p_;
            closed = true;
            return true;
        }
        if (*p_ != ',')
        {
            return false;
        }
        ++p_;
        SkipSpace();
        return true;
    }

    // Byte classes, one table look a byte: the text is mostly indentation and plain ASCII strings.
    static constexpr std::uint8_t kSpace = 1;
    static constexpr std::uint8_t kPlain = 2;  // kept as it is inside a string
    static constexpr std::array<std::uint8_t, 256> kClasses = []
    {
        std::array<std::uint8_t, 256> classes{};
        for (int c = 0x20; c <= 0x7F; ++c)
        {
            classes[static_cast<std::size_t>(c)] = kPlain;
        }
        classes['"'] = 0;
        classes['\\'] = 0;
        for (const char c : {' ', '\n', '\r', '\t'})
        {
            classes[static_cast<unsigned char>(c)] |= kSpace;
        }
        return classes;
    }();

    static bool Is(char c, std::uint8_t kind)
    {
        return (kClasses[static_cast<unsigned char>(c)] & kind) != 0;
    }

    // Eight bytes from p; on a little-endian machine the text's first byte is the word's lowest, so the
    // lowest marked byte of a word below is the first such byte of the text.
    static std::uint64_t Load8(const char* p)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    static constexpr bool kWordAtATime = std::endian::native == std::endian::little;
    static constexpr std::uint64_t kOnes = 0x0101010101010101;
    static constexpr std::uint64_t kHighBits = kOnes * 0x80;

    // The high bit of each byte below `n` (at most 0x80). A borrow only runs on from a byte that is
    // below, so the lowest marked byte is exact; those above it may be marked wrongly.
    static constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint64_t n)
    {
        return (word - kOnes * n) & ~word & kHighBits;
    }

    // Bytes at p_ before the first that `stops` marks (by any bit), at most eight; `more` when none is.
    template <class Stops>
    std::size_t Run(Stops&& stops, bool& more) const
    {
        const std::uint64_t marked = stops(Load8(p_));
        more = marked == 0;
        return more ? 8 : static_cast<std::size_t>(std::countr_zero(marked)) / 8;
    }

    // Skips the plain bytes of a string (kPlain: 0x20 to 0x7F but for the quote and the backslash).
    void SkipPlain()
    {
        while (kWordAtATime && end_ - p_ >= 8)
        {
            bool more = false;
            p_ += Run(
                [](std::uint64_t w)
                {
                    return (w & kHighBits) | BytesBelow(w, 0x20) | BytesBelow(w ^ (kOnes * '"'), 1) |
                           BytesBelow(w ^ (kOnes * '\\'), 1);
                },
                more);
            if (!more)
            {
                return;
            }
        }
        while (p_ != end_ && Is(*p_, kPlain))
        {
            ++p_;
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes (a control byte is refused, as the library does).
    bool Utf8(std::string& out)
    {
        const Utf8Step step =
            NextUtf8(reinterpret_cast<const std::uint8_t*>(p_), static_cast<std::size_t>(end_ - p_));
        if (!step.wellFormed || step.length < 2)
        {
            return false;
        }
        out.append(p_, step.length);
        p_ += static_cast<std::ptrdiff_t>(step.length);
        return true;
    }

    bool Hex4(unsigned& out)
    {
        if (end_ - p_ < 4)
        {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = *p_++;
            const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                                   : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                   : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                          : 16u;
            if (digit == 16u)
            {
                return false;
            }
            out = out * 16 + digit;
        }
        return true;
    }

    // The part after the backslash; p_ is on the escape's letter.
    bool Escape(std::string& out)
    {
        const char c = *p_++;
        switch (c)
        {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned code = 0;
        if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF))
        {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
            {
                return false;
            }
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
            {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<char32_t>(code));
        return true;
    }

    static bool Digit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    const char* p_;
    const char* end_;
};

}  // namespace dm::engine::text
