/*
 * Evaluates roots, trigonometry, logarithms and powers on raw fixed-point integers, widening to
 * 128 bits where a product or shift needs it. Sin reads a compile-time quarter wave, and Cos and
 * Tan go through it. Atan2 reads a compile-time arc tangent table, and Atan, Asin and Acos are
 * expressed as calls to it. Log2 and Exp2 use no table, and Pow combines them when the exponent
 * has a fractional part. The only shared state is the two constant tables, so calls may come in
 * any order.
 */
#include "engine/fixmath/FixedMath.h"

#include "engine/fixmath/VectorMath.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace dm::engine::fixmath
{

namespace
{

// __extension__ keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef __int128 Int128;
using detail::UInt128;

constexpr std::int64_t kOne = Fixed::kOneRaw;
// Selects the bits below the binary point. On a negative raw value it pairs with the flooring
// right shift: -1.5 splits into -2 and 0.5.
constexpr std::int64_t kFractionMask = kOne - 1;

// The tables are evaluated by the compiler (IEEE double, round to nearest), never by the run-time
// library, so they are the same in every build.
constexpr double kPiDouble = 3.14159265358979323846;

// Taylor series in which each term is derived from the previous one, so no factorial or power is
// formed: n = 1 turns x into -x³/6.
constexpr double SeriesSin(double x)
{
    double term = x;
    double sum = x;
    for (int n = 1; n < 30; ++n)
    {
        term = -term * x * x / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

constexpr double SeriesAtan(double x)
{
    // atan x = 2 atan(x / (1 + √(1 + x²))) brings x ≤ 1 down to ≤ 0.42, where the series is quick.
    double s = 1.0 + x * x;
    double r = s;
    // Newton's iteration for √s, because std::sqrt cannot be relied on in a constant expression.
    for (int i = 0; i < 60; ++i)
    {
        r = 0.5 * (r + s / r);
    }
    const double y = x / (1.0 + r);
    double term = y;
    double sum = y;
    for (int n = 1; n < 60; ++n)
    {
        // term holds only ±y^(2n+1); the odd divisor is applied on adding, so it does not build up
        // from term to term.
        term = -term * y * y;
        sum += term / (2.0 * n + 1.0);
    }
    return 2.0 * sum;
}

// Rounds to the nearest raw unit. The cast truncates toward zero, so the half must carry the sign
// of the value: -2.6 becomes -3.1, then -3.
constexpr std::int64_t ToRaw(double v)
{
    const double scaled = v * 4294967296.0;
    return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// Entry i is the sine of i/1024 of a right angle, so entry 512 is sin 45°. The extra last entry
// gives interval 1023 a right-hand end.
constexpr std::array<std::int64_t, kSineTableSize + 1> MakeSineTable()
{
    std::array<std::int64_t, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i)
    {
        t[static_cast<std::size_t>(i)] = ToRaw(SeriesSin(kPiDouble / 2.0 * i / kSineTableSize));
    }
    // Both ends are pinned so that the sine at 0 and π/2 does not depend on how the series rounds.
    t[0] = 0;
    t[kSineTableSize] = kOne;
    return t;
}

constexpr std::array<std::int64_t, kAtanTableSize + 1> MakeAtanTable()
{
    std::array<std::int64_t, kAtanTableSize + 1> t{};
    for (int i = 0; i <= kAtanTableSize; ++i)
    {
        t[static_cast<std::size_t>(i)] = ToRaw(SeriesAtan(static_cast<double>(i) / kAtanTableSize));
    }
    t[0] = 0;
    // Taken from Fixed::Pi, not the series, so that the diagonals agree with the constant Atan2
    // subtracts from.
    t[kAtanTableSize] = Fixed::Pi().Raw() / 4;
    return t;
}

constexpr std::array<std::int64_t, kSineTableSize + 1> kSine = MakeSineTable();
constexpr std::array<std::int64_t, kAtanTableSize + 1> kAtan = MakeAtanTable();

// Linear blend with fraction in [0, 2^32). The shift floors for falling segments too: halfway from
// 10 to 13 and halfway from 13 to 10 both give 11.
std::int64_t Interpolate(std::int64_t a, std::int64_t b, std::int64_t fraction)
{
    return a + static_cast<std::int64_t>((static_cast<Int128>(b - a) * fraction) >> Fixed::kFractionBits);
}

// For the rising quarter only; index must stay below kSineTableSize because the next entry is read
// as well.
std::int64_t SineAt(std::size_t index, std::int64_t fraction)
{
    return Interpolate(kSine[index], kSine[index + 1], fraction);
}

// Atan of a ratio in [0, 1], given as a raw value in [0, 2^32].
std::int64_t AtanOfUnitRatio(std::int64_t ratio)
{
    // The bits above the binary point pick the interval and the rest is the position inside it: a
    // ratio of 0.3 gives 307.2, so index 307 and fraction 0.2.
    const Int128 position = static_cast<Int128>(ratio) * kAtanTableSize;
    const auto index = static_cast<std::size_t>(position >> Fixed::kFractionBits);
    // A ratio of exactly 1 lands on index 1024, which has no following entry to interpolate
    // towards.
    if (index >= static_cast<std::size_t>(kAtanTableSize))
    {
        return kAtan[kAtanTableSize];
    }
    const auto fraction = static_cast<std::int64_t>(position & kFractionMask);
    return Interpolate(kAtan[index], kAtan[index + 1], fraction);
}

}  // namespace

// Shifting the raw value by another 32 bits first makes the integer root come out in raw units:
// 4.0 is 4·2^32, becomes 4·2^64, and its root 2·2^32 is 2.0.
Fixed Sqrt(Fixed x)
{
    if (x.Raw() <= 0)
    {
        return Fixed::Zero();
    }
    return Fixed::FromRaw(static_cast<std::int64_t>(
        detail::IntegerSqrt(static_cast<UInt128>(x.Raw()) << Fixed::kFractionBits)));
}

// The divisor carries the same 32-bit scale as degrees, so only the scale of π remains and there
// is a single truncation: 90 gives half of Pi's raw value.
Fixed DegreesToRadians(Fixed degrees)
{
    return Fixed::FromRaw(detail::DivideTruncating(static_cast<Int128>(degrees.Raw()) * Fixed::Pi().Raw(),
                                                   std::int64_t{180} << Fixed::kFractionBits));
}

Fixed RadiansToDegrees(Fixed radians)
{
    // The multiplication binds tighter than the shift, so the whole product is scaled up before
    // dividing by the raw π.
    return Fixed::FromRaw(detail::DivideTruncating(
        static_cast<Int128>(radians.Raw()) * 180 << Fixed::kFractionBits, Fixed::Pi().Raw()));
}

Fixed Sin(Fixed radians)
{
    const std::int64_t twoPi = Fixed::TwoPi().Raw();
    std::int64_t a = radians.Raw() % twoPi;
    // The remainder takes the sign of the dividend; one added turn brings it into [0, 2π), which
    // keeps step within 0 to 4095.
    if (a < 0)
    {
        a += twoPi;
    }
    // Position in quarter-table steps: 4·N steps per turn. The exact division keeps π/2 multiples exact.
    const Int128 position = detail::DivideTruncating(
        static_cast<Int128>(a) * (4 * kSineTableSize) << Fixed::kFractionBits, twoPi);
    const auto step = static_cast<std::int64_t>(position >> Fixed::kFractionBits);
    const auto fraction = static_cast<std::int64_t>(position & kFractionMask);
    const auto quadrant = step / kSineTableSize;
    const auto index = static_cast<std::size_t>(step % kSineTableSize);
    std::int64_t value = 0;
    switch (quadrant)
    {
        case 0:
            value = SineAt(index, fraction);
            break;
        // The second quarter runs the table backwards. 120° is step 1365.33, so index 341 blends
        // from entry 683 to 682, on either side of 60°.
        case 1:
            value = Interpolate(kSine[kSineTableSize - index], kSine[kSineTableSize - index - 1], fraction);
            break;
        case 2:
            value = -SineAt(index, fraction);
            break;
        // Quadrant 3: the backwards walk of case 1, negated.
        default:
            value = -Interpolate(kSine[kSineTableSize - index], kSine[kSineTableSize - index - 1], fraction);
            break;
    }
    return Fixed::FromRaw(value);
}

// Uses cos x = sin(x + π/2), so it shares the sine table and its exact points: 0 becomes sin(π/2),
// which is 1.
Fixed Cos(Fixed radians)
{
    // Reduce first so adding π/2 cannot wrap.
    return Sin((radians % Fixed::TwoPi()) + Fixed::HalfPi());
}

Fixed Tan(Fixed radians)
{
    const Fixed s = Sin(radians);
    const Fixed c = Cos(radians);
    // Keeps the division below from seeing a zero divisor, as happens at the Fixed constants ±π/2.
    if (c == Fixed::Zero())
    {
        return s < Fixed::Zero() ? Fixed::MinValue() : Fixed::MaxValue();
    }
    return s / c;
}

Fixed Atan2(Fixed y, Fixed x)
{
    // The axes are answered before any division, so (0, 0) never reaches a quotient and the axis
    // angles are the constants themselves.
    if (y.Raw() == 0)
    {
        return x.Raw() < 0 ? Fixed::Pi() : Fixed::Zero();
    }
    if (x.Raw() == 0)
    {
        return y.Raw() > 0 ? Fixed::HalfPi() : -Fixed::HalfPi();
    }
    // Magnitudes as unsigned so that MinValue is handled.
    const UInt128 ax = x.Raw() < 0 ? UInt128{0} - static_cast<UInt128>(static_cast<Int128>(x.Raw()))
                                   : static_cast<UInt128>(x.Raw());
    const UInt128 ay = y.Raw() < 0 ? UInt128{0} - static_cast<UInt128>(static_cast<Int128>(y.Raw()))
                                   : static_cast<UInt128>(y.Raw());
    std::int64_t angle = 0;
    // Dividing the smaller magnitude by the larger keeps the ratio within the table's [0, 1]. The
    // steeper case uses atan(r) = π/2 − atan(1/r).
    if (ay <= ax)
    {
        angle = AtanOfUnitRatio(static_cast<std::int64_t>(
            detail::DivideUnsigned(ay << Fixed::kFractionBits, static_cast<std::uint64_t>(ax))));
    }
    else
    {
        angle = Fixed::HalfPi().Raw() - AtanOfUnitRatio(static_cast<std::int64_t>(detail::DivideUnsigned(
                                            ax << Fixed::kFractionBits, static_cast<std::uint64_t>(ay))));
    }
    // The angle so far is for the first quadrant; x mirrors it about the y axis, then y sets the
    // sign. For y = -1, x = -1 it goes π/4, 3π/4, -3π/4.
    if (x.Raw() < 0)
    {
        angle = Fixed::Pi().Raw() - angle;
    }
    return Fixed::FromRaw(y.Raw() < 0 ? -angle : angle);
}

Fixed Atan(Fixed x)
{
    return Atan2(x, Fixed::One());
}

namespace
{

// √(1 − x²) for x already clamped to [-1, 1].
Fixed Cofactor(Fixed x)
{
    return Sqrt(Fixed::One() - x * x);
}

}  // namespace

// The angle of the point (√(1−x²), x). At ±1 the root is zero, so Atan2 answers from its axis case
// with exactly ±π/2.
Fixed Asin(Fixed x)
{
    const Fixed c = Clamp(x, -Fixed::One(), Fixed::One());
    return Atan2(c, Cofactor(c));
}

// Asin with the coordinates swapped. The root is never negative, which keeps the result in [0, π].
Fixed Acos(Fixed x)
{
    const Fixed c = Clamp(x, -Fixed::One(), Fixed::One());
    return Atan2(Cofactor(c), c);
}

Fixed Log2(Fixed x)
{
    // Also shields __builtin_clzll, whose result is undefined for zero.
    if (x.Raw() <= 0)
    {
        return Fixed::MinValue();
    }
    const auto raw = static_cast<std::uint64_t>(x.Raw());
    const int msb = 63 - __builtin_clzll(raw);
    // y in [1, 2) with 62 fraction bits; each squaring gives the next bit of the fraction.
    constexpr int kBits = 62;
    constexpr UInt128 kTwo = UInt128{1} << (kBits + 1);
    UInt128 y = msb <= kBits ? UInt128{raw} << (kBits - msb) : UInt128{raw} >> (msb - kBits);
    std::int64_t fraction = 0;
    for (int i = 1; i <= Fixed::kFractionBits; ++i)
    {
        // y stays below 2 (2^63 raw), so its square fits in 128 bits. For x = 3, y = 1.5 squares
        // to 2.25: the 1/2 bit is set and y halves to 1.125, whose square 1.27 leaves the 1/4 bit
        // clear.
        y = (y * y) >> kBits;
        if (y >= kTwo)
        {
            y >>= 1;
            fraction |= std::int64_t{1} << (Fixed::kFractionBits - i);
        }
    }
    // The whole part may be negative while the fraction never is: 0.75 gives -1 + 0.585 = -0.415.
    return Fixed::FromRaw((static_cast<std::int64_t>(msb - Fixed::kFractionBits) << Fixed::kFractionBits) +
                          fraction);
}

Fixed Exp2(Fixed x)
{
    // Floors, so the remaining fraction is never negative: -1.5 is handled as 2^-2 · 2^0.5.
    const std::int64_t whole = x.Raw() >> Fixed::kFractionBits;
    if (whole >= 31)
    {
        return Fixed::MaxValue();
    }
    if (whole < -Fixed::kFractionBits - 1)
    {
        return Fixed::Zero();
    }
    // 2^f = e^(f ln 2) for the fraction f in [0, 1), summed in 62 fraction bits.
    constexpr int kBits = 62;
    constexpr UInt128 kLn2 = 3196577161300663914ULL;
    const UInt128 f = static_cast<UInt128>(static_cast<std::uint64_t>(x.Raw() & kFractionMask))
                      << (kBits - Fixed::kFractionBits);
    const UInt128 t = (f * kLn2) >> kBits;
    UInt128 term = UInt128{1} << kBits;
    UInt128 sum = term;
    // Each pass turns t^(k-1)/(k-1)! into t^k/k!, and the loop stops early once a term truncates
    // to zero.
    for (int k = 1; k < 30 && term != 0; ++k)
    {
        term = ((term * t) >> kBits) / static_cast<unsigned>(k);
        sum += term;
    }
    // sum is below 2^63, so the shifts stay inside 128 bits.
    const int shift = kBits - Fixed::kFractionBits - static_cast<int>(whole);
    const UInt128 scaled = shift >= 0 ? sum >> shift : sum << -shift;
    return scaled > static_cast<UInt128>(INT64_MAX) ? Fixed::MaxValue()
                                                    : Fixed::FromRaw(static_cast<std::int64_t>(scaled));
}

Fixed Pow(Fixed base, Fixed exponent)
{
    // Whole exponents avoid the logarithm, which also lets a negative base through: -2 to the
    // power 3 is -8.
    if ((exponent.Raw() & kFractionMask) == 0)
    {
        std::int64_t n = exponent.Raw() >> Fixed::kFractionBits;
        const bool negative = n < 0;
        std::uint64_t k = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(n)
                                   : static_cast<std::uint64_t>(n);
        Fixed result = Fixed::One();
        Fixed square = base;
        while (k != 0)
        {
            // Each set bit of k multiplies in the matching square: 5 is binary 101, so the result
            // is base · base^4.
            if ((k & 1U) != 0)
            {
                result = result * square;
            }
            k >>= 1U;
            // Skips the squaring after the top bit, which nothing would use and which could leave
            // the range.
            if (k != 0)
            {
                square = square * square;
            }
        }
        return negative ? Fixed::One() / result : result;
    }
    if (base.Raw() <= 0)
    {
        return Fixed::Zero();
    }
    return Exp2(exponent * Log2(base));
}

}  // namespace dm::engine::fixmath
