/*
 * Translates and fills in terms, formats and rounds numbers, cleans and encodes text, and offers
 * small hashing, random and prime helpers. Localised text goes through Translated first and then
 * Substitute, which translates the inserted values as well. The term lookup is the state shared
 * here, guarded by one mutex, and until SetTermLookup supplies one, terms come back unchanged.
 * Functions that split text into code points sanitise their UTF-8 first, so the ICU macros work on
 * well-formed input.
 */
#include "core/util/UtilText.h"

#include "core/crypto/Digest.h"
#include "core/events/ThreadContextManager.h"
#include "core/storage/Utf8.h"
#include "core/util/IcuLibrary.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <regex>

namespace Util
{
namespace
{

std::mutex& LookupMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold LookupMutex while they use the returned reference.
TermLookup& Lookup()
{
    static TermLookup lookup;
    return lookup;
}

std::optional<std::string> Translate(std::string_view term)
{
    // The lookup is copied under the lock and called after it is released. A lookup that itself
    // calls these helpers therefore cannot deadlock, but one that has just been replaced may still
    // be running.
    TermLookup lookup;
    {
        std::lock_guard lock(LookupMutex());
        lookup = Lookup();
    }
    if (!lookup || term.empty())
    {
        return std::nullopt;
    }
    auto text = lookup(term);
    // An empty translation counts as missing, so Translated shows the term instead of a blank.
    if (text && text->empty())
    {
        return std::nullopt;
    }
    return text;
}

std::string Translated(std::string_view term)
{
    auto text = Translate(term);
    return text ? *text : std::string(term);
}

/// Replaces each "{[name]}" for which value(name) answers; a value that is a term is translated.
std::string Substitute(std::string_view text,
                       const std::function<std::optional<std::string>(std::string_view)>& value)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size())
    {
        const auto open = text.find("{[", at);
        // In "Hi {[name]}!" open is 3 and close is 9, so the name is the 4 characters from 5 and
        // scanning resumes at 11. Without an opening mark, close becomes npos too.
        const auto close = open == std::string_view::npos ? open : text.find("]}", open + 2);
        if (close == std::string_view::npos)
        {
            // An opening mark that is never closed is plain text, copied along with the rest.
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        const auto name = text.substr(open + 2, close - open - 2);
        if (const auto v = value(name))
        {
            // Scanning goes on in the source text, so placeholders inside an inserted value are
            // not expanded.
            out += Translated(*v);
        }
        else
        {
            // An unanswered name keeps its marks and stays visible in the result.
            out.append(text.substr(open, close + 2 - open));
        }
        at = close + 2;
    }
    return out;
}

std::string Grouped(std::int64_t v)
{
    const bool negative = v < 0;
    // Negating the smallest 64-bit value directly would overflow, so 1 is added before the
    // negation and again afterwards as unsigned: -5 becomes 4, then 5.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in wherever a multiple of three digits remains: 1234567 has 7 digits, so at
        // i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
        {
            out += ',';
        }
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

double Pow10(int p)
{
    return std::pow(10.0, p);
}

void AppendUtf8(std::string& out, UChar32 c)
{
    char buffer[4];
    std::int32_t n = 0;
    UBool error = false;
    U8_APPEND(buffer, n, 4, c, error);
    // A surrogate or a value above U+10FFFF sets the error and adds nothing, so callers that want
    // a replacement character must pass it themselves.
    if (!error)
    {
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

void SetTermLookup(TermLookup lookup)
{
    std::lock_guard lock(LookupMutex());
    Lookup() = std::move(lookup);
}

std::string FormatLocalizationWord(std::string_view str)
{
    return Translated(str);
}

std::string FormatLocalizationWord(std::string_view str, std::string_view param0)
{
    // The placeholder's name is ignored, so every placeholder receives the same value.
    return Substitute(Translated(str),
                      [param0](std::string_view) { return std::optional<std::string>(param0); });
}

std::string FormatLocalizationWord(std::string_view str, const std::map<std::string, std::string>& paramdic)
{
    return Substitute(Translated(str),
                      [&paramdic](std::string_view name) -> std::optional<std::string>
                      {
                          // The map's default comparator has no string_view lookup, hence the
                          // temporary string.
                          const auto it = paramdic.find(std::string(name));
                          return it == paramdic.end() ? std::nullopt : std::optional<std::string>(it->second);
                      });
}

std::string FormatCountWord(std::string_view str, std::int64_t count)
{
    std::string term(str);
    if (count == 1)
    {
        // A count of 1 uses the "_ONE" term only if that has a translation: "DAY" becomes
        // "DAY_ONE", or stays "DAY" without one. The count then fills every placeholder.
        if (const std::string one = term + "_ONE"; Translate(one))
        {
            term = one;
        }
    }
    return FormatLocalizationWord(term, std::to_string(count));
}

std::string GetTextNumberLongKMBT(std::int64_t v)
{
    // Negative numbers of any size also end here and are written in full. 99999 gives "99,999",
    // while 100000 gives "100K".
    if (v < 100000)
    {
        return Grouped(v);
    }
    std::int64_t b = 1000000000;
    std::int64_t c = 100000000;
    const char* suffix = "B";
    if (v < 1000000)
    {
        b = 1000;
        c = 100;
        suffix = "K";
    }
    else if (v <= 999999999)
    {
        b = 1000000;
        c = 100000;
        suffix = "M";
    }
    // Whole numbers: exact where the double form would round values past 2^53.
    const std::int64_t whole = v / b;
    // The decimal is cut, not rounded, so a value never moves up to the next suffix: 999999 gives
    // "999.9K" and 1290000 gives "1.2M". A zero decimal is left out, so 1000000 gives "1M".
    const std::int64_t digit = (v % b) / c;
    return Grouped(whole) + (digit != 0 ? "." + std::to_string(digit) : std::string()) + suffix;
}

double RoundClip4(std::int64_t v)
{
    // Reads v as ten-thousandths: 12345 gives 1.2345. Scaling up, rounding and dividing again
    // removes the error left by multiplying with 0.0001.
    return std::round(static_cast<double>(v) * 0.0001 * 10000.0) / 10000.0;
}

std::int64_t RevertRoundClip4(double v)
{
    // Cuts toward zero, so 0.00019 gives 1. The product must fit into 64 bits for the cast to be
    // defined.
    return static_cast<std::int64_t>(std::trunc(v * 10000.0));
}

std::int64_t RevertRoundClip4(dm::engine::fixmath::Fixed v)
{
    // Shifting out the fraction rounds down, not toward zero: a product of -1.5 gives -2 here and
    // -1 in the double version.
    return (v * dm::engine::fixmath::Fixed::FromInt(10000)).Raw() >>
           dm::engine::fixmath::Fixed::kFractionBits;
}

double RoundClip(double d)
{
    // Four decimals, with halves going away from zero: 1.23456 gives 12346 and then 1.2346.
    return std::round(d * 10000.0) * 0.0001;
}

double Round(double v)
{
    return std::round(v);
}

double RoundDoubleDigits(double v, int p)
{
    const double s = Pow10(p);
    // In the default rounding mode nearbyint takes halves to the even neighbour: 2.5 with p = 0
    // gives 2, where Round gives 3.
    return std::nearbyint(v * s) / s;
}

float RoundFloat(float v, int p)
{
    return static_cast<float>(RoundDoubleDigits(static_cast<double>(v), p));
}

double RoundDouble(double v)
{
    return RoundDoubleDigits(v, 3);
}

double RoundUpDoubleDigits(double v, int p)
{
    const double s = Pow10(p);
    // Rounds toward positive infinity: with p = 1, 1.21 gives 1.3 and -1.29 gives -1.2. The scaled
    // value must fit into 64 bits.
    return static_cast<double>(static_cast<std::int64_t>(std::ceil(v * s))) / s;
}

std::string FilterEmoji(std::string_view str)
{
    const std::string text =
        dm::core::Utf8::Sanitize(reinterpret_cast<const std::uint8_t*>(str.data()), str.size());
    // Without ICU only the planes above the first and the dingbats go.
    std::string unavailable;
    const IcuLibrary* icu = IcuLibrary::Get(unavailable);
    std::string out;
    out.reserve(text.size());
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length)
    {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // Without ICU every character gets a type that the test below does not look for, leaving
        // only its two range checks active.
        const std::int8_t type =
            icu != nullptr ? icu->u_charType(c) : static_cast<std::int8_t>(U_OTHER_SYMBOL);
        // The first check removes everything beyond U+FFFF, so rare ideographs up there go along
        // with the emoji.
        const bool drop =
            c > 0xFFFF || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || (c >= 0x2702 && c <= 0x27B0);
        if (!drop)
        {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string VerifySpaceCNWord(std::string_view input)
{
    std::string out;
    out.reserve(input.size());
    for (const char ch : input)
    {
        // Comparing single bytes is enough, since every byte of a multi-byte UTF-8 character is
        // 0x80 or higher. The replacement is U+00A0, the no-break space, one byte longer than the
        // blank.
        if (ch == ' ')
        {
            out += "\xC2\xA0";
        }
        else
        {
            out += ch;
        }
    }
    return out;
}

std::string EncodeBinary(std::string_view s)
{
    const std::string text =
        dm::core::Utf8::Sanitize(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    std::string out;
    const auto bits = [&out](std::uint8_t b)
    {
        for (int k = 7; k >= 0; --k)
        {
            out += ((b >> k) & 1) ? '1' : '0';
        }
    };
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length)
    {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        UChar units[2];
        std::int32_t n = 0;
        UBool error = false;
        U16_APPEND(units, n, 2, c, error);
        if (error)
        {
            continue;  // not a code point (the sanitised text has none)
        }
        for (std::int32_t k = 0; k < n; ++k)
        {
            // Each UTF-16 unit is written low byte first, with the highest bit of each byte in
            // front: "A" is 0x0041 and gives 0100000100000000. DecodeBinary relies on this order.
            bits(static_cast<std::uint8_t>(units[k] & 0xFF));
            bits(static_cast<std::uint8_t>(units[k] >> 8));
        }
    }
    return out;
}

std::string DecodeBinary(std::string_view s)
{
    static const std::regex pattern("([01]{8})+");
    std::match_results<std::string_view::const_iterator> match;
    // Takes the first run of whole groups of eight digits. Text around it is ignored, as are up to
    // seven digits left over at its end.
    if (!std::regex_search(s.begin(), s.end(), match, pattern))
    {
        return {};
    }
    // Dereferencing the start of the match is allowed because a match has at least eight
    // characters.
    const std::string_view digits(&*match[0].first, static_cast<std::size_t>(match[0].length()));
    std::vector<UChar> units;
    std::uint8_t low = 0;
    bool haveLow = false;
    for (std::size_t g = 0; g + 8 <= digits.size(); g += 8)
    {
        std::uint8_t b = 0;
        for (std::size_t k = 0; k < 8; ++k)
        {
            b = static_cast<std::uint8_t>((b << 1) | (digits[g + k] - '0'));
        }
        if (!haveLow)
        {
            low = b;
            haveLow = true;
        }
        else
        {
            // The first byte of a pair is the low half: 0x41 and then 0x00 give 0x0041.
            units.push_back(static_cast<UChar>(low | (b << 8)));
            haveLow = false;
        }
    }
    std::string out;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(units.size());
    while (i < length)
    {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, length, c);
        // A surrogate without its partner is replaced here, because AppendUtf8 would drop it
        // silently.
        AppendUtf8(out, U_IS_SURROGATE(c) ? 0xFFFD : c);
    }
    if (haveLow)
    {
        AppendUtf8(out, 0xFFFD);  // an odd byte does not make a code unit
    }
    return out;
}

std::string Sha256(std::string_view data)
{
    // Hashes the bytes exactly as given; unlike EncodeBinary it does not sanitise them first.
    return dm::core::Digest::Hex(
        dm::core::Digest::Sha256({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}), true);
}

std::int64_t GenUUID()
{
    return Quillmere::Core::ThreadContextManager::GenUUID();
}

int GetRandomValue(dm::engine::fixmath::EngineRandom& random, int max)
{
    return random.Range(0, max);
}

int GetRandomValue(dm::engine::fixmath::EngineRandom& random, int min, int max)
{
    return random.Range(min, max);
}

float GetRandomValue(dm::engine::fixmath::EngineRandom& random, float min, float max)
{
    return random.Range(min, max);
}

// Must stay in ascending order, because GetPrime runs a binary search on it.
const std::array<int, 72> primes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};

int GetPrime(int min)
{
    // Finds the first entry not below min: 7 gives 7, 8 gives 11, and zero or less gives 3. Above
    // 7199369 min itself comes back, whether prime or not.
    const auto it = std::lower_bound(primes.begin(), primes.end(), min);
    return it == primes.end() ? min : *it;
}

}  // namespace Util
