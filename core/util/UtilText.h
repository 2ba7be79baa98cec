#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Fixed.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// Text and number helpers of the shared helper namespace. Texts are UTF-8.
namespace Util
{

/// The localisation package's term lookup: the translation of a term in the current language, or
/// none when the tables do not hold it. Set by the host; without one every term is untranslated.
using TermLookup = std::function<std::optional<std::string>(std::string_view term)>;
void SetTermLookup(TermLookup lookup);

/// The translation of the term; the term itself when the translation is empty or missing.
std::string FormatLocalizationWord(std::string_view str);
/// Every "{[name]}" placeholder replaced by param0 (itself translated when it is a term).
std::string FormatLocalizationWord(std::string_view str, std::string_view param0);
/// Each "{[name]}" whose name is a key replaced by its (translated) value; others stay.
std::string FormatLocalizationWord(std::string_view str, const std::map<std::string, std::string>& paramdic);

/// Every "{[name]}" placeholder replaced by the count. A count of exactly one takes the term's
/// "<term>_ONE" form when the current language holds one ("1 day"); without it the term serves every
/// count.
std::string FormatCountWord(std::string_view str, std::int64_t count);

/// Short count text: below 100000 the number grouped by commas ("99,999", "-5,000,000"); above, the
/// whole part in K, M or B with one truncated decimal, dropped when 0 ("123.4K", "1M", "1,234.5B").
std::string GetTextNumberLongKMBT(std::int64_t v);

/// A four-decimal table integer as a fraction: v × 0.0001, halves away from zero at 4 decimals.
double RoundClip4(std::int64_t v);
/// A fraction back to a four-decimal integer: v × 10000 truncated toward zero (0.57 gives 5699,
/// which the battle's tables have always carried).
std::int64_t RevertRoundClip4(double v);
/// The fixed-point product v × 10000, floored to a whole number.
std::int64_t RevertRoundClip4(dm::engine::fixmath::Fixed v);
/// Halves away from zero at 4 decimals.
double RoundClip(double d);
/// Halves away from zero.
double Round(double v);
/// Halves to even, at 3 or p decimals.
float RoundFloat(float v, int p = 3);
double RoundDouble(double v);
double RoundDoubleDigits(double v, int p);
/// ceil(v × 10^p) as a whole number, divided back.
double RoundUpDoubleDigits(double v, int p);

inline double Min(double a, double b)
{
    return a < b ? a : b;
}
inline double Max(double a, double b)
{
    return a > b ? a : b;
}
inline float Min(float a, float b)
{
    return a < b ? a : b;
}
inline float Max(float a, float b)
{
    return a > b ? a : b;
}
inline int Min(int a, int b)
{
    return a < b ? a : b;
}
inline int Max(int a, int b)
{
    return b < a ? a : b;
}
inline float Abs(float a)
{
    return a > 0 ? a : -a;
}
/// The most negative int stays negative (no overflow: it wraps as two's complement).
inline int Abs(int a)
{
    return a < 0 ? static_cast<int>(0u - static_cast<unsigned>(a)) : a;
}
inline double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
inline std::uint64_t CombineInt2ULong(std::int32_t low, std::int32_t high)
{
    return std::uint64_t{static_cast<std::uint32_t>(low)} | std::uint64_t{static_cast<std::uint32_t>(high)}
                                                                << 32;
}
inline void GetLong2int(std::uint64_t val, std::int32_t& low, std::int32_t& high)
{
    low = static_cast<std::int32_t>(static_cast<std::uint32_t>(val));
    high = static_cast<std::int32_t>(static_cast<std::uint32_t>(val >> 32));
}

/// The texts joined in order.
template <typename... Texts>
requires(sizeof...(Texts) >= 2 && sizeof...(Texts) <= 8) std::string Concat(const Texts&... texts)
{
    std::string out;
    out.reserve((std::string_view(texts).size() + ...));
    (out.append(std::string_view(texts)), ...);
    return out;
}

/// Removes characters outside the Basic Multilingual Plane, private-use (Co) and unassigned (Cn)
/// characters, and U+2702 to U+27B0. Invalid UTF-8 becomes U+FFFD first.
std::string FilterEmoji(std::string_view str);
/// Every U+0020 replaced by U+00A0, so a line breaker does not split there.
std::string VerifySpaceCNWord(std::string_view input);
/// The UTF-16 little-endian bytes of s, each as 8 binary digits.
std::string EncodeBinary(std::string_view s);
/// The first run of 8-digit groups in s read back as UTF-16 little-endian (empty without one).
std::string DecodeBinary(std::string_view s);
/// SHA-256 of the UTF-8 bytes as 64 upper-case hexadecimal digits.
std::string Sha256(std::string_view data);

std::int64_t GenUUID();
/// [0, max), [min, max) and [min, max] (floats) from the engine's random source.
int GetRandomValue(dm::engine::fixmath::EngineRandom& random, int max);
int GetRandomValue(dm::engine::fixmath::EngineRandom& random, int min, int max);
float GetRandomValue(dm::engine::fixmath::EngineRandom& random, float min, float max);

/// The hash-table growth series.
extern const std::array<int, 72> primes;
/// The first prime of the series at least min; min itself beyond the last.
int GetPrime(int min);

/// Adds every entry of from to dest; dest must hold none of from's keys (throws std::invalid_argument).
template <typename Map>
void DictionaryAddRange(const Map& from, Map& dest)
{
    for (const auto& [key, value] : from)
    {
        if (!dest.emplace(key, value).second)
        {
            throw std::invalid_argument("DictionaryAddRange: the key is already in the destination");
        }
    }
}

}  // namespace Util
