#pragma once

#include <compare>
#include <cstdint>

namespace dm::engine::fixmath
{

namespace detail
{

__extension__ typedef __int128 WideInt;
__extension__ typedef unsigned __int128 WideUInt;

/// The low 64 bits of floor(n / d); d must not be zero. When the quotient fits 64 bits one hardware
/// division does it, where the 128-bit division would go through the run-time library.
inline std::uint64_t DivideUnsigned(WideUInt n, std::uint64_t d)
{
    const auto hi = static_cast<std::uint64_t>(n >> 64);
#if defined(__x86_64__)
    if (hi < d)
    {
        std::uint64_t q = 0;
        std::uint64_t r = 0;
        __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(static_cast<std::uint64_t>(n)), "d"(hi), "rm"(d) : "cc");
        return q;
    }
#endif
    return static_cast<std::uint64_t>(n / d);
}

/// num / den truncated toward zero, as the 128-bit division gives it, and wrapped to 64 bits; den
/// must not be zero.
inline std::int64_t DivideTruncating(WideInt num, std::int64_t den)
{
    const bool negative = (num < 0) != (den < 0);
    const WideUInt n = num < 0 ? WideUInt{0} - static_cast<WideUInt>(num) : static_cast<WideUInt>(num);
    const std::uint64_t d =
        den < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(den) : static_cast<std::uint64_t>(den);
    const std::uint64_t q = DivideUnsigned(n, d);
    return static_cast<std::int64_t>(negative ? std::uint64_t{0} - q : q);
}

}  // namespace detail

/// Signed Q32.32 fixed-point number: a 64-bit raw value with 32 fraction bits.
///
/// Every operation is defined for every input: addition, subtraction, negation and multiplication wrap
/// like 64-bit two's-complement arithmetic on the raw value (never undefined behaviour), and division
/// by zero yields raw -2^32 (the number -1) whatever the dividend. Multiplication and division truncate
/// the exact result toward minus infinity and toward zero respectively. Results depend only on the
/// raw inputs, so they are identical on every run, build type and machine.
class Fixed
{
public:
    static constexpr int kFractionBits = 32;
    static constexpr std::int64_t kOneRaw = std::int64_t{1} << kFractionBits;

    constexpr Fixed() = default;

    static constexpr Fixed FromRaw(std::int64_t raw)
    {
        Fixed f;
        f.raw_ = raw;
        return f;
    }
    /// The whole number v; wraps when v is outside the 32-bit range.
    static constexpr Fixed FromInt(std::int64_t v)
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << kFractionBits));
    }
    /// num / den, truncated toward zero; den 0 gives -1 like division.
    static Fixed FromRatio(std::int64_t num, std::int64_t den);
    /// f × 2^32 computed in single precision, truncated toward zero (0.01f is raw 0x28F5C28).
    /// NaN gives zero; values beyond the range saturate to MaxValue / MinValue (infinities included).
    static Fixed FromFloat(float f)
    {
        // Inline: positions are kept in floats and read back on every query.
        const float scaled = f * 4294967296.0f;
        constexpr float kLimit = 9223372036854775808.0f;
        if (scaled < kLimit && scaled > -kLimit) [[likely]]
        {
            return FromRaw(static_cast<std::int64_t>(scaled));  // truncates toward zero
        }
        return FromFloatOutside(scaled);
    }
    /// d × 2^32 computed in double precision, truncated toward zero; NaN and overflow as FromFloat.
    static Fixed FromDouble(double d);

    constexpr std::int64_t Raw() const { return raw_; }
    /// The nearest single-precision value of the raw value, scaled by 2^-32 (exact scaling).
    float ToFloat() const { return static_cast<float>(raw_) * (1.0f / 4294967296.0f); }
    double ToDouble() const;
    /// Arithmetic shift right by 32: rounds toward minus infinity (-0.5 gives -1).
    constexpr std::int32_t ToInt() const { return static_cast<std::int32_t>(raw_ >> kFractionBits); }

    static constexpr Fixed Zero() { return FromRaw(0); }
    static constexpr Fixed One() { return FromRaw(kOneRaw); }
    static constexpr Fixed Half() { return FromRaw(kOneRaw / 2); }
    /// The smallest positive value, raw 1.
    static constexpr Fixed Epsilon() { return FromRaw(1); }
    static constexpr Fixed MaxValue() { return FromRaw(INT64_MAX); }
    static constexpr Fixed MinValue() { return FromRaw(INT64_MIN); }
    /// π truncated to an even raw value, so HalfPi and TwoPi are exact multiples of it and the trig
    /// functions are exact at 0, ±π/2 and ±π.
    static constexpr Fixed Pi() { return FromRaw(13493037704); }
    static constexpr Fixed HalfPi() { return FromRaw(13493037704 / 2); }
    static constexpr Fixed TwoPi() { return FromRaw(13493037704 * 2); }
    /// π / 180 and 180 / π, nearest raw values.
    static constexpr Fixed Deg2Rad() { return FromRaw(74961321); }
    static constexpr Fixed Rad2Deg() { return FromRaw(246083499208); }

    friend constexpr Fixed operator+(Fixed a, Fixed b) { return FromRaw(Wrap(U(a.raw_) + U(b.raw_))); }
    friend constexpr Fixed operator-(Fixed a, Fixed b) { return FromRaw(Wrap(U(a.raw_) - U(b.raw_))); }
    friend constexpr Fixed operator-(Fixed a) { return FromRaw(Wrap(0 - U(a.raw_))); }
    friend constexpr Fixed operator+(Fixed a) { return a; }
    friend constexpr Fixed operator*(Fixed a, Fixed b)
    {
        // The exact 128-bit product, floored back to 32 fraction bits and wrapped to 64 bits.
        const Int128 p = static_cast<Int128>(a.raw_) * b.raw_;
        return FromRaw(static_cast<std::int64_t>(p >> kFractionBits));
    }
    // Inline: the battle divides in most of its geometry, and the call cost more than the division.
    friend Fixed operator/(Fixed a, Fixed b)
    {
        if (b.raw_ == 0)
        {
            return FromRaw(-kOneRaw);
        }
        return FromRaw(detail::DivideTruncating(static_cast<Int128>(a.raw_) * kOneRaw, b.raw_));
    }
    /// Remainder with the sign of the dividend; a zero divisor gives zero.
    friend Fixed operator%(Fixed a, Fixed b);

    Fixed& operator+=(Fixed b) { return *this = *this + b; }
    Fixed& operator-=(Fixed b) { return *this = *this - b; }
    Fixed& operator*=(Fixed b) { return *this = *this * b; }
    Fixed& operator/=(Fixed b) { return *this = *this / b; }
    Fixed& operator%=(Fixed b) { return *this = *this % b; }

    friend constexpr bool operator==(Fixed a, Fixed b) = default;
    friend constexpr std::strong_ordering operator<=>(Fixed a, Fixed b) = default;

    /// |x|; Abs(MinValue) wraps to MinValue.
    friend constexpr Fixed Abs(Fixed x) { return x.raw_ < 0 ? -x : x; }
    friend constexpr Fixed Min(Fixed a, Fixed b) { return b < a ? b : a; }
    friend constexpr Fixed Max(Fixed a, Fixed b) { return a < b ? b : a; }
    /// x limited to [lo, hi]; lo wins when lo > hi.
    friend constexpr Fixed Clamp(Fixed x, Fixed lo, Fixed hi) { return x < lo ? lo : (hi < x ? hi : x); }
    friend constexpr Fixed Clamp01(Fixed x) { return Clamp(x, Zero(), One()); }
    /// -1, 0 or 1.
    friend constexpr int Sign(Fixed x) { return (x.raw_ > 0) - (x.raw_ < 0); }
    /// The greatest whole number not above x.
    friend constexpr Fixed Floor(Fixed x) { return FromRaw(x.raw_ & ~(kOneRaw - 1)); }
    /// The least whole number not below x (wraps past MaxValue's whole part).
    friend constexpr Fixed Ceiling(Fixed x) { return Floor(FromRaw(Wrap(U(x.raw_) + U(kOneRaw - 1)))); }
    /// The nearest whole number, halves to the even one (2.5 gives 2, -2.5 gives -2).
    friend Fixed Round(Fixed x);

private:
    __extension__ typedef __int128 Int128;

    /// NaN, ±2^63 and beyond, already scaled.
    static Fixed FromFloatOutside(float scaled);

    static constexpr std::uint64_t U(std::int64_t v) { return static_cast<std::uint64_t>(v); }
    static constexpr std::int64_t Wrap(std::uint64_t v) { return static_cast<std::int64_t>(v); }

    std::int64_t raw_ = 0;
};

}  // namespace dm::engine::fixmath
