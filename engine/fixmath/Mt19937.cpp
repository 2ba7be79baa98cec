#include "engine/fixmath/Mt19937.h"

namespace dm::engine::fixmath
{

namespace
{

__extension__ typedef __int128 Int128;

constexpr std::size_t kShift = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

}  // namespace

void Mt19937::Seed(std::uint32_t seed)
{
    state_[0] = seed;
    for (std::size_t i = 1; i < kStateSize; ++i)
    {
        const std::uint32_t prev = state_[i - 1];
        state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    index_ = kStateSize;
}

void Mt19937::Twist()
{
    // Word i from words i, i + 1 and i + kShift (modulo the size), in order of i: split where the two
    // later indices wrap, so that the loops need no remainder.
    const auto mix = [this](std::size_t i, std::size_t next, std::size_t far)
    {
        const std::uint32_t y = (state_[i] & kUpperMask) | (state_[next] & kLowerMask);
        state_[i] = state_[far] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
    };
    std::size_t i = 0;
    for (; i < kStateSize - kShift; ++i)
    {
        mix(i, i + 1, i + kShift);
    }
    for (; i < kStateSize - 1; ++i)
    {
        mix(i, i + 1, i + kShift - kStateSize);
    }
    mix(i, 0, i + kShift - kStateSize);
    index_ = 0;
}

std::uint32_t Mt19937::NextUInt32()
{
    if (index_ >= kStateSize)
    {
        Twist();
    }
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

std::uint64_t Mt19937::StateHash() const
{
    // FNV-1a taken a word at a time (not a byte), the high half folded down after each word: the
    // position, then the words in order.
    std::uint64_t h = 14695981039346656037ull;
    const auto fold = [&h](std::uint32_t word)
    {
        h ^= word;
        h *= 1099511628211ull;
        h ^= h >> 32;
    };
    fold(static_cast<std::uint32_t>(index_));
    for (const std::uint32_t word : state_)
    {
        fold(word);
    }
    return h;
}

void Mt19937::Discard(std::uint64_t n)
{
    for (std::uint64_t i = 0; i < n; ++i)
    {
        NextUInt32();
    }
}

std::int32_t Mt19937::Next(std::int32_t a, std::int32_t b)
{
    return MapToRange(NextUInt32(), a, b);
}

std::int32_t Mt19937::MapToRange(std::uint32_t bits, std::int32_t a, std::int32_t b)
{
    const std::uint64_t u = bits;
    if (b <= a)
    {
        return a;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<std::int32_t>(a + static_cast<std::int64_t>((u * span) >> 32));
}

Fixed Mt19937::Range(Fixed a, Fixed b)
{
    const std::uint32_t u = NextUInt32();
    const Int128 span = static_cast<Int128>(b.Raw()) - a.Raw();
    const Int128 offset = span * u / UINT32_MAX;
    return Fixed::FromRaw(static_cast<std::int64_t>(a.Raw() + offset));
}

bool Mt19937::ChancePercent(Fixed percent)
{
    return Fixed::FromInt(Next(0, 100)) <= percent;
}

bool operator==(const Mt19937& a, const Mt19937& b)
{
    return a.index_ == b.index_ && a.state_ == b.state_;
}

}  // namespace dm::engine::fixmath
